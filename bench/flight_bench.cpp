#include <benchmark/benchmark.h>

#include "combat/damage_manager.h"
#include "content/bot/bot_pilot.h"
#include "content/content.h"
#include "craft/spawners.h"
#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "piloting/player_manager.h"
#include "platform/headless/headless_host.h"
#include "platform/log.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

void FreshMission() {
  using R = sortie::MenuStartRecord;
  R::ResetToInitial();
  for (const auto& f : R::Fields()) *f.value = f.fallback;
  R::attack_start = true;
  sortie::GameManagerState::ResetToInitial();
  sortie::GameUIState::victory = false;
  sortie::GameUIState::modestatic = 0;
  sortie::CraftSpawner::ResetSpawned();
}

// Building the flight scene as a mission start does: the twelve fighters, allies, spawners,
// interface, then the director's setup of REBELLION mission 1.
void BM_LoadFlightScene(benchmark::State& state) {
  log::SetEcho(false);
  content::RegisterAll();
  FreshMission();
  World world(1);
  World::SetCurrent(&world);
  HeadlessHost host(world);
  for (auto _ : state) world.LoadSceneNow("xflight");
  state.counters["objects"] = static_cast<double>(world.objectCount());
  World::SetCurrent(nullptr);
}
BENCHMARK(BM_LoadFlightScene)->Unit(benchmark::kMillisecond);

// One second of the first mission's dogfight (60 frames) with the bot at the controls, after
// the battle has filled up; the figure's inverse is game seconds flown per wall second.
void BM_FlightSecond(benchmark::State& state) {
  log::SetEcho(false);
  content::RegisterAll();
  FreshMission();
  World world(1);
  World::SetCurrent(&world);
  HeadlessHost host(world);
  world.LoadSceneNow("xflight");
  // A mission that never ends, so every measured second is flight rather than a frozen panel.
  sortie::GameManagerState::game_pass_cnt = 1000000;
  host.RunFrame();
  if (auto* marker = world.FindObjectOfType<sortie::PlayerManager>())
    if (auto* hp = marker->GetComponent<sortie::DamageManager>()) hp->HP = hp->HPmax = 100000000;
  content::bot::BotPilot bot(world);
  for (int i = 0; i < 600; ++i) {
    bot.Drive();
    host.RunFrame();
  }
  for (auto _ : state)
    for (int i = 0; i < 60; ++i) {
      bot.Drive();
      host.RunFrame();
    }
  state.counters["objects"] = static_cast<double>(world.objectCount());
  World::SetCurrent(nullptr);
}
BENCHMARK(BM_FlightSecond)->Unit(benchmark::kMillisecond);

}  // namespace
