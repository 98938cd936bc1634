#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class GameObject;
}

namespace sortie {

class WeaponController;

/// A fixed gun or turret: takes a target by tag within range, turns toward it and fires once
/// it is nearly on the barrel; a target is kept for 3 s at a time.
class AILook : public platform::Component {
 public:
  static constexpr float kTurnRate = 3.0f;
  static constexpr float kFireCone = 0.9f;
  static constexpr float kHoldTime = 3.0f;

  // [SECTION] editor-set
  std::vector<std::string> TargetTag{"User"};
  int shootDistance = 300;
  bool just_shoot = false;      ///< fire without aiming
  bool dont_shoot_low = false;  ///< ignore targets below the gun
  bool dont_shoot_up = false;   ///< ignore targets above the gun

  // [SECTION] run time
  int indexWeapon = 0;
  platform::Ref<platform::GameObject> target;
  platform::Ref<WeaponController> weapon;
  float timeAIattack = 0.0f;

  void Start() override;
  void Update() override;

 private:
  void Aim();
  void Acquire();
};

}  // namespace sortie
