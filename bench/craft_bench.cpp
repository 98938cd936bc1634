#include <benchmark/benchmark.h>

#include "combat/weapon_controller.h"
#include "craft/ai_controller.h"
#include "craft/spawners.h"
#include "piloting/flight_system.h"
#include "platform/headless/headless_host.h"
#include "platform/log.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

// One frame of N computer pilots (half on each side) deciding, without bodies, so the figure
// is the pilots' own cost: target scans over every craft of the other side, shooting tests.
void BM_PilotFrame(benchmark::State& state) {
  log::SetEcho(false);
  World world(1);
  HeadlessHost host(world);
  GameObject* centre = world.CreateGameObject("Korvane");
  centre->SetTag("User");
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    World::BuildScope scope(world);
    const bool enemy = i % 2 == 0;
    GameObject* o = world.CreateGameObject(enemy ? "Drekk(Clone)" : "Ally(Clone)");
    o->SetTag(enemy ? "Enemy" : "Player");
    o->transform()->SetPosition({static_cast<float>(i % 16) * 40.0f, 0, static_cast<float>(i / 16) * 40.0f});
    o->AddComponent<sortie::WeaponController>();
    o->AddComponent<sortie::FlightSystem>();
    auto* ai = o->AddComponent<sortie::AIController>();
    ai->TargetTag = enemy ? std::vector<std::string>{"Player", "User"} : std::vector<std::string>{"Enemy"};
    ai->donotDeadtoofar = true;
  }
  host.RunFrame();
  for (auto _ : state) host.RunFrame();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PilotFrame)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

// One frame of 10 craft spawners at their cap in a scene of 1,000 objects: each counts its tag.
void BM_SpawnersAtCap(benchmark::State& state) {
  log::SetEcho(false);
  World world(1);
  HeadlessHost host(world);
  for (int i = 0; i < 1000; ++i) world.CreateGameObject("x")->SetTag(i % 2 ? "Enemy" : "Player");
  for (int i = 0; i < 10; ++i) {
    GameObject* o = world.CreateGameObject("spawner");
    if (i % 2) {
      auto* s = o->AddComponent<sortie::KorvaneEnemySpawner>();
      s->EnemyNormal = {"bench_missing"};
    } else {
      auto* s = o->AddComponent<sortie::FriendSpawner>();
      s->FriendNormal = {"bench_missing"};
    }
  }
  host.RunFrame();
  for (auto _ : state) host.RunFrame();
  state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_SpawnersAtCap)->Unit(benchmark::kMicrosecond);

}  // namespace
