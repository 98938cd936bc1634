/*
 * Measures the cost of one interface pass over a cockpit scene, at 10, 100 and 1000 targets.
 * CockpitView builds the world once per benchmark run: a craft carrying overlay and radar, a
 * camera tagged as the main one, then the ring of targets. Its constructor runs two frames before
 * any timing, so the loop holds nothing but RunInterface and the read of the draw list.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "missions/mission_state.h"
#include "platform/headless/headless_host.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "targeting/indicator.h"
#include "targeting/radar_system.h"

using namespace platform;
using namespace sortie;

namespace {

// The cockpit view of a busy mission: the player's overlay and radar over a field of
// enemies and scenery, half of them ahead of the nose and within radar range.
struct CockpitView {
  explicit CockpitView(int targets) : host(world) {
    log::SetEcho(false);
    FlightViewState::indexCamera = 1;
    GameUIState::modestatic = 0;
    auto tex = [](int w, int h) { return std::make_shared<Texture>("bench", w, h); };
    {
      World::BuildScope scope(world);
      GameObject* craft = world.CreateGameObject("Korvane");
      GameObject* seat = world.CreateGameObject("cockpit", craft->transform());
      seat->SetTag("MainCamera");
      seat->AddComponent<Camera>();
      auto* hud = craft->AddComponent<ModernIndicator>();
      hud->TargetTag = {"Enemy", "Scene"};
      hud->NavTexture = {tex(32, 32), tex(32, 32)};
      hud->Crosshair_in = tex(512, 512);
      hud->KorvaneTargetTexture = tex(128, 128);
      hud->gui_but = tex(256, 32);
      hud->gui_speed = tex(256, 16);
      auto* radar = craft->AddComponent<RadarSystem>();
      radar->EnemyTag = {"Enemy", "Scene"};
      radar->Navtexture = {tex(10, 10), tex(10, 10)};
      radar->NavBG = tex(256, 256);
      radar->NavCompass = tex(48, 48);
      radar->MapRotation = true;
      radar->PositionAlignment = Alignment::RightBot;
    }
    // Every third object is scenery: with 10 targets, 0, 3, 6 and 9 are "Scene" and the other six
    // "Enemy".
    for (int i = 0; i < targets; ++i) {
      GameObject* o = world.CreateGameObject(i % 3 ? "Enemy" : "Scene");
      o->SetTag(i % 3 ? "Enemy" : "Scene");
      // Steps of about 137.5 degrees spread the targets evenly round the craft without lining them
      // up in spokes.
      const float a = static_cast<float>(i) * 2.399963f;
      // Distances run from 20 to 216 and repeat after 50 targets, so larger counts make the field
      // denser, not wider.
      const float r = 20.0f + static_cast<float>(i % 50) * 4.0f;
      o->transform()->SetPosition({std::sin(a) * r, static_cast<float>(i % 5) * 3.0f, std::cos(a) * r});
    }
    host.RunFrames(2);
  }
  ~CockpitView() { log::SetEcho(true); }

  // Must stay declared before host, which is constructed from it and must be destroyed first.
  World world;
  HeadlessHost host;
};

void BM_CockpitInterfacePass(benchmark::State& state) {
  CockpitView view(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    view.world.RunInterface();
    benchmark::DoNotOptimize(view.world.gui.drawList().commands.size());
  }
  state.counters["draws"] = static_cast<double>(view.world.gui.drawList().commands.size());
  // Counts targets as items, so the reported rate is targets per second and can be compared
  // between the three sizes.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CockpitInterfacePass)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
