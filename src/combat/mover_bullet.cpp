#include "combat/mover_bullet.h"

#include "platform/physics/rigidbody.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace sortie {

void MoverBullet::Start() { world()->Destroy(gameObject(), static_cast<float>(Lifetime)); }

void MoverBullet::SetSpeed(float speed) {
  Speed = speed;
  ResumeHook(platform::kHookFixedUpdate);
}

void MoverBullet::SetSpeedMax(float speedMax) {
  SpeedMax = speedMax;
  ResumeHook(platform::kHookFixedUpdate);
}

void MoverBullet::SetRigidbodyProjectile(bool byPhysics) {
  RigidbodyProjectile = byPhysics;
  ResumeHook(platform::kHookFixedUpdate);
}

void MoverBullet::FixedUpdate() {
  // Once its speed holds, the body's forward drive gives it forward * Speed in the physics step
  // itself: what this would set here, since nothing turns a bolt or sets its velocity between
  // the two. Until a setter or a stop of the drive calls it back, it sits out the steps, so a
  // battle's thousand bolts cost the fixed-step pass nothing.
  if (driving_ && Speed == drivenSpeed_ && !RigidbodyProjectile && !(Speed < SpeedMax)) {
    PauseHook(platform::kHookFixedUpdate);
    return;
  }
  // Looked up once: a battle steps a thousand bolts.
  platform::Rigidbody* body = body_.Get();
  if (!body) {
    driving_ = false;  // a body that is gone took its drive with it
    body_ = GetComponent<platform::Rigidbody>();
    body = body_.Get();
    if (!body) return;
  }
  if (RigidbodyProjectile) {
    StopDrive(body);
    const platform::Vec3 v = body->velocity();
    if (!(v == platform::Vec3::Zero())) transform()->SetRotation(platform::Quat::LookRotation(v.Normalized()));
  } else {
    body->SetVelocity(transform()->forward() * Speed);
    // The drive works for a simulated body that is not kinematic; any other is set here each step.
    if (!(Speed < SpeedMax) && body->body() && !body->isKinematic()) {
      body->SetForwardSpeed(Speed);
      driving_ = true;
      drivenSpeed_ = Speed;
      PauseHook(platform::kHookFixedUpdate);
    } else {
      StopDrive(body);
    }
  }
  if (Speed < SpeedMax) Speed += SpeedMult * time().deltaTime;
}

// A mover that stops leaves the body the velocity it last had, as when it set it each step.
void MoverBullet::OnDisable() {
  if (driving_) StopDrive(body_.Get());
}

void MoverBullet::OnDestroy() {
  if (driving_) StopDrive(body_.Get());
}

void MoverBullet::StopDrive(platform::Rigidbody* body) {
  if (!driving_) return;
  driving_ = false;
  if (body) body->StopForwardDrive();
  // Flying it is back to this mover's steps.
  ResumeHook(platform::kHookFixedUpdate);
}

}  // namespace sortie
