#include <benchmark/benchmark.h>

#include "platform/headless/headless_host.h"
#include "platform/log.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

class Spinner : public Component {
 public:
  void Update() override { angle += time().deltaTime * 90.0f; }
  float angle = 0.0f;
};

// Per-frame cost of the object system with 10,000 active components (the frame minus physics,
// which has its own benchmark). Reported per component through the items counter.
void BM_FrameWith10kComponents(benchmark::State& state) {
  log::SetEcho(false);
  World world(1);
  HeadlessHost host(world);
  for (int i = 0; i < 10000; ++i) world.CreateGameObject("s")->AddComponent<Spinner>();
  host.RunFrame();
  for (auto _ : state) host.RunFrame();
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10kComponents)->Unit(benchmark::kMicrosecond);

void RegisterSmallTemplate() {
  static bool done = false;
  if (done) return;
  done = true;
  templates::Register("bench_bolt", [](World& w) {
    GameObject* root = w.CreateGameObject("bench_bolt");
    root->AddComponent<Spinner>();
    w.CreateGameObject("glow", root->transform());
    return root;
  });
}

void BM_Instantiate10kTemplates(benchmark::State& state) {
  log::SetEcho(false);
  RegisterSmallTemplate();
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>(1);
    state.ResumeTiming();
    for (int i = 0; i < 10000; ++i) world->Instantiate("bench_bolt", {float(i), 0, 0}, Quat::Identity());
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate10kTemplates)->Unit(benchmark::kMillisecond);

void BM_Destroy10kTemplates(benchmark::State& state) {
  log::SetEcho(false);
  RegisterSmallTemplate();
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>(1);
    std::vector<GameObject*> made;
    for (int i = 0; i < 10000; ++i) made.push_back(world->Instantiate("bench_bolt", {}, Quat::Identity()));
    state.ResumeTiming();
    for (GameObject* o : made) world->Destroy(o);
    world->FlushDestroys();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Destroy10kTemplates)->Unit(benchmark::kMillisecond);

// A bolt-like template: a mover with a fixed update and a 2 s delayed destroy from its start, a
// second component answering a message, a tag and a clone name longer than the short-string buffer.
class BenchMover : public Component {
 public:
  void Start() override { world()->Destroy(gameObject(), 2.0f); }
  void FixedUpdate() override { transform()->SetPosition(transform()->position() + Vec3{0, 0, 0.1f}); }
};
class BenchHit : public Component {
 public:
  BenchHit() { OnMessage("Active", [this] { ++hits; }); }
  void Update() override { ++frames; }
  int hits = 0;
  int frames = 0;
};
class BenchInert : public Component {};

void RegisterBoltLikeTemplate() {
  static bool done = false;
  if (done) return;
  done = true;
  templates::Register("bench_bolt_like_shot", [](World& w) {
    GameObject* o = w.CreateGameObject("bolt");
    o->SetTag("Bullet");
    o->AddComponent<BenchInert>();
    o->AddComponent<BenchMover>();
    o->AddComponent<BenchHit>();
    return o;
  });
}

// Steady state of a battle's shots: 1,000 alive, 10 made and 10 freed per 0.02 s frame (each
// lives 2 s), with their hooks running. Reported per shot made.
void BM_BoltChurn1000Alive10PerFrame(benchmark::State& state) {
  log::SetEcho(false);
  RegisterBoltLikeTemplate();
  World world(1);
  HeadlessHost host(world);
  world.time.fixedDeltaTime = 0.02f;
  auto frame = [&] {
    for (int i = 0; i < 10; ++i) world.Instantiate("bench_bolt_like_shot", {float(i), 0, 0}, Quat::Identity());
    world.Step(0.02f);
  };
  for (int i = 0; i < 300; ++i) frame();  // fill to the steady 1,000
  for (auto _ : state) frame();
  state.SetItemsProcessed(state.iterations() * 10);
  state.counters["alive"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_BoltChurn1000Alive10PerFrame)->Unit(benchmark::kMicrosecond);

class Director : public Component {};
class Pilot : public Component {};

// A busy scene: 5,000 objects with a spinner each and a tag, one director made last.
struct BusyScene {
  BusyScene() : host(world) {
    log::SetEcho(false);
    for (int i = 0; i < 5000; ++i) {
      GameObject* o = world.CreateGameObject("craft");
      o->SetTag(i % 10 == 0 ? "Enemy" : "Untagged");
      o->AddComponent<Spinner>();
      if (i % 10 == 0) o->AddComponent<Pilot>();
    }
    world.CreateGameObject("director")->AddComponent<Director>();
    host.RunFrame();
  }
  World world{1};
  HeadlessHost host;
};

// The director and similar singletons are looked up by type many times a frame.
void BM_FindObjectOfTypeIn5kObjects(benchmark::State& state) {
  BusyScene scene;
  for (auto _ : state) benchmark::DoNotOptimize(scene.world.FindObjectOfType<Director>());
}
BENCHMARK(BM_FindObjectOfTypeIn5kObjects);

void BM_FindObjectsOfType500In5kObjects(benchmark::State& state) {
  BusyScene scene;
  for (auto _ : state) benchmark::DoNotOptimize(scene.world.FindObjectsOfType<Pilot>());
}
BENCHMARK(BM_FindObjectsOfType500In5kObjects)->Unit(benchmark::kMicrosecond);

// A target scan: the 500 tagged objects among the 5,000, visited in place.
void BM_TagScan500In5kObjects(benchmark::State& state) {
  BusyScene scene;
  for (auto _ : state) {
    float sum = 0.0f;
    scene.world.ForEachWithTag("Enemy", [&](GameObject* o) { sum += o->transform()->position().x; });
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_TagScan500In5kObjects)->Unit(benchmark::kMicrosecond);

// Per-object lookups by type: the first hit, a miss across every component, and a base type.
void BM_GetComponentHitAndMiss(benchmark::State& state) {
  BusyScene scene;
  GameObject* o = scene.world.FindObjectOfType<Pilot>()->gameObject();
  for (auto _ : state) {
    benchmark::DoNotOptimize(o->GetComponent<Pilot>());
    benchmark::DoNotOptimize(o->GetComponent<Director>());
    benchmark::DoNotOptimize(o->GetComponent<Component>());
  }
}
BENCHMARK(BM_GetComponentHitAndMiss);

}  // namespace

namespace {

// Lookups by name (surfaces, named ships, the director's scene objects) among 5,000 objects:
// the one made last, and a name nobody has.
void BM_FindByNameIn5kObjects(benchmark::State& state) {
  BusyScene scene;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene.world.Find("director"));
    benchmark::DoNotOptimize(scene.world.Find("nobody"));
  }
}
BENCHMARK(BM_FindByNameIn5kObjects);

// Parts three deep under moving roots, each asked for its world pose by four readers a frame
// (radar, markers, lock-on, the pilot), as a surface's walkers and guns are.
void BM_NestedPosesFourReadsPerMove(benchmark::State& state) {
  log::SetEcho(false);
  World world(1);
  std::vector<Transform*> roots, parts;
  for (int i = 0; i < 200; ++i) {
    Transform* root = world.CreateGameObject("root")->transform();
    root->SetLocalScale({2, 2, 2});
    Transform* mid = world.CreateGameObject("mid", root)->transform();
    mid->SetLocalPosition({0, 3, 0});
    Transform* part = world.CreateGameObject("part", mid)->transform();
    part->SetLocalPosition({1, 0, 4});
    roots.push_back(root);
    parts.push_back(part);
  }
  float step = 0.0f;
  for (auto _ : state) {
    step += 0.1f;
    for (Transform* r : roots) r->SetPosition({step, 0, 0});
    float sum = 0.0f;
    for (int reader = 0; reader < 4; ++reader)
      for (const Transform* p : parts) sum += p->position().x + p->rotation().w;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 800);
}
BENCHMARK(BM_NestedPosesFourReadsPerMove)->Unit(benchmark::kMicrosecond);

}  // namespace
