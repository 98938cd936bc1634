#include "combat/mover_bullet.h"

#include "platform/physics/rigidbody.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace sortie {

void MoverBullet::Start() { world()->Destroy(gameObject(), static_cast<float>(Lifetime)); }

void MoverBullet::FixedUpdate() {
  // Looked up once: a battle steps a thousand bolts.
  platform::Rigidbody* body = body_.Get();
  if (!body) {
    body_ = GetComponent<platform::Rigidbody>();
    body = body_.Get();
    if (!body) return;
  }
  if (RigidbodyProjectile) {
    const platform::Vec3 v = body->velocity();
    if (!(v == platform::Vec3::Zero())) transform()->SetRotation(platform::Quat::LookRotation(v.Normalized()));
  } else {
    body->SetVelocity(transform()->forward() * Speed);
  }
  if (Speed < SpeedMax) Speed += SpeedMult * time().deltaTime;
}

}  // namespace sortie
