#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace sortie {

/// Marks the player's craft: a kill counts for the player when the killer carries this.
/// Other components find the player's craft by looking this up by type.
class PlayerManager : public platform::Component {
 public:
  /// The player controls on the same object.
  platform::Ref<platform::Component> PlayerControl;
  /// The target indicator on the same object.
  platform::Ref<platform::Component> Indicate;
};

}  // namespace sortie
