/*
 * Times two pieces of in-flight work in a headless world: the mission interface pass and the chase
 * camera's fixed update. Each benchmark builds only the objects its subject works with, runs one
 * whole frame to get past first-frame work, then calls the measured function directly so the rest
 * of the frame stays out of the figure. The current world, the ads service and the mission state
 * are process-wide. They are set before the components are made and cleared at the end, because
 * the world is a local that dies with the function.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "cockpit/player_controller.h"
#include "combat/damage_manager.h"
#include "combat/weapon_controller.h"
#include "combat/weapon_launcher.h"
#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "piloting/flight_view.h"
#include "piloting/player_manager.h"
#include "platform/ads/local_ads.h"
#include "platform/gui/ui_elements.h"
#include "platform/headless/headless_host.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "platform/touch/joystick.h"
#include "screens/game_ui.h"

using namespace platform;
using namespace sortie;

namespace {

TextureRef Tex(const char* name) { return std::make_shared<Texture>(name, 2, 2); }

// One interface pass of a mission in flight: counter, icon, hit-point bar and ammunition, with
// the on-screen controls kept shown; the trench variant also looks the hole up by tag.
void BM_FlightHud(benchmark::State& state) {
  log::SetEcho(false);
  MenuStartRecord::ResetToInitial();
  GameManagerState::ResetToInitial();
  ads::SetCurrent(std::make_unique<ads::LocalService>());
  World world(1);
  HeadlessHost host(world);
  World::SetCurrent(&world);
  GameObject* craft = world.CreateGameObject("Korvane");
  craft->AddComponent<PlayerController>();
  craft->AddComponent<PlayerManager>();
  craft->AddComponent<WeaponController>();
  world.CreateGameObject("launcher", craft->transform())->AddComponent<WeaponLauncher>();
  craft->AddComponent<DamageManager>();
  world.CreateGameObject("Move_Turn_Joystick")->AddComponent<Joystick>();
  for (int i = 0; i < 40; ++i) world.CreateGameObject("scenery " + std::to_string(i));
  world.CreateGameObject("Hole")->SetTag("Hole");
  auto* ui = world.CreateGameObject("GameUI")->AddComponent<GameUI>();
  // One shared texture fills all six picture slots.
  ui->gui_hpgood = ui->gui_hplow = ui->gui_hpbot = ui->enemyi = ui->distance1 = ui->distance2 = Tex("t");
  // The list holds the addresses of the reference fields, so the loop can give each control its
  // own button object and store it back through the pointer.
  for (Ref<GameObject>* b : {&ui->S_Cam_But, &ui->S_Wep_But, &ui->Fire_But, &ui->Pause_But, &ui->SpeedUp_But,
                             &ui->SpeedDn_But, &ui->SpeedUp2_But, &ui->SpeedDn2_But}) {
    GameObject* o = world.CreateGameObject("button");
    o->AddComponent<UiButton>();
    *b = o;
  }
  GameManagerState::game_pass_cnt = 5;
  // Argument 0 measures open flight and argument 1 the trench variant, which needs the tagged hole
  // made above.
  GameManagerState::intrench = state.range(0) != 0;
  host.RunFrame();
  for (auto _ : state) world.RunInterface();
  benchmark::DoNotOptimize(world.gui.drawList().commands.size());
  // These statics outlive the world, so without the reset the trench flag of this run would still
  // be set for whatever runs next.
  GameManagerState::ResetToInitial();
  World::SetCurrent(nullptr);
  ads::SetCurrent(nullptr);
  log::SetEcho(true);
}
BENCHMARK(BM_FlightHud)->Arg(0)->Arg(1);

// One physics step of the chase camera following a turning craft.
void BM_ChaseCameraStep(benchmark::State& state) {
  log::SetEcho(false);
  MenuStartRecord::ResetToInitial();
  World world(1);
  HeadlessHost host(world);
  World::SetCurrent(&world);
  GameObject* craft = world.CreateGameObject("Korvane");
  craft->AddComponent<PlayerManager>();
  GameObject* chase = world.CreateGameObject("ChaseCamera");
  chase->AddComponent<Camera>();
  auto* view = chase->AddComponent<FlightView>();
  host.RunFrame();
  for (auto _ : state) {
    // The craft turns a little before every step, so the camera has a new pose to follow each time
    // instead of settling.
    craft->transform()->Rotate({0.0f, 0.5f, 0.0f});
    view->FixedUpdate();
  }
  benchmark::DoNotOptimize(chase->transform()->position());
  World::SetCurrent(nullptr);
  log::SetEcho(true);
}
BENCHMARK(BM_ChaseCameraStep);

}  // namespace
