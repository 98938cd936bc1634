/*
 * Polls the distance to the object tagged User by re-invoking itself, and switches on one entry of
 * TrenchObj per near tick until the list is used up.
 */
#include "stages/trench_hide.h"

#include <string>

#include "platform/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace sortie {

TrenchHide::TrenchHide() { OnMessage("Check_Distance", [this] { Check_Distance(); }); }

void TrenchHide::Start() {
  objcnt = 0;
  Invoke("Check_Distance", kCheckInterval);
}

void TrenchHide::Check_Distance() {
  platform::GameObject* user = world()->FindWithTag("User");
  if (!user) return;
  const int d = static_cast<int>(platform::Vec3::Distance(transform()->position(), user->transform()->position()));
  if (debug_flg) platform::log::Write("distance=" + std::to_string(d));
  if (static_cast<float>(d) < hide_distance) {
    if (DelObj) DelObj->SetActive(false);
    if (Wall && !Wall->activeSelf()) Wall->SetActive(true);
    // Returning here skips the Invoke below, so polling ends on the first near tick after the last
    // entry.
    if (objcnt >= static_cast<int>(TrenchObj.size())) return;
    // An empty entry still uses up its tick.
    if (const auto& section = TrenchObj[static_cast<size_t>(objcnt)]) section->SetActive(true);
    objcnt += 1;
  }
  Invoke("Check_Distance", kCheckInterval);
}

}  // namespace sortie
