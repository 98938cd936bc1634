/*
 * Turns a gun toward one tagged target at a time and fires. With a live target Update aims,
 * otherwise it scans; a scan and the first shot fall in different frames, since Acquire only
 * stores the target, launcher and time that Aim uses later.
 */
#include "craft/ai_look.h"

#include "combat/weapon_controller.h"
#include "platform/math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace sortie {

using platform::GameObject;
using platform::Quat;
using platform::Vec3;

void AILook::Start() { weapon = GetComponent<WeaponController>(); }

void AILook::Update() {
  if (target && !target->destroyRequested())
    Aim();
  else
    Acquire();
}

void AILook::Aim() {
  if (just_shoot) {
    // The hold time is not checked on this path, so Update keeps the target until it is gone.
    if (weapon) weapon->LaunchWeapon(indexWeapon);
    return;
  }
  platform::Transform* t = transform();
  Vec3 to = target->transform()->position() - t->position();
  if (to.SqrMagnitude() > 0.0f)
    t->SetRotation(Quat::Lerp(t->rotation(), Quat::LookRotation(to), time().deltaTime * kTurnRate));
  // A dot product above 0.9 means within about 26 degrees of the barrel.
  if (Vec3::Dot(to.Normalized(), t->forward()) > kFireCone && weapon) weapon->LaunchWeapon(indexWeapon);
  // Let go now and then so a nearer or newer target can be picked.
  if (time().time > timeAIattack + kHoldTime) target = nullptr;
}

void AILook::Acquire() {
  const Vec3 gun = transform()->position();
  for (const std::string& tag : TargetTag) {
    for (GameObject* o : world()->FindGameObjectsWithTag(tag)) {
      Vec3 at = o->transform()->position();
      if (!(Vec3::Distance(at, gun) < static_cast<float>(shootDistance))) continue;
      if (dont_shoot_low && gun.y > at.y) continue;
      if (dont_shoot_up && gun.y < at.y) continue;
      // The last qualifying object wins.
      target = o;
      if (weapon) indexWeapon = random().Range(0, static_cast<int>(weapon->WeaponLists.size()));
      timeAIattack = time().time;
    }
  }
}

}  // namespace sortie
