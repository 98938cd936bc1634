/*
 * Holds the process-wide progress and settings values and ties the persisted ones to the
 * preference store through one table of key, address, start value and load fallback. Loading,
 * saving and resetting walk that table, while the progress and upgrade accessors look up rows in
 * it by key and hand out references to the live fields. Writing through such a reference changes
 * memory only, so the caller must follow it with Save and the matching key. BookVictory does both
 * steps itself.
 */
#include "missions/menu_start_record.h"

#include <array>

#include "platform/log.h"
#include "platform/scene/world.h"
#include "platform/store.h"

namespace sortie {

using R = MenuStartRecord;

// [SECTION] storage with process-start values
int R::game_lv = 1, R::gamew2_lv = 1;
int R::pass_lv = 1, R::pass0_lv = 1, R::pass2_lv = 1, R::pass3_lv = 1;
// passw2_lv begins at 2 in a fresh process, but a load that finds no stored key sets it to 1, the
// fallback in its table row.
int R::passw2_lv = 2, R::pass0w2_lv = 1, R::pass2w2_lv = 1, R::pass3w2_lv = 1;
int R::game_score = 0;
int R::plane_lv = 1, R::plane1_lv = 1, R::plane2_lv = 1, R::plane3_lv = 1, R::plane4_lv = 1, R::plane5_lv = 1;
int R::planew2_lv = 1, R::plane1w2_lv = 1, R::plane2w2_lv = 1, R::plane3w2_lv = 1, R::plane4w2_lv = 1,
    R::plane5w2_lv = 1;
int R::base_lv = 1;
int R::isXReverse = 1, R::isYReverse = 1;
int R::Effect_Volume = 8;
int R::laser_lv = 1, R::laser1_lv = 1, R::laser2_lv = 1, R::laser3_lv = 1, R::laser4_lv = 1, R::laser5_lv = 1;
int R::laserw2_lv = 1, R::laser1w2_lv = 1, R::laser2w2_lv = 1, R::laser3w2_lv = 1, R::laser4w2_lv = 1,
    R::laser5w2_lv = 1;
int R::light_lv = 1, R::light1_lv = 1, R::light2_lv = 1, R::light3_lv = 1, R::light4_lv = 1, R::light5_lv = 1;
int R::lightw2_lv = 1, R::light1w2_lv = 1, R::light2w2_lv = 1, R::light3w2_lv = 1, R::light4w2_lv = 1,
    R::light5w2_lv = 1;
int R::isctype1 = 1;
int R::control_sen = 3;
int R::fighter_type = 0, R::fighterW2_type = 0;
int R::diffcult = 1, R::diffcultw2 = 1;
int R::laser_style = 1;
int R::tolvan_lock = 0, R::solvar_fighter_lock = 0, R::Vesk_fighter_lock = 0;
int R::word_select_mode = 0;
int R::maxlevel = 60;
int R::maxw2level = 22;
bool R::attack_start = false;
int R::setting_mode = 0;

namespace {

// Stringizing the name makes the storage key identical to the field name, so renaming a field also
// changes the key and leaves values stored under the old one unread.
#define SORTIE_FIELD(name, initial, fallback) R::Field{#name, &R::name, initial, fallback}
// The six fields of each plane, laser and light family must stay adjacent and in digit order,
// because FamilyField adds the fighter index to the row of the first one. The size must equal the
// number of rows: a larger size would leave rows with a null value pointer, which Load
// dereferences. Start value and fallback may differ, as with control_sen, which starts at 3 but
// loads as 5 when absent.
const std::array<R::Field, 62> kFields = {{
    SORTIE_FIELD(game_lv, 1, 1),        SORTIE_FIELD(gamew2_lv, 1, 1),     SORTIE_FIELD(pass_lv, 1, 1),
    SORTIE_FIELD(pass0_lv, 1, 1),       SORTIE_FIELD(pass2_lv, 1, 1),      SORTIE_FIELD(pass3_lv, 1, 1),
    SORTIE_FIELD(passw2_lv, 2, 1),      SORTIE_FIELD(pass0w2_lv, 1, 1),    SORTIE_FIELD(pass2w2_lv, 1, 1),
    SORTIE_FIELD(pass3w2_lv, 1, 1),     SORTIE_FIELD(game_score, 0, 0),    SORTIE_FIELD(plane_lv, 1, 1),
    SORTIE_FIELD(plane1_lv, 1, 1),      SORTIE_FIELD(plane2_lv, 1, 1),     SORTIE_FIELD(plane3_lv, 1, 1),
    SORTIE_FIELD(plane4_lv, 1, 1),      SORTIE_FIELD(plane5_lv, 1, 1),     SORTIE_FIELD(planew2_lv, 1, 1),
    SORTIE_FIELD(plane1w2_lv, 1, 1),    SORTIE_FIELD(plane2w2_lv, 1, 1),   SORTIE_FIELD(plane3w2_lv, 1, 1),
    SORTIE_FIELD(plane4w2_lv, 1, 1),    SORTIE_FIELD(plane5w2_lv, 1, 1),   SORTIE_FIELD(base_lv, 1, 1),
    SORTIE_FIELD(isXReverse, 1, 0),     SORTIE_FIELD(isYReverse, 1, 1),    SORTIE_FIELD(Effect_Volume, 8, 8),
    SORTIE_FIELD(laser_lv, 1, 1),       SORTIE_FIELD(laser1_lv, 1, 1),     SORTIE_FIELD(laser2_lv, 1, 1),
    SORTIE_FIELD(laser3_lv, 1, 1),      SORTIE_FIELD(laser4_lv, 1, 1),     SORTIE_FIELD(laser5_lv, 1, 1),
    SORTIE_FIELD(laserw2_lv, 1, 1),     SORTIE_FIELD(laser1w2_lv, 1, 1),   SORTIE_FIELD(laser2w2_lv, 1, 1),
    SORTIE_FIELD(laser3w2_lv, 1, 1),    SORTIE_FIELD(laser4w2_lv, 1, 1),   SORTIE_FIELD(laser5w2_lv, 1, 1),
    SORTIE_FIELD(light_lv, 1, 1),       SORTIE_FIELD(light1_lv, 1, 1),     SORTIE_FIELD(light2_lv, 1, 1),
    SORTIE_FIELD(light3_lv, 1, 1),      SORTIE_FIELD(light4_lv, 1, 1),     SORTIE_FIELD(light5_lv, 1, 1),
    SORTIE_FIELD(lightw2_lv, 1, 1),     SORTIE_FIELD(light1w2_lv, 1, 1),   SORTIE_FIELD(light2w2_lv, 1, 1),
    SORTIE_FIELD(light3w2_lv, 1, 1),    SORTIE_FIELD(light4w2_lv, 1, 1),   SORTIE_FIELD(light5w2_lv, 1, 1),
    SORTIE_FIELD(isctype1, 1, 1),       SORTIE_FIELD(control_sen, 3, 5),   SORTIE_FIELD(fighter_type, 0, 0),
    SORTIE_FIELD(fighterW2_type, 0, 0), SORTIE_FIELD(diffcult, 1, 1),      SORTIE_FIELD(diffcultw2, 1, 1),
    SORTIE_FIELD(laser_style, 1, 1),    SORTIE_FIELD(tolvan_lock, 0, 0),   SORTIE_FIELD(solvar_fighter_lock, 0, 0),
    SORTIE_FIELD(Vesk_fighter_lock, 0, 0), SORTIE_FIELD(word_select_mode, 0, 0),
}};
#undef SORTIE_FIELD

int FighterSlot(int fighter) { return fighter >= 1 && fighter <= 5 ? fighter : 0; }

// Index 0 of each family is the field without a digit; families are consecutive in the table.
size_t FamilyStart(std::string_view firstKey) {
  for (size_t i = 0; i < kFields.size(); ++i)
    if (kFields[i].key == firstKey) return i;
  // An unmatched key lands on row 0, game_lv, without any report, so the literals passed in must
  // spell the field names exactly.
  return 0;
}

const R::Field& FamilyField(std::string_view rebellionFirst, std::string_view republicFirst, int campaign, int fighter) {
  // For campaign 1, fighter 3 and the laser keys, the start is row 33 (laserw2_lv) and the result
  // row 36, laser3w2_lv.
  size_t start = FamilyStart(campaign == R::REPUBLIC ? republicFirst : rebellionFirst);
  return kFields[start + static_cast<size_t>(FighterSlot(fighter))];
}

const R::Field& ProgressRow(int campaign, int difficulty) {
  // Indexed by difficulty, so the name without a digit sits at index 1 here, not at index 0 as in
  // the upgrade families.
  static constexpr std::string_view kRebellion[] = {"pass0_lv", "pass_lv", "pass2_lv", "pass3_lv"};
  static constexpr std::string_view kRepublic[] = {"pass0w2_lv", "passw2_lv", "pass2w2_lv", "pass3w2_lv"};
  // Folds unknown difficulties into 1 before the four-entry arrays are indexed; both -1 and 7
  // select the Normal field.
  int d = difficulty == 0 || difficulty == 2 || difficulty == 3 ? difficulty : 1;
  std::string_view key = campaign == R::REPUBLIC ? kRepublic[d] : kRebellion[d];
  return kFields[FamilyStart(key)];
}

}  // namespace

std::span<const R::Field> R::Fields() { return kFields; }

void R::Load() {
  // attack_start has no table row, so the loop below would not touch it.
  attack_start = false;
  for (const Field& f : kFields) *f.value = platform::prefs::GetInt(f.key, f.fallback);
}

void R::Save(std::string_view key) {
  for (const Field& f : kFields)
    if (f.key == key) {
      platform::prefs::SetInt(f.key, *f.value);
      return;
    }
  platform::log::WriteOnce(std::string("save:") + std::string(key), "No record field named " + std::string(key));
}

// Works on memory only and leaves the store as it is. Fields without a table row are restored by
// hand, so a new one needs its own line here.
void R::ResetToInitial() {
  for (const Field& f : kFields) *f.value = f.initial;
  maxlevel = 60;
  maxw2level = 22;
  attack_start = false;
  setting_mode = 0;
}

int& R::ProgressField(int campaign, int difficulty) { return *ProgressRow(campaign, difficulty).value; }

std::string_view R::ProgressKey(int campaign, int difficulty) { return ProgressRow(campaign, difficulty).key; }

int R::BookVictory(int campaign, int difficulty, int mission, int score) {
  int& progress = ProgressField(campaign, difficulty);
  int last = campaign == REPUBLIC ? maxw2level : maxlevel;
  // Only winning the mission the progress stands at moves it: at 5, winning 5 gives 6, while
  // replaying 3 leaves 5. In REBELLION, winning 60 computes 61, which is capped back to 60.
  if (progress == mission) progress = mission + 1 > last ? last : mission + 1;
  game_score += score;
  Save(ProgressKey(campaign, difficulty));
  Save("game_score");
  return progress;
}

// The two literals name the index-0 field of each campaign's family; the key accessors below must
// use the same pairs, or a changed level would be saved under another field's key.
int& R::PlaneLevel(int campaign, int fighter) { return *FamilyField("plane_lv", "planew2_lv", campaign, fighter).value; }
int& R::LaserLevel(int campaign, int fighter) { return *FamilyField("laser_lv", "laserw2_lv", campaign, fighter).value; }
int& R::LightLevel(int campaign, int fighter) { return *FamilyField("light_lv", "lightw2_lv", campaign, fighter).value; }
std::string_view R::PlaneKey(int campaign, int fighter) { return FamilyField("plane_lv", "planew2_lv", campaign, fighter).key; }
std::string_view R::LaserKey(int campaign, int fighter) { return FamilyField("laser_lv", "laserw2_lv", campaign, fighter).key; }
std::string_view R::LightKey(int campaign, int fighter) { return FamilyField("light_lv", "lightw2_lv", campaign, fighter).key; }

float R::VolumeForStep(int step) {
  static constexpr float kVolumes[] = {0.0f, 0.02f, 0.1f, 0.2f, 0.3f, 0.5f, 0.7f, 0.8f, 0.9f, 1.0f};
  // Steps count from 1, hence the shift: step 3 reads index 2 and gives 0.1.
  return step >= 1 && step <= 10 ? kVolumes[step - 1] : 0.8f;
}

void R::Setup_Effect_Vol() {
  // Without a current world nothing is applied, and Effect_Volume keeps the setting for a later
  // call.
  if (platform::World* w = platform::World::Current()) w->audio.masterVolume = VolumeForStep(Effect_Volume);
}

}  // namespace sortie
