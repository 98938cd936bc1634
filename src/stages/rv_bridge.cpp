/*
 * Two counters bring down a pair of shields. Losing enough tanks or either generator destroys
 * Shield1; the second generator death also destroys Shield2 and activates both lasers.
 */
#include "stages/rv_bridge.h"

#include <string>

#include "platform/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace sortie {

RV_Bridge::RV_Bridge() {
  OnMessage("Energy_Tank_Dead", [this] { Energy_Tank_Dead(); });
  OnMessage("Shield1_Dead", [this] { Shield1_Dead(); });
  OnMessage("Shield2_Dead", [this] { Shield2_Dead(); });
}

void RV_Bridge::Start() {
  E_Tank_cnt = 5;
  Shield_G_Num = 2;
}

void RV_Bridge::Energy_Tank_Dead() {
  E_Tank_cnt -= 1;
  platform::log::Write("Energy:" + std::to_string(E_Tank_cnt));
  // Counting from the 5 set in Start, the fourth tank death brings the count to 1 and drops the
  // shield.
  if (E_Tank_cnt <= 1 && Shield1) world()->Destroy(Shield1.Get());
}

// Either generator takes the first shield; the second shield waits for both.
void RV_Bridge::Shield1_Dead() { GeneratorDead(); }
void RV_Bridge::Shield2_Dead() { GeneratorDead(); }

void RV_Bridge::GeneratorDead() {
  if (Shield1) world()->Destroy(Shield1.Get());
  Shield_G_Num -= 1;
  if (Shield_G_Num > 0) return;
  if (Shield2) world()->Destroy(Shield2.Get());
  if (DualLaser1) DualLaser1->SetActive(true);
  if (DualLaser2) DualLaser2->SetActive(true);
}

}  // namespace sortie
