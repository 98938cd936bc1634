#include "piloting/behaviourless.h"

#include "platform/input.h"

namespace sortie {

UIButton::UIButton() {
  // Scenes may still send these by name.
  OnMessage("ModeSwitcher", [this] { ModeSwitcher(); });
  OnMessage("NextWeapon", [this] { NextWeapon(); });
  OnMessage("OnFire", [this] { OnFire(); });
  OnMessage("FireStop", [this] { FireStop(); });
}

void FlightScript::FixedUpdate() {
  (void)input().GetAxis("Horizontal");
  (void)input().GetAxis("Vertical");
}

}  // namespace sortie
