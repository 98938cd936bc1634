#pragma once

#include <string>

#include "combat/damage_manager.h"
#include "combat/death_reactions.h"
#include "missions/game_manager.h"
#include "missions/game_ui_base.h"
#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "piloting/player_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "support/world_fixture.h"

namespace capital_testing {

using platform::GameObject;

/// Remembers who killed the object it sits on; kept outside the object, which dies.
class KillerProbe : public sortie::FlightOnDead {
 public:
  explicit KillerProbe(std::string* out) : out_(out) {}
  void OnDead(GameObject* killer) override { *out_ = killer ? killer->name() : "<none>"; }

 private:
  std::string* out_;
};

/// A world with the mission statics reset, an interface stand-in and the player's craft.
class StageTest : public testing_support::WorldTest {
 protected:
  StageTest() {
    ResetStatics();
    ui = Make("GameUI")->AddComponent<sortie::GameUIBase>();
    player = Make("Korvane");
    player->SetTag("User");
    player->AddComponent<sortie::PlayerManager>();
    playerHp = player->AddComponent<sortie::DamageManager>();
    playerHp->korvane = true;
  }
  ~StageTest() override { ResetStatics(); }

  static void ResetStatics() {
    sortie::MenuStartRecord::ResetToInitial();
    sortie::GameManagerState::ResetToInitial();
    sortie::GameUIState::victory = false;
    sortie::GameUIState::modestatic = 0;
  }

  /// A started target with hit points and a death reaction set up by the caller.
  sortie::EnemyDead* Target(const std::string& name) {
    GameObject* o = Make(name);
    o->AddComponent<sortie::DamageManager>();
    return o->AddComponent<sortie::EnemyDead>();
  }
  /// The player destroys an object carrying hit points.
  void PlayerKills(GameObject* o) {
    o->GetComponent<sortie::DamageManager>()->ApplyDamage(100000, player);
    Frames(1);
  }

  sortie::GameUIBase* ui = nullptr;
  GameObject* player = nullptr;
  sortie::DamageManager* playerHp = nullptr;
};

}  // namespace capital_testing
