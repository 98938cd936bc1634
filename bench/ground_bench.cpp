#include <benchmark/benchmark.h>

#include "content/content.h"
#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "platform/headless/headless_host.h"
#include "platform/log.h"
#include "platform/scene/world.h"

using namespace platform;
using namespace sortie;

namespace {

// One frame on a populated surface: its walkers stepping and aiming, or its tank column rolling
// and the landing craft coming down, with the guns' bolts in flight.
void SurfaceFrame(benchmark::State& state, const char* surface, Vec3 at, bool republic, int mission) {
  log::SetEcho(false);
  content::RegisterAll();
  MenuStartRecord::ResetToInitial();
  GameManagerState::ResetToInitial();
  MenuStartRecord::word_select_mode = republic ? MenuStartRecord::REPUBLIC : 0;
  MenuStartRecord::game_lv = mission;
  MenuStartRecord::gamew2_lv = mission;
  World world(1);
  HeadlessHost host(world);
  World::SetCurrent(&world);
  GameObject* target = world.CreateGameObject("Korvane");
  target->SetTag("User");
  world.Instantiate(surface, at, Quat::Identity());
  host.RunFrames(120);
  GameObject* root = world.Find(std::string(surface) + "(Clone)");
  // The player hovers over the first placed enemy so the guns have something to shoot at.
  for (Transform* c : root->transform()->children())
    if (c->gameObject()->name().ends_with("(Clone)")) {
      target->transform()->SetPosition(c->position() + Vec3{0, 150, 0});
      break;
    }
  for (auto _ : state) host.RunFrame();
  state.counters["objects"] = static_cast<double>(world.objectCount());
  MenuStartRecord::ResetToInitial();
  GameManagerState::ResetToInitial();
}

void BM_IceSurfaceFrame(benchmark::State& state) {
  SurfaceFrame(state, "FrimmalSurface", {-5177, -306, -5403}, false, 45);
}
BENCHMARK(BM_IceSurfaceFrame);

void BM_OssalySurfaceFrame(benchmark::State& state) {
  SurfaceFrame(state, "OssalySurface", {-3177, -1149, -1105}, true, 17);
}
BENCHMARK(BM_OssalySurfaceFrame);

}  // namespace
