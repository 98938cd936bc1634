#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <sys/resource.h>
#include <string>
#include <vector>

#include "combat/damage.h"
#include "combat/mover_bullet.h"
#include "combat/weapon_controller.h"
#include "combat/weapon_launcher.h"
#include "piloting/flight_system.h"
#include "platform/headless/headless_host.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"

using namespace platform;
using namespace sortie;

namespace {

void RegisterBolt() {
  static bool done = false;
  if (done) return;
  done = true;
  templates::Register("bench_laser_bolt", [](World& w) {
    GameObject* o = w.CreateGameObject("bolt");
    o->SetTag("Bullet");
    auto* body = o->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->continuousDetection = true;
    o->AddComponent<SphereCollider>()->isTrigger = true;
    auto* mover = o->AddComponent<MoverBullet>();
    mover->Lifetime = 2;
    mover->Speed = mover->SpeedMax = 300;
    o->AddComponent<Damage>();
    return o;
  });
}

// Two wings of fighters on autopilot, each steering at a point that circles the battle centre
// and holding the trigger every frame (or, to weigh the craft's own share, never).
struct Battle {
  explicit Battle(int fighters, bool firing = true) : host(world), firing(firing) {
    RegisterBolt();
    world.physics().lightBodiesMeet = false;  // as in the flight scene: shots fly through shots
    GameObject* cam = world.CreateGameObject("chase camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    for (int i = 0; i < fighters; ++i) {
      World::BuildScope scope(world);
      GameObject* craft = world.CreateGameObject(i % 2 ? "Enemy" : "Ally");
      craft->SetTag(i % 2 ? "Enemy" : "Player");
      const float a = static_cast<float>(i) * 2.399963f;
      craft->transform()->SetPosition({std::cos(a) * 300.0f, static_cast<float>(i % 7) * 20.0f, std::sin(a) * 300.0f});
      craft->transform()->SetRotation(Quat::Euler(0, a * kRad2Deg, 0));
      craft->AddComponent<Rigidbody>()->SetUseGravity(false);
      craft->AddComponent<BoxCollider>()->size = {6, 2, 8};
      auto* gun = world.CreateGameObject("gun", craft->transform())->AddComponent<WeaponLauncher>();
      gun->Missile = "bench_laser_bolt";
      gun->InfinityAmmo = true;
      gun->Seeker = true;
      gun->ShowHUD = i == 0;  // only the player's craft has a HUD
      gun->TargetTag = {i % 2 ? "Player" : "Enemy"};
      craft->AddComponent<WeaponController>();
      auto* flight = craft->AddComponent<FlightSystem>();
      flight->AutoPilot = true;
      flight->FollowTarget = true;
      flights.push_back(flight);
      sets.push_back(craft->GetComponent<WeaponController>());
    }
  }
  void Frame() {
    const float t = world.time.time;
    for (size_t i = 0; i < flights.size(); ++i) {
      FlightSystem* f = flights[i].Get();
      if (!f) continue;
      const float a = t * 0.3f + static_cast<float>(i);
      f->PositionTarget = {std::cos(a) * 400.0f, 50.0f, std::sin(a) * 400.0f};
      if (WeaponController* s = sets[i].Get(); s && firing) s->LaunchWeapon(0);
    }
    host.RunFrame();
  }
  World world{1};
  HeadlessHost host;
  bool firing;
  std::vector<Ref<FlightSystem>> flights;
  std::vector<Ref<WeaponController>> sets;
};

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// 100 fighters flying a battle for range(0) game seconds; reports game seconds per wall second
// (the real-time factor) and per second of this thread's processor time, which a busy machine
// skews less.
void RunBattle(benchmark::State& state, bool firing) {
  const float seconds = static_cast<float>(state.range(0));
  log::SetEcho(false);
  double gameSeconds = 0, wallSeconds = 0, cpuSeconds = 0;
  size_t peakObjects = 0;
  for (auto _ : state) {
    Battle battle(100, firing);
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    while (battle.world.time.time < seconds) {
      battle.Frame();
      peakObjects = std::max(peakObjects, battle.world.objectCount());
    }
    cpuSeconds += ThreadCpuSeconds() - cpuStart;
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameSeconds += battle.world.time.time;
  }
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
  state.counters["game_s_per_cpu_s"] = gameSeconds / cpuSeconds;
  state.counters["peak_objects"] = static_cast<double>(peakObjects);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;  // the whole process
}

// The battle as it is meant: every fighter firing.
void BM_Battle100FightersFiring(benchmark::State& state) { RunBattle(state, true); }
BENCHMARK(BM_Battle100FightersFiring)->Arg(60)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same flight without a shot: what the craft cost on their own (flight model, locks, solids).
void BM_Battle100FightersHoldingFire(benchmark::State& state) { RunBattle(state, false); }
BENCHMARK(BM_Battle100FightersHoldingFire)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
