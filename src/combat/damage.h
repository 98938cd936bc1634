#pragma once

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"

namespace sortie {

/// What a projectile carries to deal its hit.
class DamageBase : public platform::Component {
 public:
  platform::Ref<platform::GameObject> Owner;  ///< the shooter, set by the launcher
};

class Damage : public DamageBase {
 public:
  /// Detonates: the projectile ends.
  void Active();
};

}  // namespace sortie
