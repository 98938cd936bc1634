/*
 * Turns helicoper1 by rotateSpeed times deltaTime each frame: 120 degrees per second over 0.5 s
 * gives 60 degrees.
 */
#include "ambient/spinners.h"

namespace sortie {

void Spinner::Update() {
  platform::Transform* t = helicoper1.Get();
  if (!t || xyz < 0 || xyz > 2) return;
  float angle = time().deltaTime * rotateSpeed;
  platform::Vec3 euler{xyz == 0 ? angle : 0.0f, xyz == 1 ? angle : 0.0f, xyz == 2 ? angle : 0.0f};
  t->Rotate(euler, platform::Space::Self);
}

}  // namespace sortie
