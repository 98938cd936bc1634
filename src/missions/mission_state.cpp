/*
 * Gives storage and starting values to the static flags and counters that flight-scene components
 * share through their base structs.
 */
#include "missions/mission_state.h"

namespace sortie {

int GameManagerState::game_pass_cnt = 5;
bool GameManagerState::weapon_lock = false;
int GameManagerState::target_type = 1;
int GameManagerState::enemy_type = 0;
bool GameManagerState::inTheVoidmoon = false;
bool GameManagerState::intrench = false;
bool GameManagerState::donotGenerate = false;
int GameManagerState::game_fail_cnt = 0;

// Covers the director's eight fields only; interface, fire-button, radar and camera flags keep
// their values. The numbers must match the definitions above.
void GameManagerState::ResetToInitial() {
  game_pass_cnt = 5;
  weapon_lock = false;
  target_type = 1;
  enemy_type = 0;
  inTheVoidmoon = false;
  intrench = false;
  donotGenerate = false;
  game_fail_cnt = 0;
}

bool GameUIState::victory = false;
int GameUIState::modestatic = 0;
bool PlayerControllerState::but_onfire = false;
bool RadarSystemState::show_radar = false;
float RadarSystemState::screenScale[2] = {1.0f, 1.0f};
int FlightViewState::indexCamera = 0;

}  // namespace sortie
