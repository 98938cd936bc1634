/*
 * Turns a single death into its consequences for the mission. When the player kills an enemy,
 * score and healing come first, then a respawn request, and last a message to the linked objective
 * object or its removal. Dock wing losses are counted whoever caused them, in a total held by
 * GameManagerState rather than by the dying object. For the player's craft, the spare cameras are
 * switched on before the game over is declared. Unset links are skipped.
 */
#include "combat/death_reactions.h"

#include <algorithm>

#include "combat/damage_manager.h"
#include "missions/game_manager.h"
#include "missions/game_ui_base.h"
#include "piloting/player_manager.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace sortie {

using platform::GameObject;

namespace {

void DestroyIfSet(platform::World& w, const platform::Ref<GameObject>& target) {
  if (target) w.Destroy(target.Get());
}

void BroadcastIfSet(const platform::Ref<GameObject>& receiver, const char* message) {
  if (receiver) receiver->BroadcastMessage(message);
}

// The tunnel controller sits above this library; it is reached by its operation's name.
platform::Component* FindTunnelController(const platform::World& w) {
  // The first match in scene order wins. Inactive objects and those already marked for destruction
  // are passed over, so the message cannot go to a controller on its way out.
  for (GameObject* o : w.objects()) {
    if (!o->activeInHierarchy() || o->destroyRequested()) continue;
    for (const auto& c : o->components())
      if (!c->destroyed() && c->Answers("All_door_Open")) return c.get();
  }
  return nullptr;
}

}  // namespace

// [SECTION] EnemyDead

void EnemyDead::Start() { play = world()->FindObjectOfType<PlayerManager>(); }

void EnemyDead::OnDead(GameObject* killer) {
  // The killer must carry PlayerManager on its own object. A null killer or any other object earns
  // no score and moves no objective on.
  if (killer && killer->GetComponent<PlayerManager>()) {
    GameManager* director = world()->FindObjectOfType<GameManager>();
    if (!is_dockwing) {
      if (director) director->AddScore(ScoreAdd, gameObject()->name());
      RewardPlayer();
    }
    if (reborn && Canon && director) director->Reborn(gameObject());
    AdvanceObjective();
  }
  if (is_dockwing) CountDockWing();
  FlightOnDead::OnDead(killer);
}

void EnemyDead::RewardPlayer() {
  if (hpAdd < 1 || !play) return;
  // With HP 90, hpAdd 20 and HPmax 100, the sum of 110 is cut to 100.
  if (auto* hp = play->GetComponent<DamageManager>()) hp->HP = std::min(hp->HP + hpAdd, hp->HPmax);
  // The interface shows the whole reward, even the part the cap swallowed.
  if (auto* ui = world()->FindObjectOfType<GameUIBase>()) ui->ReceiveMessage("ShowHP", hpAdd);
}

void EnemyDead::AdvanceObjective() {
  platform::World& w = *world();
  // The flags are tried in this order and the first one set ends the chain, so an object with two
  // flags set moves on only the earlier objective.
  if (DeflectorShield1) {
    BroadcastIfSet(SolorReactor, "Shield1_Dead");
  } else if (DeflectorShield2) {
    BroadcastIfSet(SolorReactor, "Shield2_Dead");
  } else if (isSolorReactor) {
    DestroyIfSet(w, RavagerObj);
  } else if (isHole) {
    DestroyIfSet(w, VoidmoonObj);
  } else if (isEnergyTank) {
    BroadcastIfSet(RV_Bridge, "Energy_Tank_Dead");
  } else if (isBunker) {
    BroadcastIfSet(Tavisk_Obj, "Energy_Bunker_Dead");
  } else if (isReactor) {
    DestroyIfSet(w, Automek_Control_Obj);
  } else if (isUnionShip) {
    DestroyIfSet(w, UnionShipObj);
  } else if (VMIIReactor) {
    DestroyIfSet(w, VMII_Reactor);
    platform::log::Write("All_door_Open");
    if (platform::Component* tunnel = FindTunnelController(w)) tunnel->ReceiveMessage("All_door_Open");
  }
}

void EnemyDead::CountDockWing() {
  platform::log::Write("This is dock wing");
  GameManagerState::game_fail_cnt += 1;
  // The sixth loss makes the count 6 and returns here; the seventh makes it 7 and ends the
  // mission.
  if (GameManagerState::game_fail_cnt <= kDockWingsAllowed) return;
  if (GameManager* director = world()->FindObjectOfType<GameManager>()) director->GameOver();
}

// [SECTION] PlayerDead

void PlayerDead::OnDead(GameObject* killer) {
  if (ExternalAudio) {
    // The craft is about to go: its spare camera keeps the picture and the sound going.
    for (platform::Camera* camera : ExternalAudio->GetComponents<platform::Camera>()) camera->SetEnabled(true);
  }
  if (GameManager* director = world()->FindObjectOfType<GameManager>()) {
    director->GameOver();
    FlightOnDead::OnDead(killer);
  }
}

}  // namespace sortie
