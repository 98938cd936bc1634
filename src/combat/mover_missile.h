#pragma once

#include "combat/weapon_base.h"
#include "platform/physics/rigidbody.h"

namespace sortie {

/// A homing missile: turns toward its target, seeks one by tag after a few frames, jitters,
/// and detonates half a second before its lifetime ends.
class MoverMissile : public WeaponBase {
 public:
  float Damping = 3.0f;  ///< turn rate factor toward the target
  float Speed = 80.0f;
  float SpeedMax = 80.0f;
  float SpeedMult = 1.0f;
  platform::Vec3 Noise{20.0f, 20.0f, 20.0f};  ///< velocity jitter per axis each physics step
  float TargetLockDirection = 0.5f;          ///< cosine of the seeking and keeping cone
  int DistanceLock = 70;
  int DurationLock = 40;  ///< frames after launch before seeking starts
  bool Seeker = false;
  float LifeTime = 5.0f;
  bool locked = false;
  int timetorock = 0;
  float timeCount = 0.0f;  ///< launch time

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  /// Speed bonus of missiles fired in a trench mission, by rebellion difficulty.
  static float TrenchSpeedBonus(int diffcult);

 private:
  void Seek();
  platform::Ref<platform::Rigidbody> body_;
};

}  // namespace sortie
