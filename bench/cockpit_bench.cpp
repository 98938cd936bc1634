#include <benchmark/benchmark.h>

#include <cmath>

#include "cockpit/player_controller.h"
#include "combat/weapon_controller.h"
#include "missions/menu_start_record.h"
#include "piloting/flight_system.h"
#include "platform/headless/headless_host.h"
#include "platform/log.h"
#include "platform/scene/world.h"
#include "platform/touch/joystick.h"

using namespace platform;
using namespace sortie;

namespace {

// One frame of the player's seat while the thumb circles on the joystick: the stick reads the
// touch and messages the craft, the controls steer the flight model and pull the trigger.
void BM_PlayerSeatFrame(benchmark::State& state) {
  log::SetEcho(false);
  MenuStartRecord::ResetToInitial();
  World world(1);
  HeadlessHost host(world);
  World::SetCurrent(&world);
  GameObject* craft = world.CreateGameObject("Korvane");
  craft->AddComponent<FlightSystem>()->iskorvane = true;
  craft->AddComponent<WeaponController>();
  craft->AddComponent<PlayerController>();
  auto* stick = world.CreateGameObject("Move_Turn_Joystick")->AddComponent<Joystick>();
  stick->AddReceiver(craft);
  PlayerController::but_onfire = true;
  const Vec2 centre{stick->screenPosition.x * 1024.0f, stick->screenPosition.y * 600.0f};
  host.PointerDown(centre);
  host.RunFrame();
  float angle = 0.0f;
  for (auto _ : state) {
    angle += 0.1f;
    host.PointerMove(centre + Vec2{std::cos(angle), std::sin(angle)} * 60.0f);
    host.RunFrame();
  }
  benchmark::DoNotOptimize(craft->GetComponent<FlightSystem>()->yaw);
  PlayerController::but_onfire = false;
  World::SetCurrent(nullptr);
  log::SetEcho(true);
}
BENCHMARK(BM_PlayerSeatFrame);

}  // namespace
