#pragma once

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace sortie {

/// Hit points of anything that can be destroyed.
class DamageManager : public platform::Component {
 public:
  int HP = 100;
  /// The single entry for damage; killer is the object held responsible, or null.
  void ApplyDamage(int damage, platform::GameObject* killer);
};

}  // namespace sortie
