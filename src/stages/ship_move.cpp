/*
 * MoveAlongAxis turns speed and frame time into one displacement, and both components call it
 * every frame with their own fields. A negative speed reverses the direction that forward selects.
 */
#include "stages/ship_move.h"

#include "platform/scene/transform.h"

namespace sortie {

void MoveAlongAxis(platform::Transform& t, float speed, int dir, bool forward, float dt) {
  float s = speed * dt;
  if (!forward) s = -s;
  if (dir == 0) t.Translate({s, 0.0f, 0.0f});
  else if (dir == 1) t.Translate({0.0f, s, 0.0f});
  else t.Translate({0.0f, 0.0f, s});
}

void ship_move::Update() { MoveAlongAxis(*transform(), speed, dir, forward, time().deltaTime); }

void Union_ShipMove::Update() { MoveAlongAxis(*transform(), speed, dir, forward, time().deltaTime); }

}  // namespace sortie
