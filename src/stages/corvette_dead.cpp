/*
 * Start schedules KillSelfAfter by the name registered in the constructor. After Killtime seconds
 * it spawns Effect at the corvette's position and rotation, then destroys the corvette.
 */
#include "stages/corvette_dead.h"

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace sortie {

CorvetteDead::CorvetteDead() { OnMessage("KillSelfAfter", [this] { KillSelfAfter(); }); }

void CorvetteDead::Start() { Invoke("KillSelfAfter", Killtime); }

void CorvetteDead::KillSelfAfter() {
  if (!CorvetteObj) return;
  platform::Transform* t = CorvetteObj->transform();
  if (!Effect.empty()) world()->Instantiate(Effect, t->position(), t->rotation());
  world()->Destroy(CorvetteObj.Get());
}

}  // namespace sortie
