#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/bot/bot_pilot.h"
#include "flight_fixture.h"
#include "missions/game_manager.h"
#include "missions/mission_state.h"
#include "platform/physics/collider.h"
#include "platform/scene/transform.h"

namespace {

using content::bot::BotPilot;
using platform::GameObject;
using platform::Vec3;
using sortie::GameManagerState;
using sortie::GameUIState;

/// A mission flown end to end by the bot through the flight scene, with the player's inputs only.
class StageBotFlight : public flight_test::FlightTest {
 protected:
  /// Flies until the mission is won, the craft is lost or the time is up; calls watch every frame.
  bool FlyToVictory(float seconds, const std::function<void()>& watch) {
    BotPilot bot(*world);
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < frames; ++i) {
      bot.Drive();
      host->RunFrame();
      watch();
      if (GameUIState::victory) return true;
      if (!world->FindWithTag("User")) return false;
    }
    return false;
  }
  GameObject* Live(const std::string& name) const {
    for (GameObject* o : world->objects())
      if (o->name() == name && o->activeInHierarchy() && !o->destroyRequested()) return o;
    return nullptr;
  }
};

// REBELLION 58 on Normal: down to the second station, into the tunnel, the reactor shot, and out
// through the exit while the countdown still runs; the collapse never comes.
TEST_F(StageBotFlight, TheTunnelIsWonByTheReactorAndTheWayOut) {
  Load(0, 0, 58, 1);
  bool inShaft = false, reactorSeen = false, reactorGone = false, exitOpen = false;
  int countdownLow = 1000;
  platform::Ref<GameObject> reactor;
  const bool won = FlyToVictory(240.0f, [&] {
    GameObject* shaft = Live("VMII_Shaft(Clone)");
    if (!shaft) return;
    inShaft = true;
    if (!reactorSeen) {
      if (platform::Transform* r = shaft->transform()->Find("Reactor")) reactor = r->gameObject();
      reactorSeen = static_cast<bool>(reactor);
    }
    if (reactorSeen && !reactor) reactorGone = true;
    if (!world->FindGameObjectsWithTag("ExitVMII_Tunnel").empty()) exitOpen = true;
    if (reactorGone && GameManagerState::game_pass_cnt > 0)
      countdownLow = std::min(countdownLow, GameManagerState::game_pass_cnt);
  });
  EXPECT_TRUE(won);
  EXPECT_TRUE(inShaft);
  EXPECT_TRUE(reactorSeen);
  EXPECT_TRUE(reactorGone);
  EXPECT_TRUE(exitOpen);
  // The countdown was running and had time left when the exit ended the mission.
  EXPECT_LT(countdownLow, 81);
  EXPECT_GT(countdownLow, 0);
  EXPECT_LT(GameManagerState::game_pass_cnt, 1);
  GameObject* craft = world->FindWithTag("User");
  ASSERT_NE(craft, nullptr);
  // The way out is where the craft is: past the open door, at the shaft's far end.
  GameObject* shaft = Live("VMII_Shaft(Clone)");
  ASSERT_NE(shaft, nullptr);
  const Vec3 local = shaft->transform()->InverseTransformPoint(craft->transform()->position());
  GameObject* exit = world->FindWithTag("ExitVMII_Tunnel");
  ASSERT_NE(exit, nullptr);
  EXPECT_GT(local.z, shaft->transform()->InverseTransformPoint(exit->transform()->position()).z - 100.0f);
}

// REBELLION 43: the craft flies into the ice planet's volume, the surface and its sky appear, and
// the walker taken down at its shins wins the mission.
TEST_F(StageBotFlight, TheIcePlanetIsReachedAndItsWalkerBroughtDown) {
  Load(0, 0, 43, 1);
  auto* gm = world->FindObjectOfType<sortie::GameManager>();
  ASSERT_NE(gm, nullptr);
  ASSERT_EQ(world->renderSettings.skybox, nullptr);
  bool down = false, skyChanged = false, walkersSeen = false;
  float downAt = -1.0f;
  const bool won = FlyToVictory(300.0f, [&] {
    GameObject* surface = Live("FrimmalSurface(Clone)");
    if (!surface || down) return;
    down = true;
    downAt = world->time.time;
    skyChanged = world->renderSettings.skybox && world->renderSettings.skybox == gm->default_skybox;
    walkersSeen = Live("Quadrox(Clone)") != nullptr;
  });
  EXPECT_TRUE(down);
  EXPECT_TRUE(skyChanged);
  EXPECT_TRUE(walkersSeen);
  EXPECT_GT(downAt, 0.0f);
  EXPECT_TRUE(won);
  EXPECT_FALSE(gm->FrimmalPlane->activeSelf());
  // Still down there, above the ground, when the walker fell.
  EXPECT_TRUE(GameManagerState::inTheVoidmoon);
  GameObject* craft = world->FindWithTag("User");
  ASSERT_NE(craft, nullptr);
  EXPECT_GT(craft->transform()->position().y, sortie::GameManager::kFrimmalSurfacePosition.y - 320.0f);
}

}  // namespace
