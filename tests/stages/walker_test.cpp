/*
 * Drives a four-legged walker, a tank and a walker's head frame by frame and checks gait, halting,
 * death, recoil and aiming. BuildWalker() makes the joint tree and hands its transforms to the
 * component. A timed start raises a leg's up flag; lifting bends the joints and carries the walker
 * forward, then the down flag takes over until the joints are back at rest. Tests of the whole
 * gait let the timers run, while tests of single legs call Freeze() and set the flags themselves.
 * Walker and tank halt near an object tagged Base, and losing front shins halts or kills the
 * walker.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "combat/weapon_controller.h"
#include "combat/weapon_launcher.h"
#include "missions/game_manager.h"
#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "stages/ground_movers.h"
#include "support/world_fixture.h"

namespace {

using platform::GameObject;
using platform::Transform;
using platform::Vec3;
using sortie::GameManagerState;
using sortie::QuadroxLook;
using sortie::QuadroxMove;
using sortie::TankMove;

constexpr float kDt = 1.0f / 60.0f;

class WalkerTest : public testing_support::WorldTest {
 protected:
  WalkerTest() {
    sortie::MenuStartRecord::ResetToInitial();
    GameManagerState::ResetToInitial();
  }
  ~WalkerTest() override { GameManagerState::ResetToInitial(); }

  struct Rig {
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    QuadroxMove* move = nullptr;
    std::map<std::string, Transform*> joints;
  };

  // Root -> body -> per leg hinge -> thigh -> shin, as the walker's template rigs it.
  Rig BuildWalker(const std::string& name = "Walker", Vec3 at = {}) {
    platform::World::BuildScope scope(*world);
    Rig r;
    r.root = Make(name);
    r.root->transform()->SetPosition(at);
    r.body = Make("Body");
    r.body->transform()->SetParent(r.root->transform(), false);
    r.move = r.root->AddComponent<QuadroxMove>();
    r.move->Quadrox_Obj = r.body;
    for (const char* leg : {"FL", "FR", "BL", "BR"}) {
      GameObject* hinge = Make(std::string(leg) + "_Hinge");
      hinge->transform()->SetParent(r.body->transform(), false);
      GameObject* thigh = Make(std::string(leg) + "_Thigh");
      thigh->transform()->SetParent(hinge->transform(), false);
      // The thigh's rest pose is a yaw of 90 degrees, not zero, so resetting this joint to
      // identity would be wrong.
      thigh->transform()->SetLocalEulerAngles({0, 90, 0});
      GameObject* shin = Make(std::string(leg) + "_Shin");
      shin->transform()->SetParent(thigh->transform(), false);
      // Joints are stored under leg and part, such as FL_Hinge, so a test can reach one by a name
      // it puts together.
      r.joints[std::string(leg) + "_Hinge"] = hinge->transform();
      r.joints[std::string(leg) + "_Thigh"] = thigh->transform();
      r.joints[std::string(leg) + "_Shin"] = shin->transform();
    }
    QuadroxMove& m = *r.move;
    m.FL_Hinge = r.joints["FL_Hinge"];
    m.FR_Hinge = r.joints["FR_Hinge"];
    m.BL_Hinge = r.joints["BL_Hinge"];
    m.BR_Hinge = r.joints["BR_Hinge"];
    m.FL_Thigh = r.joints["FL_Thigh"];
    m.FR_Thigh = r.joints["FR_Thigh"];
    m.BL_Thigh = r.joints["BL_Thigh"];
    m.BR_Thigh = r.joints["BR_Thigh"];
    m.FL_Shin = r.joints["FL_Shin"];
    m.FR_Shin = r.joints["FR_Shin"];
    m.BL_Shin = r.joints["BL_Shin"];
    m.BR_Shin = r.joints["BR_Shin"];
    return r;
  }

  // Stops the timed leg starts so a test can drive the flags itself.
  static void Freeze(QuadroxMove& m) { m.CancelInvoke(); }

  float Now() const { return world->time.time; }
};

// [SECTION] gait

TEST_F(WalkerTest, LegsStartInOrderOneAndAHalfSecondsApartAndRepeatEverySixPointTwo) {
  Rig r = BuildWalker();
  std::map<std::string, std::vector<float>> starts;
  std::map<std::string, bool> was;
  // The flags are watched through pointers into the component, which stays alive for the whole
  // test.
  const std::map<std::string, bool*> flags = {
      {"FL", &r.move->fl_up}, {"BR", &r.move->br_up}, {"FR", &r.move->fr_up}, {"BL", &r.move->bl_up}};
  // Sixteen seconds hold two starts of every leg: the last one, BL, begins by about 2 + 4.5 = 6.5
  // s and again 6.2 s later, at 12.7 s.
  for (int f = 0; f < 60 * 16; ++f) {
    Frames(1);
    for (const auto& [leg, flag] : flags) {
      // Records just the frame where a flag goes from false to true. A leg not yet in the map
      // reads as false, so its first lift counts.
      if (*flag && !was[leg]) starts[leg].push_back(Now());
      was[leg] = *flag;
    }
  }
  ASSERT_GE(starts["FL"].size(), 2u);
  const float t0 = starts["FL"][0];
  // The first lift falls on a whole second, the second one at the latest.
  EXPECT_NEAR(t0, std::round(t0), 0.05f);
  EXPECT_LE(t0, 2.05f);
  struct Case {
    const char* leg;
    float offset;
  };
  for (const Case& c : {Case{"FL", 0.0f}, Case{"BR", 1.5f}, Case{"FR", 3.0f}, Case{"BL", 4.5f}}) {
    SCOPED_TRACE(c.leg);
    ASSERT_GE(starts[c.leg].size(), 2u);
    EXPECT_NEAR(starts[c.leg][0] - t0, c.offset, 0.05f);
    EXPECT_NEAR(starts[c.leg][1] - starts[c.leg][0], QuadroxMove::kStepPeriod, 0.05f);
  }
}

TEST_F(WalkerTest, EachLiftingLegCarriesTheWalkerForwardThatFrame) {
  struct Case {
    // The order is front left, back left, front right, back right, so {true, false, true, false}
    // lifts both front legs.
    bool fl, bl, fr, br;
    int lifting;
  };
  for (const Case& c : {Case{false, false, false, false, 0}, Case{true, false, false, false, 1},
                        Case{true, false, true, false, 2}, Case{false, true, false, true, 2},
                        Case{true, true, true, true, 4}}) {
    SCOPED_TRACE(c.lifting);
    Rig r = BuildWalker("Walker", {0, 0, 0});
    Frames(1);
    // A frame runs first so that leg starts scheduled during it are cancelled too; a timed start
    // left over could add a lifting leg the case does not count.
    Freeze(*r.move);
    r.move->fl_up = c.fl;
    r.move->bl_up = c.bl;
    r.move->fr_up = c.fr;
    r.move->br_up = c.br;
    const float z0 = r.root->transform()->position().z;
    Frames(1);
    // Each lifting leg adds its own share: at 25 units a second, two legs give 2 * 25 / 60 = 0.83
    // units in the frame.
    EXPECT_NEAR(r.root->transform()->position().z - z0, c.lifting * r.move->Move_Speed * kDt, 1e-3f);
    world->Destroy(r.root);
    Frames(1);
  }
}

TEST_F(WalkerTest, LiftAndLowerPhasesBendToTheirLimitsThenResetTheJoints) {
  struct Case {
    const char* leg;
    // Pointers to members let one test body drive the lift and lower flags of whichever leg the
    // case names.
    bool QuadroxMove::*up;
    bool QuadroxMove::*dn;
    float limit;
  };
  for (const Case& c : {Case{"FL", &QuadroxMove::fl_up, &QuadroxMove::fl_dn, 35.0f},
                        Case{"FR", &QuadroxMove::fr_up, &QuadroxMove::fr_dn, 35.0f},
                        Case{"BL", &QuadroxMove::bl_up, &QuadroxMove::bl_dn, -25.0f},
                        Case{"BR", &QuadroxMove::br_up, &QuadroxMove::br_dn, -25.0f}}) {
    SCOPED_TRACE(c.leg);
    Rig r = BuildWalker();
    Frames(1);
    Freeze(*r.move);
    Transform* hinge = r.joints[std::string(c.leg) + "_Hinge"];
    Transform* thigh = r.joints[std::string(c.leg) + "_Thigh"];
    Transform* shin = r.joints[std::string(c.leg) + "_Shin"];
    r.move->*c.up = true;
    float extreme = 0.0f;
    int frames = 0;
    // The cap of 600 frames keeps a leg that does not finish from hanging the test. The frame
    // count is used below as the duration of the lift.
    while (r.move->*c.up && frames++ < 600) {
      Frames(1);
      const float a = QuadroxMove::JointAngle(*hinge);
      // Compares by size but keeps the sign, since the front hinges bend to +35 and the back ones
      // to -25.
      if (std::fabs(a) > std::fabs(extreme)) extreme = a;
    }
    EXPECT_FALSE(r.move->*c.up);
    EXPECT_TRUE(r.move->*c.dn);
    EXPECT_NEAR(extreme, c.limit, 0.5f);
    // Lifting takes the limit over the hinge speed.
    EXPECT_NEAR(frames * kDt, std::fabs(c.limit) / r.move->Hinge_Speed, 0.1f);
    EXPECT_GT(platform::Quat::Angle(shin->localRotation(), platform::Quat::Identity()), 1.0f);

    // Lowering has to bring hinge, thigh and shin back to their rest poses, so that errors do not
    // build up from one cycle to the next.
    frames = 0;
    while (r.move->*c.dn && frames++ < 600) Frames(1);
    EXPECT_FALSE(r.move->*c.up);
    EXPECT_FALSE(r.move->*c.dn);
    EXPECT_LT(platform::Quat::Angle(hinge->localRotation(), platform::Quat::Identity()), 0.01f);
    EXPECT_LT(platform::Quat::Angle(thigh->localRotation(), platform::Quat::Euler(0, 90, 0)), 0.01f);
    EXPECT_LT(platform::Quat::Angle(shin->localRotation(), platform::Quat::Identity()), 0.01f);
    world->Destroy(r.root);
    Frames(1);
  }
}

TEST_F(WalkerTest, HaltsSevenHundredFromTheBaseAndEndsItsCycle) {
  GameObject* base = Make("Base");
  base->SetTag("Base");
  base->transform()->SetPosition({0, 0, 900});
  Rig r = BuildWalker();
  // From 900 units away the walker has to cover a little over 200, which fits well inside the cap
  // of 60 * 60 frames.
  ASSERT_TRUE(host->RunUntil([&] { return !r.move->is_moveable; }, 60 * 60));
  const float d = Vec3::Distance(r.root->transform()->position(), base->transform()->position());
  EXPECT_LT(d, 700.0f);
  // One leg moves the walker 25 / 60 = 0.42 units a frame, so even with two legs lifting, a halt
  // on the first frame inside 700 stays above 699.
  EXPECT_GT(d, 699.0f);
  const Vec3 halted = r.root->transform()->position();
  // Fifteen seconds cover two full periods of 6.2 s, so a leg start still scheduled would show as
  // movement or as a raised flag.
  Frames(60 * 15);
  EXPECT_LT(Vec3::Distance(r.root->transform()->position(), halted), 1e-3f);
  EXPECT_FALSE(r.move->fl_up || r.move->fr_up || r.move->bl_up || r.move->br_up);
}

TEST_F(WalkerTest, WithoutABaseItKeepsWalking) {
  Rig r = BuildWalker();
  Frames(60 * 20);
  EXPECT_TRUE(r.move->is_moveable);
  // 20 s is over three cycles of 8 leg-seconds each at 25 units a second.
  EXPECT_GT(r.root->transform()->position().z, 400.0f);
}

// [SECTION] losing the front shins

TEST_F(WalkerTest, OneFrontShinLostHaltsWithoutKilling) {
  Rig r = BuildWalker();
  Frames(1);
  world->Destroy(r.joints["FL_Shin"]->gameObject());
  // Ten seconds let a step in progress end before the halted position is taken; the next ten show
  // that the walker stays there.
  Frames(60 * 10);
  EXPECT_FALSE(r.move->is_moveable);
  EXPECT_FALSE(r.move->quadrox_isdead);
  const Vec3 halted = r.root->transform()->position();
  Frames(60 * 10);
  EXPECT_LT(Vec3::Distance(r.root->transform()->position(), halted), 1e-3f);
  EXPECT_TRUE(static_cast<bool>(r.move->Quadrox_Obj));
}

TEST_F(WalkerTest, BothFrontShinsLostTipItOverAndScoreAsAWalkerEightSecondsLater) {
  GameObject* director = Make("GameManager");
  auto* gm = director->AddComponent<sortie::GameManager>();
  GameManagerState::target_type = GameManagerState::TARGET_WALKER;
  // Three kills are still to go, so one counted kill must leave 2.
  GameManagerState::game_pass_cnt = 3;
  Frames(1);
  // The name is unlike a walker's, so the kill has to be scored without relying on it.
  Rig r = BuildWalker("SomeOtherName");
  Frames(1);
  world->Destroy(r.joints["FL_Shin"]->gameObject());
  world->Destroy(r.joints["FR_Shin"]->gameObject());
  Frames(2);
  ASSERT_TRUE(r.move->quadrox_isdead);
  ASSERT_TRUE(r.move->star_laydown);
  const float died = Now();
  const float y0 = r.root->transform()->position().y;
  // Stops half a second short of the eight second delay, while the body still exists and the score
  // is still zero.
  Frames(static_cast<int>(7.5f * 60));
  ASSERT_TRUE(static_cast<bool>(r.move->Quadrox_Obj));
  // Tipped onto its side (about -100 degrees of roll) and lifted along its own up axis.
  const float roll = r.body->transform()->localEulerAngles().z - 360.0f;
  EXPECT_NEAR(roll, QuadroxMove::kTipAngle, 1.0f);
  EXPECT_GT(r.root->transform()->position().y, y0 + 50.0f);
  EXPECT_EQ(gm->Score, 0);
  EXPECT_TRUE(host->RunUntil([&] { return !r.move->Quadrox_Obj; }, 60));
  EXPECT_NEAR(Now() - died, QuadroxMove::kDeathDelay, 0.1f);
  EXPECT_EQ(gm->Score, QuadroxMove::kScore);
  EXPECT_EQ(GameManagerState::game_pass_cnt, 2);
  EXPECT_FALSE(r.move->star_laydown);
}

TEST_F(WalkerTest, GunsRecoilEightUnitsBackAndReturnOnAFourPointTwoSecondCycle) {
  Rig r = BuildWalker();
  GameObject* gun = Make("Gun1");
  gun->transform()->SetParent(r.body->transform(), false);
  // Assigned before the first frame runs, as BuildWalker() leaves the guns unset.
  r.move->Gun1 = gun->transform();
  std::vector<std::pair<float, float>> moves;  // time, z
  float z = gun->transform()->localPosition().z;
  for (int f = 0; f < 60 * 9; ++f) {
    Frames(1);
    const float nz = gun->transform()->localPosition().z;
    // Stores the time and the change in z, not the position. The z is local to the body, so the
    // walk itself adds no entries.
    if (std::fabs(nz - z) > 1e-3f) moves.emplace_back(Now(), nz - z);
    z = nz;
  }
  // Recoil and return alternate: moves 0 and 2 are recoils one cycle apart, and move 1 is the
  // return 0.3 s after the first.
  ASSERT_GE(moves.size(), 4u);
  EXPECT_NEAR(moves[0].second, -8.0f, 1e-3f);
  EXPECT_NEAR(moves[1].second, 8.0f, 1e-3f);
  EXPECT_NEAR(moves[1].first - moves[0].first, 0.3f, 0.05f);
  EXPECT_NEAR(moves[2].first - moves[0].first, 4.2f, 0.05f);
}

// [SECTION] tank

TEST_F(WalkerTest, TankRollsAlongItsForwardAxisUntilThreeThousandFromTheBase) {
  GameObject* base = Make("Base");
  base->SetTag("Base");
  base->transform()->SetPosition({3100, 0, 0});
  GameObject* tank = Make("Tank");
  // A yaw of 90 turns forward from +z to +x, toward the base.
  tank->transform()->SetEulerAngles({0, 90, 0});
  auto* move = tank->AddComponent<TankMove>();
  Frames(60);
  EXPECT_NEAR(tank->transform()->position().x, 25.0f, 0.5f);
  // The tank starts 3100 away, so it halts after just over 100 units, about 4 s at 25 units a
  // second.
  ASSERT_TRUE(host->RunUntil([&] { return !move->is_moveable; }, 60 * 10));
  const Vec3 halted = tank->transform()->position();
  EXPECT_LT(Vec3::Distance(halted, base->transform()->position()), 3000.0f);
  // For good: moving the base away does not start it again.
  base->transform()->SetPosition({90000, 0, 0});
  Frames(60);
  // Compared exactly, since a halted tank must not move at all.
  EXPECT_EQ(tank->transform()->position().x, halted.x);
}

// [SECTION] head

class HeadTest : public WalkerTest {
 protected:
  GameObject* Target(const std::string& name, const std::string& tag, Vec3 at) {
    GameObject* o = Make(name);
    o->SetTag(tag);
    o->transform()->SetPosition(at);
    return o;
  }
};

TEST_F(HeadTest, TakesTheLastObjectInRangeInTagOrderAndForgetsItAfterThreeSeconds) {
  // The distances 250 and 400 lie on either side of the look range. The ally at 50 is in range as
  // well, but its tag is scanned first, so a later find replaces it.
  GameObject* near = Target("near", "User", {0, 0, 50});
  GameObject* farther = Target("farther", "User", {0, 0, 250});
  Target("outOfRange", "User", {0, 0, 400});
  GameObject* ally = Target("ally", "Player", {0, 50, 0});
  GameObject* head = Make("Head");
  auto* look = head->AddComponent<QuadroxLook>();
  look->TargetTag = {"Player", "User"};
  Frames(2);
  ASSERT_TRUE(static_cast<bool>(look->target));
  // Tags are scanned in order and the scan runs to the end: the last "User" in range wins.
  EXPECT_EQ(look->target.Get(), farther);
  (void)near;
  (void)ally;
  // Holds the time at which the target was taken, from which the three second hold is measured.
  const float acquired = look->timeAIattack;
  ASSERT_TRUE(host->RunUntil([&] { return !look->target; }, 60 * 5));
  EXPECT_NEAR(world->time.time - acquired, QuadroxLook::kHoldTime, 0.05f);
  // One frame after letting go, the scan has run again and picked the same object, as nothing has
  // moved.
  Frames(1);
  EXPECT_EQ(look->target.Get(), farther);
}

TEST_F(HeadTest, TurnsTowardItsTarget) {
  Target("enemy", "User", {200, 0, 0});
  GameObject* head = Make("Head");
  head->AddComponent<QuadroxLook>();
  Frames(60);
  // The head starts facing +z, where this product is 0; above 0.95 it points within about 18
  // degrees of the target.
  EXPECT_GT(Vec3::Dot(head->transform()->forward(), Vec3::Right()), 0.95f);
}

}  // namespace
