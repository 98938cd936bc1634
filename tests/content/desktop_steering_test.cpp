/*
 * Holds the Horizontal axis at full right in a headless flight scene, once with isXReverse at 0
 * and once at 1, and checks which way the nose swings. The record and the preferences store are
 * rebuilt for each pass, so neither inherits from the other.
 */
#include <gtest/gtest.h>

#include "content/content.h"
#include "content/sim/flight_sim.h"
#include "missions/menu_start_record.h"
#include "platform/headless/headless_host.h"
#include "platform/log.h"
#include "platform/scene/world.h"
#include "platform/store.h"

using namespace platform;
using R = sortie::MenuStartRecord;

namespace {

// On a fresh install the right key must turn the craft right and the reversal toggle must flip it.
TEST(DesktopSteering, RightKeyTurnsRightUnlessReversed) {
  log::SetEcho(false);
  content::RegisterAll();
  for (int reverse : {0, 1}) {
    R::ResetToInitial();
    prefs::SetCurrent(Store::OpenInMemory());
    content::sim::PrepareRecord({});
    R::isXReverse = reverse;
    World world(1);
    HeadlessHost host(world);
    ASSERT_TRUE(world.LoadSceneNow("xflight"));
    host.RunFrames(30);
    GameObject* craft = world.FindWithTag("User");
    ASSERT_NE(craft, nullptr);
    Vec3 before = craft->transform()->forward();
    Vec3 right = craft->transform()->right();
    for (int i = 0; i < 30; ++i) {
      host.input().SetAxis("Horizontal", 1.0f);
      host.RunFrame();
    }
    Vec3 turn = craft->transform()->forward() - before;
    // The turn is measured along the starting right vector: a yaw of 30 degrees to the right gives
    // sin 30 = 0.5, to the left -0.5.
    float sideways = Vec3::Dot(turn, right);
    if (reverse == 0) EXPECT_GT(sideways, 0.01f) << "fresh install: right key turns right";
    else EXPECT_LT(sideways, -0.01f) << "reversed: right key turns left";
  }
  R::ResetToInitial();
  prefs::SetCurrent(nullptr);
}

}  // namespace
