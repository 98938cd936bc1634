/*
 * Steers a missile in two loops. The physics step sets velocity from the current heading, while
 * the frame update turns that heading toward Target, drops a target outside the cone and looks for
 * another. Both rely on Start having recorded the launch time and applied any trench bonus.
 */
#include "combat/mover_missile.h"

#include <string>

#include "combat/damage.h"
#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace sortie {

using platform::GameObject;
using platform::Quat;
using platform::Vec3;

float MoverMissile::TrenchSpeedBonus(int diffcult) {
  switch (diffcult) {
    case 0: return 3000.0f;
    case 1: return 4000.0f;
    case 2: return 6000.0f;
    default: return 8000.0f;
  }
}

void MoverMissile::Start() {
  timeCount = time().time;
  world()->Destroy(gameObject(), LifeTime);
  if (GameManagerState::intrench) {
    const float bonus = TrenchSpeedBonus(MenuStartRecord::diffcult);
    // Raising both values by the same bonus keeps the gap between them, so speeding up takes as
    // long as outside a trench.
    Speed += bonus;
    SpeedMax += bonus;
  }
}

void MoverMissile::FixedUpdate() {
  if (!body_) body_ = GetComponent<platform::Rigidbody>();
  platform::Rigidbody* body = body_.Get();
  if (!body) return;
  const float dt = time().deltaTime;
  // Speed is scaled by the step time before it becomes a velocity: 80 at a 0.02 s step gives 1.6
  // units per second, before noise.
  Vec3 v = transform()->forward() * Speed * dt;
  v += Vec3{random().Range(-Noise.x, Noise.x), random().Range(-Noise.y, Noise.y), random().Range(-Noise.z, Noise.z)};
  body->SetVelocity(v);
  if (Speed < SpeedMax) Speed += SpeedMult * dt;
}

void MoverMissile::Update() {
  const float now = time().time;
  if (now >= timeCount + LifeTime - 0.5f)
    if (auto* damage = GetComponent<Damage>()) damage->Active();

  if (GameObject* aim = Target.Get()) {
    const Vec3 to = aim->transform()->position() - transform()->position();
    transform()->SetRotation(Quat::Slerp(transform()->rotation(), Quat::LookRotation(to), time().deltaTime * Damping));
    // The test uses the heading after this frame's turn; 0.5 keeps targets within 60 degrees of
    // it.
    if (Vec3::Dot(to.Normalized(), transform()->forward()) < TargetLockDirection) Target = nullptr;
  }

  if (Seeker) {
    // With DurationLock 40 the counter climbs from 0 to 41, so the first search can come on the
    // 42nd update.
    if (timetorock <= DurationLock)
      ++timetorock;
    else if (!locked && !Target)
      Seek();
  }
  // A missile that lost its target seeks again.
  if (!Target) locked = false;
}

void MoverMissile::Seek() {
  const Vec3 here = transform()->position();
  const Vec3 forward = transform()->forward();
  for (const std::string& tag : TargetTag) {
    // The best distance starts over for each tag, so a later tag with a match replaces an earlier
    // tag's target even if it is farther away.
    float best = kScanStartDistance;
    world()->ForEachWithTag(tag, [&](GameObject* o) {
      Sighting s = Sight(here, forward, o->transform()->position());
      if (s.alignment >= TargetLockDirection && s.distance < static_cast<float>(DistanceLock)) {
        locked = true;
        if (s.distance < best) {
          Target = o;
          best = s.distance;
        }
      }
    });
  }
}

}  // namespace sortie
