#pragma once

#include "combat/weapon_base.h"
#include "platform/physics/rigidbody.h"

namespace sortie {

/// A straight bolt: flies along its forward axis (or lets physics fly it) and ends after its lifetime.
class MoverBullet : public WeaponBase {
 public:
  int Lifetime = 0;  ///< whole seconds
  float Speed = 80.0f;
  float SpeedMax = 80.0f;
  float SpeedMult = 1.0f;  ///< speed gained per second while below SpeedMax

  void Start() override;
  void FixedUpdate() override;

 private:
  platform::Ref<platform::Rigidbody> body_;
};

}  // namespace sortie
