/*
 * Each frame takes one of three branches, and all of them fire: a landing craft descends, a
 * shuttle past kEscapeZ ends the game, and otherwise the object moves straight towards
 * targetPosition.
 */
#include "stages/shuttle_move.h"

#include "missions/game_manager.h"
#include "piloting/weapon_set.h"
#include "platform/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace sortie {

void ShuttleMove::Start() {
  // Replaces whatever targetPosition was set in the editor.
  targetPosition = kStationApproach;
  if (has_boom) weapon = GetComponent<WeaponSet>();
}

void ShuttleMove::Update() {
  platform::Transform* t = transform();
  const float step = MoveSpeed * time().deltaTime;
  if (donot_over && is_landing_craft) {
    if (t->localPosition().y > kLandingHeight) t->Translate({0.0f, -step, step});
    Fire();
    return;
  }
  // The approach point lies at z = -1000, so a shuttle coming from lower z crosses -1005 shortly
  // before arriving.
  if (!donot_over && t->position().z > kEscapeZ) {
    // Repeats every frame until the delayed destroy lands; GameOver ignores the repeats.
    if (GameManager* director = world()->FindObjectOfType<GameManager>()) director->GameOver();
    world()->Destroy(gameObject(), kEscapedLifetime);
    platform::log::Write("Should destory");
    Fire();
    return;
  }
  t->SetPosition(platform::Vec3::MoveTowards(t->position(), targetPosition, step));
  Fire();
}

void ShuttleMove::Fire() {
  if (weapon) weapon->LaunchWeapon(0);
}

}  // namespace sortie
