#pragma once

#include <string>
#include <vector>

#include "content/content.h"
#include "craft/spawners.h"
#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "support/world_fixture.h"

namespace flight_test {

/// Process-start values of every class-level field the flight scene reads or writes.
inline void ResetStatics() {
  sortie::MenuStartRecord::ResetToInitial();
  sortie::GameManagerState::ResetToInitial();
  sortie::GameUIState::victory = false;
  sortie::GameUIState::modestatic = 0;
  sortie::FlightViewState::indexCamera = 0;
  sortie::RadarSystemState::show_radar = false;
  sortie::PlayerControllerState::but_onfire = false;
  sortie::CraftSpawner::ResetSpawned();
}

/// A headless world with the game's content registered and the record as a fresh install has it.
class FlightTest : public testing_support::WorldTest {
 protected:
  FlightTest() {
    ResetStatics();
    content::RegisterAll();
    // A fresh install's settings: the menu's load finds no keys and takes the defaults.
    for (const auto& f : sortie::MenuStartRecord::Fields()) *f.value = f.fallback;
    sortie::MenuStartRecord::attack_start = true;
  }
  ~FlightTest() override { ResetStatics(); }

  /// Loads the flight scene for a campaign (1 = REPUBLIC), mission, difficulty and fighter.
  void Load(int campaign, int fighter, int mission = 1, int difficulty = 1) {
    using R = sortie::MenuStartRecord;
    R::word_select_mode = campaign;
    if (campaign == 1) {
      R::fighterW2_type = fighter;
      R::gamew2_lv = mission;
      R::diffcultw2 = difficulty;
    } else {
      R::fighter_type = fighter;
      R::game_lv = mission;
      R::diffcult = difficulty;
    }
    ASSERT_TRUE(world->LoadSceneNow("xflight"));
  }

  /// Live, active objects named exactly so.
  std::vector<platform::GameObject*> Named(const std::string& name) const {
    std::vector<platform::GameObject*> out;
    for (platform::GameObject* o : world->objects())
      if (o->name() == name && o->activeInHierarchy() && !o->destroyRequested()) out.push_back(o);
    return out;
  }
};

}  // namespace flight_test
