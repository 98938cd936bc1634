/*
 * Times the physics step of a crowded cube of space, as a mixed battle and with fighters alone. An
 * Arena owns its world and is filled first; RunSteps then alternates Step, which advances the
 * bodies and delivers their contacts to the hit counters, with Wrap, which brings strays back so
 * the density holds. Places and velocities come from the world's own random generator, seeded
 * alike in each arena, so the order of the Add calls decides the layout.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/world.h"

namespace {

using platform::BoxCollider;
using platform::Collider;
using platform::GameObject;
using platform::Quat;
using platform::Rigidbody;
using platform::SphereCollider;
using platform::Vec3;
using platform::World;

// Counts what the game would react to, so dispatch has real work.
class HitCounter final : public platform::Component {
 public:
  // One total shared by all counters; it is not reset between benchmarks.
  static inline long hits = 0;
  void OnTriggerEnter(Collider*) override { ++hits; }
  void OnCollisionEnter(const platform::Collision&) override { ++hits; }
};

// The space is a cube centred on the origin, reaching half units each way. The movers are plain
// pointers into the owned world, so they hold only while nothing destroys those objects.
struct Arena {
  explicit Arena(float halfSize) : half(halfSize), world(std::make_unique<World>(7)) {
    platform::log::SetEcho(false);
  }

  Vec3 RandomPoint() {
    auto& r = world->random;
    // A braced list is evaluated left to right, so the three draws always land in x, y, z order.
    return {r.Range(-half, half), r.Range(-half, half), r.Range(-half, half)};
  }

  // A fighter: hull plus one or two wing parts on child objects, flying straight ahead.
  void AddFighter(int i) {
    World::BuildScope scope(*world);
    GameObject* o = world->CreateGameObject("Fighter");
    o->transform()->SetPosition(RandomPoint());
    o->transform()->SetRotation(world->random.Rotation());
    o->AddComponent<BoxCollider>()->size = {2, 1, 4};
    // Even fighters get one wing at x = 2 and odd ones a second at x = -2, so 300 fighters carry
    // 450 wings and 750 boxes in all.
    for (int w = 0; w < 1 + i % 2; ++w) {
      GameObject* wing = world->CreateGameObject("Wing", o->transform());
      wing->transform()->SetLocalPosition({w == 0 ? 2.0f : -2.0f, 0, -0.5f});
      wing->AddComponent<BoxCollider>()->size = {2.5f, 0.3f, 1.5f};
    }
    o->AddComponent<HitCounter>();
    auto* body = o->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->freezeRotation = true;
    // The heading is read from the rotation set above, so that must come first. With rotation
    // frozen and no gravity, the craft keeps its line until something hits it.
    body->SetVelocity(o->transform()->forward() * world->random.Range(60.0f, 150.0f));
    movers.push_back(o);
  }

  void AddBolt() {
    World::BuildScope scope(*world);
    GameObject* o = world->CreateGameObject("Bolt");
    o->transform()->SetPosition(RandomPoint());
    auto* c = o->AddComponent<SphereCollider>();
    c->radius = 0.2f;
    c->isTrigger = true;
    o->AddComponent<HitCounter>();
    auto* body = o->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    // At 1000 units per second a bolt covers 20 units in a 0.02 s step, far more than its 0.2
    // radius or a fighter's 4-unit hull, so checking only end positions could jump over a target.
    body->continuousDetection = true;
    body->SetVelocity(world->random.OnUnitSphere() * 1000.0f);
    movers.push_back(o);
  }

  void AddScenery() {
    GameObject* zone = world->CreateGameObject("Zone");
    auto* z = zone->AddComponent<SphereCollider>();
    // The cube's corners lie about 1.73 times half from the centre, so three times half encloses
    // the whole arena and wrapped movers stay inside the zone.
    z->radius = half * 3.0f;
    z->isTrigger = true;
    for (int i = 0; i < 5; ++i) {
      GameObject* hull = world->CreateGameObject("Capital");
      hull->transform()->SetPosition(RandomPoint());
      hull->AddComponent<BoxCollider>()->size = {80, 40, 300};
    }
  }

  // What leaves the arena comes back in on the far side, as respawns would keep it full.
  void Wrap() {
    for (GameObject* o : movers) {
      Vec3 p = o->transform()->position();
      bool out = false;
      for (float* c : {&p.x, &p.y, &p.z})
        if (std::fabs(*c) > half) {
          *c = -std::copysign(half - 1.0f, *c);
          out = true;
        }
      if (out) o->transform()->SetPosition(p);
    }
  }

  void Step() {
    world->physics().Step(0.02f);
    world->physics().DispatchContacts();
  }

  float half;
  std::unique_ptr<World> world;
  std::vector<GameObject*> movers;
};

void RunSteps(benchmark::State& state, Arena& arena) {
  // Twenty untimed steps let the first contacts form before measuring starts.
  for (int i = 0; i < 20; ++i) {
    arena.Step();
    arena.Wrap();
  }
  for (auto _ : state) {
    arena.Step();
    // Wrapping is upkeep of the test, not physics, so its time is left out.
    state.PauseTiming();
    arena.Wrap();
    state.ResumeTiming();
  }
  state.counters["bodies"] = static_cast<double>(arena.movers.size());
}

// 300 fighters and 2,000 fast trigger bolts in one zone volume, with a few capital hulls.
void BM_BattleStep(benchmark::State& state) {
  Arena arena(1000.0f);
  arena.AddScenery();
  for (int i = 0; i < 300; ++i) arena.AddFighter(i);
  for (int i = 0; i < 2000; ++i) arena.AddBolt();
  RunSteps(state, arena);
}
BENCHMARK(BM_BattleStep)->Unit(benchmark::kMillisecond);
// Fighters alone, at the density of the battle.
void BM_BodiesStep(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  // Volume grows in proportion to n, which keeps the density constant: 300 fighters give a half
  // size of 1000, 100 give about 693 and 1000 about 1494.
  Arena arena(1000.0f * std::cbrt(static_cast<float>(n) / 300.0f));
  for (int i = 0; i < n; ++i) arena.AddFighter(i);
  RunSteps(state, arena);
}
BENCHMARK(BM_BodiesStep)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
