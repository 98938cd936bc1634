#include <benchmark/benchmark.h>

#include <string>

#include "content/content.h"
#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "platform/headless/headless_host.h"
#include "platform/log.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

using namespace platform;
using namespace sortie;

namespace {

// One frame of a capital-ship battle: n capital ships in a row, every turret within range of
// the player's craft, aiming and firing, their bolts in flight.
void BM_CapitalBattleFrame(benchmark::State& state) {
  log::SetEcho(false);
  content::RegisterAll();
  MenuStartRecord::ResetToInitial();
  GameManagerState::ResetToInitial();
  World world(1);
  HeadlessHost host(world);
  World::SetCurrent(&world);
  GameObject* player = world.CreateGameObject("Korvane");
  player->SetTag("User");
  player->transform()->SetPosition({0, 200, 0});
  const int ships = static_cast<int>(state.range(0));
  for (int i = 0; i < ships; ++i)
    world.Instantiate(i % 4 == 3 ? "superRV" : "ravagerNormal", Vec3{static_cast<float>(i) * 200.0f - 300.0f, 0, 0},
                      Quat::Identity());
  host.RunFrames(120);
  for (auto _ : state) host.RunFrame();
  state.counters["objects"] = static_cast<double>(world.objectCount());
  MenuStartRecord::ResetToInitial();
  GameManagerState::ResetToInitial();
}
BENCHMARK(BM_CapitalBattleFrame)->Arg(1)->Arg(4)->Arg(8);

// Placing a capital ship: the template build of its whole part tree with cached meshes.
void BM_PlaceCapitalShip(benchmark::State& state, const char* templ) {
  log::SetEcho(false);
  content::RegisterAll();
  World world(1);
  HeadlessHost host(world);
  World::SetCurrent(&world);
  for (auto _ : state) {
    GameObject* o = world.Instantiate(templ, Vec3{0, 0, 0}, Quat::Identity());
    world.Destroy(o);
    world.FlushDestroys();
  }
}
BENCHMARK_CAPTURE(BM_PlaceCapitalShip, ravager, "ravagerNormal");
BENCHMARK_CAPTURE(BM_PlaceCapitalShip, superRV, "superRV");
BENCHMARK_CAPTURE(BM_PlaceCapitalShip, trench, "TrenchObj");

}  // namespace
