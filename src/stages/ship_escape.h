#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class GameObject;
}

namespace sortie {

/// The transport that runs for the jump: approach, a minute under attack by its escort's
/// enemies, acceleration, the jump, and a new transport behind it.
class ship_escape : public platform::Component {
 public:
  static constexpr float kFarZ = -3000.0f;
  static constexpr float kAttackZ = -3800.0f;
  static constexpr float kSlowSpeed = 20.0f;
  static constexpr float kFastSpeed = 120.0f;
  static constexpr float kAccelerationSpeed = 300.0f;
  static constexpr float kJumpSpeed = 30000.0f;
  static constexpr float kAttackTime = 60.0f;
  static constexpr float kAccelerationTime = 7.0f;
  static constexpr float kJumpTime = 5.0f;

  ship_escape();

  void Start() override;
  void Update() override;
  void Timer60s();
  void Timer7s();
  void Timer5s2();

  // [SECTION] editor-set
  float speed = 0.0f;
  int dir = 0;
  bool forward = false;
  platform::Ref<platform::GameObject> EnemyG;
  platform::Ref<platform::GameObject> TransportEscapeObj;

  // [SECTION] run time
  bool start_attack = false;
};

}  // namespace sortie
