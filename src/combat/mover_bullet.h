#pragma once

#include "combat/weapon_base.h"
#include "platform/physics/rigidbody.h"

namespace sortie {

/// A straight bolt: flies along its forward axis (or lets physics fly it) and ends after its lifetime.
/// Speed, SpeedMax and RigidbodyProjectile are set before launch; in flight, use the setters.
class MoverBullet : public WeaponBase {
 public:
  // Every member has its own initialiser: a constructor of our own keeps make_unique from zeroing
  // the whole object before they run, which it does for a type without one (every shot makes one).
  MoverBullet() {}

 private:
  // First, beside what the step reads: whether the body's own forward drive flies it, and at
  // what speed (see FixedUpdate).
  bool driving_ = false;
  float drivenSpeed_ = 0.0f;

 public:
  float Speed = 80.0f;
  float SpeedMax = 80.0f;
  float SpeedMult = 1.0f;  ///< speed gained per second while below SpeedMax
  int Lifetime = 0;        ///< whole seconds

  /// In flight, change the speeds or hand the bolt to physics through these, not the fields:
  /// a bolt at its top speed sits out the physics step, so it would not see a plain write.
  void SetSpeed(float speed);
  void SetSpeedMax(float speedMax);
  void SetRigidbodyProjectile(bool byPhysics);

  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void StopDrive(platform::Rigidbody* body);
  platform::Ref<platform::Rigidbody> body_;
};

}  // namespace sortie
