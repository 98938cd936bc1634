/*
 * Counts generator deaths that arrive as messages. Each one destroys its own shield piece; the
 * second also destroys ShieldPatrick and broadcasts Shield_Gone from this object.
 */
#include "stages/ravager.h"

#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace sortie {

Ravager::Ravager() {
  OnMessage("Shield1_Dead", [this] { Shield1_Dead(); });
  OnMessage("Shield2_Dead", [this] { Shield2_Dead(); });
}

void Ravager::Start() { Shield_G_Num = 2; }

void Ravager::Shield1_Dead() { GeneratorDead(Shield1); }
void Ravager::Shield2_Dead() { GeneratorDead(Shield2); }

void Ravager::GeneratorDead(const platform::Ref<platform::GameObject>& piece) {
  if (piece) world()->Destroy(piece.Get());
  // The death counts even when the piece reference is empty.
  Shield_G_Num -= 1;
  if (Shield_G_Num > 0) return;
  if (ShieldPatrick) world()->Destroy(ShieldPatrick.Get());
  gameObject()->BroadcastMessage("Shield_Gone");
}

}  // namespace sortie
