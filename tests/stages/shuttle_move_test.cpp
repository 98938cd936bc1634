/*
 * Flies single shuttles through a simulated world and checks their path, their guns, the lost
 * mission and a landing craft's descent. The fixture adds a GameManager and runs one frame before
 * a shuttle is built, and Shuttle() leaves the newest craft and its gun probe in the members the
 * tests read. Frames(n) drives the clock at 60 frames a second, so the expected distances and
 * delays follow from frame counts.
 */
#include "stages/shuttle_move.h"

#include <gtest/gtest.h>

#include "capital_fixture.h"
#include "piloting/weapon_set.h"
#include "platform/scene/transform.h"

namespace {

using capital_testing::StageTest;
using platform::GameObject;
using platform::Ref;
using platform::Vec3;

// A weapon set that counts the shots asked of launcher 0.
class GunProbe : public sortie::WeaponSet {
 public:
  void LaunchWeapon() override {}
  void LaunchWeapon(int index) override {
    if (index == 0) ++shots;
  }
  void SwitchWeapon() override {}
  platform::TextureRef CurrentIcon() const override { return {}; }
  int shots = 0;
};

class Shuttles : public StageTest {
 protected:
  Shuttles() {
    Make("GameManager")->AddComponent<sortie::GameManager>();
    Frames(1);
  }
  sortie::ShuttleMove* Shuttle(Vec3 at, bool boom = false) {
    GameObject* o = Make("Shuttle(Clone)");
    o->transform()->SetPosition(at);
    gun = o->AddComponent<GunProbe>();
    auto* s = o->AddComponent<sortie::ShuttleMove>();
    s->has_boom = boom;
    shuttle = o;
    return s;
  }
  GunProbe* gun = nullptr;
  Ref<GameObject> shuttle;
};

TEST_F(Shuttles, FliesStraightForTheStationAndFiresOnlyWithItsOwnGuns) {
  for (bool boom : {false, true}) {
    SCOPED_TRACE(boom);
    Shuttle({-6, -22, -6451}, boom);
    Frames(1);
    const Vec3 start{-6, -22, -6451};
    const Vec3 target = sortie::ShuttleMove::kStationApproach;
    Frames(60);
    const Vec3 p = shuttle->transform()->position();
    // 61 frames at 100 units a second, along the line toward the station.
    EXPECT_NEAR(Vec3::Distance(start, p), 100.0f * 61.0f / 60.0f, 0.5f);
    // The two legs add up to the whole distance just when p lies on the segment, so sideways drift
    // would make the sum larger.
    EXPECT_NEAR(Vec3::Distance(start, p) + Vec3::Distance(p, target), Vec3::Distance(start, target), 0.05f);
    EXPECT_EQ(gun->shots > 0, boom);
    EXPECT_EQ(ui->Mode, sortie::GameUIBase::MODE_FLIGHT);
    world->Destroy(shuttle.Get());
    Frames(1);
  }
}

TEST_F(Shuttles, AShuttlePastTheLineLosesTheMissionAndGoesFiveSecondsLater) {
  Shuttle({700, -150, -1020});
  Frames(5);
  EXPECT_EQ(ui->Mode, sortie::GameUIBase::MODE_FLIGHT) << "not there yet";
  Frames(10);
  EXPECT_GT(shuttle->transform()->position().z, sortie::ShuttleMove::kEscapeZ);
  EXPECT_EQ(ui->Mode, sortie::GameUIBase::MODE_DEFEAT);
  EXPECT_TRUE(logs.Has("Should destory"));
  // The line is crossed between frame 6 and frame 15, so a five second delay ends between frames
  // 306 and 315. The checks at 255 and 325 frames bracket that.
  Frames(4 * 60);
  EXPECT_TRUE(shuttle) << "still there before 5 s";
  Frames(70);
  EXPECT_FALSE(shuttle);
}

TEST_F(Shuttles, ALandingCraftComesDownWhileMovingForwardAndStops) {
  GameObject* root = Make("LandingCraft(Clone)");
  sortie::ShuttleMove* s = Shuttle({0, 0, 0});
  shuttle->transform()->SetParent(root->transform(), false);
  root->transform()->SetPosition({-250, -140, -6188});
  s->donot_over = true;
  s->is_landing_craft = true;
  s->MoveSpeed = 0.3f;
  Frames(30);
  const Vec3 mid = shuttle->transform()->localPosition();
  EXPECT_LT(mid.y, 0.0f);
  EXPECT_NEAR(mid.z, -mid.y, 0.01f) << "down and forward alike";
  Frames(600);
  const Vec3 end = shuttle->transform()->localPosition();
  // At MoveSpeed 0.3 a frame moves the craft at most 0.3 / 60 = 0.005 down, so it may overshoot
  // the height by one step but stays within 0.01 below it.
  EXPECT_LE(end.y, sortie::ShuttleMove::kLandingHeight);
  EXPECT_GT(end.y, sortie::ShuttleMove::kLandingHeight - 0.01f);
  EXPECT_EQ(ui->Mode, sortie::GameUIBase::MODE_FLIGHT) << "a landing craft never counts as escaped";
}

}  // namespace
