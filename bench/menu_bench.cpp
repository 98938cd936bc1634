#include <benchmark/benchmark.h>

#include <chrono>

#include "content/menu_scene.h"
#include "platform/ads/local_ads.h"
#include "platform/headless/headless_host.h"
#include "platform/log.h"
#include "platform/scene/world.h"
#include "platform/store.h"
#include "screens/menu_start.h"

using namespace platform;

namespace {

void Setup() {
  log::SetEcho(false);
  prefs::SetCurrent(Store::OpenInMemory());
  ads::SetCurrent(nullptr);
  content::RegisterMenuScene();
}

// Building the menu scene: every authored object, the record load and the first layout pass (what
// a player waits for when a mission ends). The first build also paints the pictures, once per process.
void BM_MenuSceneLoad(benchmark::State& state) {
  Setup();
  World world(1);
  HeadlessHost host(world, {1.0f / 60.0f, {1920, 1080}});
  static double firstMs = -1.0;  // google benchmark calls this more than once; only the first paints
  auto t0 = std::chrono::steady_clock::now();
  world.LoadSceneNow("mymenu");
  host.RunFrame();
  if (firstMs < 0.0) firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  state.counters["first_load_ms"] = firstMs;
  for (auto _ : state) {
    world.LoadSceneNow("mymenu");
    host.RunFrame();
  }
}
BENCHMARK(BM_MenuSceneLoad)->Unit(benchmark::kMicrosecond);

// One idle menu frame: updates, the interface passes and the draw list of the selection screen.
void BM_MenuFrame(benchmark::State& state) {
  Setup();
  World world(1);
  HeadlessHost host(world, {1.0f / 60.0f, {1920, 1080}});
  world.LoadSceneNow("mymenu");
  host.RunFrames(2);
  for (auto _ : state) host.RunFrame();
  state.counters["draw_commands"] = static_cast<double>(world.gui.drawList().commands.size());
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

// The most expensive redraw a button press triggers: campaign display with difficulty, locks and fighter frames.
void BM_MenuCampaignRedraw(benchmark::State& state) {
  Setup();
  World world(1);
  HeadlessHost host(world, {1.0f / 60.0f, {1920, 1080}});
  world.LoadSceneNow("mymenu");
  host.RunFrames(2);
  auto* menu = world.FindObjectOfType<sortie::MenuStart>();
  for (auto _ : state) menu->Draw_Word_Select();
}
BENCHMARK(BM_MenuCampaignRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
