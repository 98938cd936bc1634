/*
 * Flies one mission without a display and reports how it went. RunFlightSim fills the record,
 * loads the flight scene into a fresh world and steps it frame by frame; during a frame the probe
 * copies tally and hit points into Readings, and after it Judge decides from those and the static
 * mission state whether to stop. Record, mission flags and spawn tally are static, so runs in one
 * process must follow one another.
 */
#include "content/sim/flight_sim.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "combat/damage_manager.h"
#include "content/bot/bot_pilot.h"
#include "content/content.h"
#include "craft/spawners.h"
#include "missions/game_manager.h"
#include "missions/game_ui_base.h"
#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "piloting/player_manager.h"
#include "platform/headless/headless_host.h"
#include "platform/scene/world.h"

namespace content::sim {

namespace {

using R = sortie::MenuStartRecord;

/// What the run reads off the mission as it goes.
struct Readings {
  int score = 0;
  int kills = 0;
  int hp = 0;
  // Set once and not cleared, so Judge can tell a craft that was destroyed from one that has not
  // appeared yet.
  bool sawPlayer = false;
};

/// Samples the director's tally and the flown craft's hit points after the updates, before the
/// interface pass that may clear the kill count at a victory.
class SimProbe final : public platform::Component {
 public:
  Readings* out = nullptr;
  void LateUpdate() override {
    if (!out) return;
    if (auto* director = world()->FindObjectOfType<sortie::GameManager>()) {
      out->score = director->Score;
      out->kills = director->Killed;
    }
    if (auto* marker = world()->FindObjectOfType<sortie::PlayerManager>()) {
      out->sawPlayer = true;
      if (auto* hp = marker->GetComponent<sortie::DamageManager>()) out->hp = hp->HP;
    }
  }
};

/// The menu's buttons: each choice is written and saved only when it changes, the mission when
/// it is started, and starting it marks the flight as launched from the menu.
void ApplyChoices(const SimOptions& o) {
  auto choose = [](int& field, const char* key, int value) {
    if (field == value) return;
    field = value;
    R::Save(key);
  };
  // The side goes first because IsRepublic, asked next, decides which set of fields takes the
  // other choices. Any campaign number but 1 means the Rebellion.
  choose(R::word_select_mode, "word_select_mode", o.campaign == 1 ? R::REPUBLIC : R::REBELLION);
  if (R::IsRepublic()) {
    choose(R::diffcultw2, "diffcultw2", o.difficulty);
    choose(R::fighterW2_type, "fighterW2_type", o.fighter);
    R::gamew2_lv = o.mission;
    R::Save("gamew2_lv");
  } else {
    choose(R::diffcult, "diffcult", o.difficulty);
    choose(R::fighter_type, "fighter_type", o.fighter);
    R::game_lv = o.mission;
    R::Save("game_lv");
  }
  R::attack_start = true;
}

enum class Outcome { None, Victory, Defeat };

// Victory is tested first, so it wins over a defeat mode showing in the same frame. A defeat still
// pending already ends the run.
Outcome Judge(platform::World& w, const Readings& seen) {
  sortie::GameUIBase* ui = w.FindObjectOfType<sortie::GameUIBase>();
  if (sortie::GameUIState::victory) return Outcome::Victory;
  if (ui) {
    const int mode = ui->Mode;
    if (mode == sortie::GameUIBase::MODE_DEFEAT || mode == sortie::GameUIBase::MODE_DEFEAT_PENDING ||
        mode == sortie::GameUIBase::MODE_RESULT)
      return Outcome::Defeat;
    return Outcome::None;
  }
  // Without an interface nobody runs the victory step or shows a defeat: judge as it would.
  if (sortie::GameManagerState::game_pass_cnt < 1) return Outcome::Victory;
  // A missing player counts as a loss only after the probe has seen one; otherwise frames before
  // the craft appears would end the run.
  if (seen.sawPlayer && !w.FindObjectOfType<sortie::PlayerManager>()) return Outcome::Defeat;
  return Outcome::None;
}

}  // namespace

void PrepareRecord(const SimOptions& o) {
  R::Load();
  ApplyChoices(o);
}

SimResult RunFlightSim(const SimOptions& o) {
  SimResult r;
  const auto start = std::chrono::steady_clock::now();
  RegisterAll();
  PrepareRecord(o);
  // The spawn tally and the interface state outlive a world, so leftovers from an earlier run
  // would be counted, or would end this one as a victory in its first frame.
  sortie::CraftSpawner::ResetSpawned();
  sortie::GameUIState::victory = false;
  sortie::GameUIState::modestatic = 0;

  auto world = std::make_unique<platform::World>(o.seed);
  platform::World::SetCurrent(world.get());
  platform::HeadlessHost host(*world);
  R::Setup_Effect_Vol();
  const auto loadStart = std::chrono::steady_clock::now();
  if (!world->LoadSceneNow("xflight")) {
    // The result goes back with its defaults, so ran is false and the result reads timeout.
    platform::World::SetCurrent(nullptr);
    return r;
  }
  Readings seen;
  world->CreateGameObject("SimProbe")->AddComponent<SimProbe>()->out = &seen;
  std::unique_ptr<bot::BotPilot> pilot;
  if (o.bot) pilot = std::make_unique<bot::BotPilot>(*world);

  // Adding 0.5 rounds to the nearest frame: 600 s gives 36000, 0.01 s gives 1. With 0 s the loop
  // is skipped and the run is a timeout.
  const long maxFrames = static_cast<long>(o.seconds * 60.0f + 0.5f);
  Outcome outcome = Outcome::None;
  while (host.frames() < maxFrames) {
    if (pilot) pilot->Drive();
    host.RunFrame();
    if (host.frames() == 1)
      r.loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart).count();
    outcome = Judge(*world, seen);
    if (outcome != Outcome::None) break;
  }
  if (host.frames() > 0)
    r.flightMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart).count() - r.loadMs;
  r.ran = seen.sawPlayer;
  r.result = outcome == Outcome::Victory ? "victory" : outcome == Outcome::Defeat ? "defeat" : "timeout";
  r.score = seen.score;
  r.kills = seen.kills;
  // The larger value wins because either reading may be short: 12 kills sampled by the probe
  // survive a director since cleared to 0.
  if (auto* director = world->FindObjectOfType<sortie::GameManager>()) {
    r.score = std::max(r.score, director->Score);
    r.kills = std::max(r.kills, director->Killed);
  }
  if (outcome == Outcome::Victory && !world->FindObjectOfType<sortie::GameUIBase>()) {
    const int campaign = R::IsRepublic() ? R::REPUBLIC : R::REBELLION;
    R::BookVictory(campaign, R::CurrentDifficulty(), R::CurrentMission(), r.score);
  }
  r.simSeconds = world->time.time;
  r.frames = host.frames();
  // A destroyed craft has no hit points left, whatever the killing hit took it down to.
  r.playerHp = world->FindObjectOfType<sortie::PlayerManager>() ? seen.hp : 0;
  r.spawnedEnemy = sortie::CraftSpawner::Spawned("Enemy");
  r.spawnedPlayer = sortie::CraftSpawner::Spawned("Player");
  // Teardown order matters: the pilot was built on the world and goes first, and the world goes
  // while seen still exists, since the probe points to it.
  pilot.reset();
  world.reset();
  platform::World::SetCurrent(nullptr);
  r.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return r;
}

// The result text goes in without escaping, which suits the three plain words RunFlightSim writes.
// Output past 511 characters would be cut.
std::string ToJson(const SimResult& r, double peakRssMb) {
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "{\"result\":\"%s\",\"sim_seconds\":%.3f,\"score\":%d,\"kills\":%d,\"frames\":%ld,\"wall_ms\":%.1f,"
                "\"peak_rss_mb\":%.1f,\"player_hp\":%d,\"spawned\":{\"Enemy\":%d,\"Player\":%d},\"load_ms\":%.1f,\"flight_ms\":%.1f}",
                r.result.c_str(), static_cast<double>(r.simSeconds), r.score, r.kills, r.frames, r.wallMs, peakRssMb,
                r.playerHp, r.spawnedEnemy, r.spawnedPlayer, r.loadMs, r.flightMs);
  return buf;
}

}  // namespace content::sim
