/*
 * Runs a tunnel's collapse through timed messages. All_door_Open swaps the door for the exit and
 * schedules DestroyAll after time_left seconds; in the default case print_time also ticks each
 * second and copies time_left into the shared game_pass_cnt. DestroyAll then damages the player,
 * removes the tunnel and spawns the effect.
 */
#include "stages/vmii_tunnel.h"

#include "combat/damage_manager.h"
#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "piloting/player_manager.h"
#include "platform/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace sortie {

VMII_Tunnel::VMII_Tunnel() {
  OnMessage("All_door_Open", [this] { All_door_Open(); });
  OnMessage("print_time", [this] { print_time(); });
  OnMessage("DestroyAll", [this] { DestroyAll(); });
}

void VMII_Tunnel::Start() {
  if (ExitObj) ExitObj->SetActive(false);
  switch (MenuStartRecord::diffcult) {
    case 0: platform::log::Write("Easy, 10s"); break;
    case 2: platform::log::Write("Hard, 6s"); break;
    case 3: platform::log::Write("Super, 5s"); break;
    default: platform::log::Write("Normal, 8s"); break;
  }
}

void VMII_Tunnel::All_door_Open() {
  // Clears pending calls first, so a repeated message restarts the clock instead of stacking a
  // second DestroyAll.
  CancelInvoke();
  if (ExitObj) ExitObj->SetActive(true);
  if (Door1) Door1->SetActive(false);
  switch (MenuStartRecord::diffcult) {
    case 0:
      time_left = 95;
      platform::log::Write("easy, 95");
      break;
    case 2:
      time_left = 75;
      platform::log::Write("diffcult, 75");
      break;
    case 3:
      time_left = 70;
      platform::log::Write("super, 70");
      break;
    default:
      time_left = 80;
      InvokeRepeating("print_time", 0.0f, 1.0f);
      break;
  }
  Invoke("DestroyAll", static_cast<float>(time_left));
}

void VMII_Tunnel::print_time() {
  // Reaching the exit drops the counter below 1; a tick due in the same frame must not put the
  // seconds back before the interface has seen the win.
  if (GameManagerState::game_pass_cnt < 1) {
    CancelInvoke("print_time");
    return;
  }
  // Published before it is lowered, so the ticks give 80, 79 and so on. The counter must already
  // be at least 1 at the first tick, or the guard above ends the repeat at once.
  GameManagerState::game_pass_cnt = time_left;
  if (time_left > 0) time_left -= 1;
}

void VMII_Tunnel::DestroyAll() {
  platform::World& w = *world();
  if (PlayerManager* player = w.FindObjectOfType<PlayerManager>()) {
    platform::log::Write("ApplyDamage");
    if (auto* hp = player->GetComponent<DamageManager>()) hp->ApplyDamage(kCollapseDamage, gameObject());
  }
  if (Tunnel_Main) w.Destroy(Tunnel_Main.Get());
  if (!Effect.empty()) w.Instantiate(Effect, transform()->position(), transform()->rotation());
}

}  // namespace sortie
