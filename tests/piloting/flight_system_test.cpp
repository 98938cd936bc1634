/*
 * Drives a craft's flight component through whole frames and checks how start-up settings, speed
 * commands, steering and autopilot turn into motion. The fixture puts the static menu and game
 * records into a known state, a test builds a craft, and the first frame fills in its speeds, turn
 * rate and mass. Later frames glide an extra speed part, add it to a base part and move the rigid
 * body, so the settled speeds expected here are sums of two parts. Settings that start-up reads
 * must be written before the first frame, and stick input whose size matters after it.
 */
#include "piloting/flight_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/world.h"
#include "support/world_fixture.h"

using namespace platform;
using sortie::FlightSystem;
using sortie::GameManagerState;
using sortie::MenuStartRecord;

namespace {

class Flight : public testing_support::WorldTest {
 protected:
  // Sets the baseline the expected numbers rest on: rebellion fighter 0 has a top speed of 100,
  // sensitivity step 5 gives a turn rate of 36, and difficulty 1 adds no speed outside the trench.
  Flight() {
    MenuStartRecord::ResetToInitial();
    GameManagerState::ResetToInitial();
    MenuStartRecord::word_select_mode = MenuStartRecord::REBELLION;
    MenuStartRecord::fighter_type = 0;
    MenuStartRecord::fighterW2_type = 0;
    MenuStartRecord::control_sen = 5;
    MenuStartRecord::diffcult = 1;
    MenuStartRecord::diffcultw2 = 1;
    // One physics step per frame keeps step counts exact.
    world->time.fixedDeltaTime = 1.0f / 60.0f;
  }
  // The records are static and outlive the test, so they are reset here as well, or these choices
  // would leak into whatever suite runs next in the same process.
  ~Flight() override {
    MenuStartRecord::ResetToInitial();
    GameManagerState::ResetToInitial();
  }

  // Builds a craft at rest with gravity off, so a fall can't mix into the measured velocity. The
  // player flag is set after AddComponent, which is early enough because the start-up tables are
  // applied in the first frame. Tests rely on the same gap to change other fields of the returned
  // component.
  FlightSystem* Craft(bool player, Vec3 pos = {}, Quat rot = {}, bool withBody = true) {
    GameObject* o = Make(player ? "Korvane" : "Enemy");
    o->transform()->SetPosition(pos);
    o->transform()->SetRotation(rot);
    if (withBody) {
      body = o->AddComponent<Rigidbody>();
      body->SetUseGravity(false);
    }
    auto* f = o->AddComponent<FlightSystem>();
    f->iskorvane = player;
    return f;
  }
  // Frames until MoveSpeed has settled to well under a hundredth of a unit.
  void Settle() { Frames(900); }
  // Reads the latest craft built with a body, so it needs at least one such craft.
  float SpeedNow() const { return body->velocity().Magnitude(); }

  // Overwritten by each Craft call that adds a body. A test with two craft has to copy the pointer
  // before it builds the second one.
  Rigidbody* body = nullptr;
};

// Must equal the fixture's fixedDeltaTime, because the per-step formulas below are worked out with
// it.
constexpr float kDt = 1.0f / 60.0f;

// [SECTION] start-up tables

struct TopSpeedCase {
  int campaign, type;
  float expected;
};

class TopSpeed : public Flight, public ::testing::WithParamInterface<TopSpeedCase> {};

// Type numbers outside the table fall back to the value of type 0: rebellion type 6 or -1 gives
// 100, republic type 9 gives 80.
TEST_P(TopSpeed, PlayerCraftTakesTheChosenFightersMaximum) {
  const TopSpeedCase c = GetParam();
  MenuStartRecord::word_select_mode = c.campaign;
  // The other campaign's type must not matter.
  MenuStartRecord::fighter_type = c.campaign == MenuStartRecord::REPUBLIC ? 3 : c.type;
  // The unused campaign gets a decoy type. In a rebellion row, reading the republic field by
  // mistake would give type 4's 95, which no rebellion row expects.
  MenuStartRecord::fighterW2_type = c.campaign == MenuStartRecord::REPUBLIC ? c.type : 4;
  FlightSystem* f = Craft(true);
  Frames(1);
  EXPECT_FLOAT_EQ(f->SpeedMax, c.expected);
  char line[64];
  // With %g a whole number prints without decimals, so 100 is looked up as "max speed=100".
  std::snprintf(line, sizeof line, "max speed=%g", static_cast<double>(c.expected));
  EXPECT_TRUE(logs.Has(line)) << line;
}

INSTANTIATE_TEST_SUITE_P(Table, TopSpeed,
                         ::testing::Values(TopSpeedCase{0, 0, 100}, TopSpeedCase{0, 1, 90}, TopSpeedCase{0, 2, 110},
                                           TopSpeedCase{0, 3, 85}, TopSpeedCase{0, 4, 110}, TopSpeedCase{0, 5, 110},
                                           TopSpeedCase{0, 6, 100}, TopSpeedCase{0, -1, 100},
                                           TopSpeedCase{1, 0, 80}, TopSpeedCase{1, 1, 90}, TopSpeedCase{1, 2, 85},
                                           TopSpeedCase{1, 3, 80}, TopSpeedCase{1, 4, 95}, TopSpeedCase{1, 5, 82},
                                           TopSpeedCase{1, 9, 80},
                                           // Any campaign value but 1 is the rebellion.
                                           TopSpeedCase{7, 2, 110}));

struct SensitivityCase {
  int controlSen;
  float rotationSpeed;
};

class Sensitivity : public Flight, public ::testing::WithParamInterface<SensitivityCase> {};

// Steps 1 to 3 rise by 5 degrees and steps 3 to 9 by 3. Anything outside 1 to 9 gets the 36 of
// step 5, as the rows for 0, 10 and -3 show.
TEST_P(Sensitivity, PlayerTurnRateFollowsTheHangarStep) {
  MenuStartRecord::control_sen = GetParam().controlSen;
  FlightSystem* f = Craft(true);
  Frames(1);
  EXPECT_FLOAT_EQ(f->RotationSpeed, GetParam().rotationSpeed);
}

INSTANTIATE_TEST_SUITE_P(Table, Sensitivity,
                         ::testing::Values(SensitivityCase{1, 20}, SensitivityCase{2, 25}, SensitivityCase{3, 30},
                                           SensitivityCase{4, 33}, SensitivityCase{5, 36}, SensitivityCase{6, 39},
                                           SensitivityCase{7, 42}, SensitivityCase{8, 45}, SensitivityCase{9, 48},
                                           SensitivityCase{0, 36}, SensitivityCase{10, 36}, SensitivityCase{-3, 36}));

// Step 1 and the trench flag are set as bait. If player rules reached this craft, its turn rate
// would be 20 instead of 50 and its cruise speed 50 + 70 = 120.
TEST_F(Flight, ComputerCraftKeepsItsAuthoredValuesAndGetsItsMass) {
  MenuStartRecord::control_sen = 1;
  GameManagerState::intrench = true;
  FlightSystem* f = Craft(false);
  f->SpeedMax = 75;
  // Becomes the body's mass in the first frame, so it has to be set before that frame runs.
  f->Mess = 12;
  Frames(1);
  EXPECT_FLOAT_EQ(f->SpeedMax, 75);
  EXPECT_FLOAT_EQ(f->RotationSpeed, 50);
  EXPECT_FLOAT_EQ(f->Speed, 50);
  EXPECT_FLOAT_EQ(body->mass(), 12);
  EXPECT_FALSE(logs.HasFragment("max speed="));
}

// One row holds both difficulties, so a table row can give them different values and reveal which
// of the two was used.
struct BonusCase {
  bool player, trench, byDifficulty;
  int campaign, diffcult, diffcultw2;
  float bonus;  // added to both Speed and SpeedMax
};

class Bonus : public Flight, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(Bonus, TrenchAndDifficultyBonusesAddToCruiseAndTopSpeed) {
  const BonusCase c = GetParam();
  MenuStartRecord::word_select_mode = c.campaign;
  MenuStartRecord::diffcult = c.diffcult;
  MenuStartRecord::diffcultw2 = c.diffcultw2;
  GameManagerState::intrench = c.trench;
  FlightSystem* f = Craft(c.player);
  // Read at start-up together with the trench flag, hence set before the first frame.
  f->Change_SpeedByDiffcult = c.byDifficulty;
  // The top speed before bonuses: fighter type 0's 80 or 100 for the player, and the component's
  // own default of 60 for a computer craft.
  const float top = c.player ? (c.campaign == 1 ? 80.0f : 100.0f) : 60.0f;
  Frames(1);
  EXPECT_FLOAT_EQ(f->Speed, 50 + c.bonus);
  EXPECT_FLOAT_EQ(f->SpeedMax, top + c.bonus);
}

// Trench bonuses are 50, 70 and 90 for difficulties 0 to 2 and 110 above that. The other bonus is
// 4 at difficulty 3, 2 at difficulty 2 and otherwise 0. In the last row the trench part comes from
// diffcult 0 and the other part from diffcultw2 2, so 50 + 2 = 52.
INSTANTIATE_TEST_SUITE_P(
    Table, Bonus,
    ::testing::Values(
        // The trench bonus is the player's, by the rebellion difficulty in either campaign.
        BonusCase{true, true, false, 0, 0, 3, 50}, BonusCase{true, true, false, 0, 1, 3, 70},
        BonusCase{true, true, false, 0, 2, 3, 90}, BonusCase{true, true, false, 0, 3, 0, 110},
        BonusCase{true, true, false, 0, 7, 0, 110}, BonusCase{true, true, false, 1, 0, 3, 50},
        BonusCase{false, true, false, 0, 0, 0, 0}, BonusCase{true, false, false, 0, 3, 3, 0},
        // The difficulty bonus is anyone's, by the shown campaign's difficulty.
        BonusCase{false, false, true, 0, 3, 0, 4}, BonusCase{false, false, true, 0, 2, 0, 2},
        BonusCase{false, false, true, 0, 1, 3, 0}, BonusCase{false, false, true, 0, 0, 3, 0},
        BonusCase{false, false, true, 1, 0, 3, 4}, BonusCase{false, false, true, 1, 3, 2, 2},
        BonusCase{false, false, false, 0, 3, 3, 0},
        // Both together.
        BonusCase{true, true, true, 0, 3, 0, 114}, BonusCase{true, true, true, 1, 0, 2, 52}));

// [SECTION] speed

TEST_F(Flight, CruiseSpeedUpAndSlowDownSettleAtTheirSpeeds) {
  // Cruise settles at base 50 plus a gliding part of 50. Speeding up raises only the gliding
  // part's goal to the top speed, giving 50 + 100 = 150. Slowing down takes both parts to 1,
  // giving 2.
  FlightSystem* f = Craft(true);
  Settle();
  EXPECT_NEAR(SpeedNow(), 100.0f, 0.05f);
  f->SpeedUp(3);
  Settle();
  EXPECT_NEAR(SpeedNow(), 150.0f, 0.05f);
  f->SpeedDn(3);
  // Saved before the frame because the velocity of a step is built from the gliding part as it
  // stood before that step's glide.
  const float extra = f->MoveSpeed;
  Frames(1);
  // The base drops at once to SpeedMin; only the extra part glides.
  EXPECT_NEAR(SpeedNow(), 1.0f + extra, 1e-3f);
  EXPECT_GT(f->MoveSpeed, 95.0f);
  Settle();
  EXPECT_NEAR(SpeedNow(), 2.0f, 0.05f);
}

// The easy trench bonus of 50 lifts the base to 100 and the top speed to 150. Cruise is then 100 +
// 100 and the boost 100 + 150.
TEST_F(Flight, TrenchCruiseOnEasyIsTwoHundred) {
  MenuStartRecord::diffcult = 0;
  GameManagerState::intrench = true;
  FlightSystem* f = Craft(true);
  Settle();
  EXPECT_NEAR(SpeedNow(), 200.0f, 0.1f);
  f->SpeedUp(30);
  Settle();
  EXPECT_NEAR(SpeedNow(), 250.0f, 0.1f);
}

TEST_F(Flight, ReleasingSpeedUpGlidesBackByOneStepFactor) {
  FlightSystem* f = Craft(true);
  f->SpeedUp(3);
  Settle();
  f->SpeedNormal();
  const float before = f->MoveSpeed;
  Frames(1);
  // One step closes 1/60 of the gap: from about 100 toward 50 the gliding part falls by about
  // 0.83.
  EXPECT_NEAR(f->MoveSpeed, before + (f->Speed - before) * kDt, 1e-3f);
  EXPECT_FALSE(f->speedup_flg);
  EXPECT_FALSE(f->speeddn_flg);
}

// Each command clears the other's flag, so the two are not left set together.
TEST_F(Flight, TheLastSpeedCommandWins) {
  FlightSystem* f = Craft(true);
  f->SpeedUp(3);
  f->SpeedDn(3);
  EXPECT_FALSE(f->speedup_flg);
  EXPECT_TRUE(f->speeddn_flg);
  f->SpeedUp(30);
  EXPECT_TRUE(f->speedup_flg);
  EXPECT_FALSE(f->speeddn_flg);
}

TEST_F(Flight, AiBoostGlidesTenTimesFaster) {
  FlightSystem* f = Craft(false);
  f->AutoPilot = true;
  Frames(1);
  const float before = f->MoveSpeed;
  // On autopilot the call moves the gliding part itself, with no frame in between, and leaves the
  // flag unset. It closes 10/60 of the gap, so a gap of 48 would shrink by 8. The boost therefore
  // lasts only as long as the caller repeats it.
  f->SpeedUp();
  EXPECT_NEAR(f->MoveSpeed, before + (f->SpeedMax - before) * 10.0f * kDt, 1e-4f);
  EXPECT_FALSE(f->speedup_flg);
}

// [SECTION] manual steering

TEST_F(Flight, AxisCommandsArePerStepDegreesScaledByTurnRate) {
  FlightSystem* f = Craft(true);
  // Start-up must replace the default turn rate of 50 by the player's 36 before the stick is
  // scaled.
  Frames(1);
  // Full pitch gives 36 * 0.03 = 1.08 degrees per step and half yaw gives 0.54. TurnControl then
  // adds to the yaw already there, by time step and not by turn rate: 0.54 + 0.0083.
  f->AxisControl({0.5f, 1.0f});
  EXPECT_FLOAT_EQ(f->pitch, 36 * 0.03f);
  EXPECT_FLOAT_EQ(f->yaw, 0.5f * 36 * 0.03f);
  EXPECT_FLOAT_EQ(f->roll, 0);
  f->TurnControl(0.5f);
  EXPECT_FLOAT_EQ(f->yaw, 0.5f * 36 * 0.03f + kDt * 0.5f);
  const float yaw = f->yaw;
  Frames(1);
  // Pitch holds; yaw fades by (1 - dt) per step.
  EXPECT_FLOAT_EQ(f->pitch, 36 * 0.03f);
  EXPECT_NEAR(f->yaw, yaw * (1 - kDt), 1e-6f);
}

TEST_F(Flight, PitchInputMarksInputAboveFiveHundredths) {
  FlightSystem* f = Craft(true);
  for (auto [y, expected] : {std::pair{0.04f, false}, {0.06f, true}, {-0.06f, true}, {-0.04f, false}, {0.0f, false}}) {
    // Yaw input is held at full to show that it doesn't count. The small values that follow large
    // ones show that the mark is cleared again.
    f->AxisControl({1.0f, y});
    EXPECT_EQ(f->isinput, expected) << y;
  }
}

TEST_F(Flight, PositivePitchLowersTheNoseAndPositiveYawTurnsRight) {
  FlightSystem* down = Craft(true);
  // Kept here because the next Craft call points body at the second craft.
  Rigidbody* downBody = body;
  FlightSystem* right = Craft(true, {100, 0, 0});
  Rigidbody* rightBody = body;
  Frames(1);
  down->AxisControl({0, 1});
  right->AxisControl({1, 0});
  Frames(20);
  EXPECT_LT(downBody->velocity().y, -1.0f);
  EXPECT_NEAR(downBody->velocity().x, 0.0f, 1e-3f);
  EXPECT_GT(rightBody->velocity().x, 1.0f);
  EXPECT_NEAR(rightBody->velocity().y, 0.0f, 1e-3f);
}

// The wanted attitude turns at once by the full command while the body eases after it. Pitch is
// held between steps, so one stick call drives all ten: 10 * 1.08 = 10.8 degrees. Zero input then
// stops the wanted attitude and lets the body catch up.
TEST_F(Flight, WantedAttitudeTurnsByTheCommandEachStepAndTheBodyFollows) {
  FlightSystem* f = Craft(true);
  Frames(1);
  f->AxisControl({0, 1});
  Frames(10);
  // Middle sensitivity: 1.08 degrees per physics step.
  EXPECT_NEAR(Quat::Angle(f->mainRot, Quat::Identity()), 10.8f, 0.01f);
  const float lag = Quat::Angle(body->rotation(), f->mainRot);
  EXPECT_GT(lag, 0.1f);
  EXPECT_LT(lag, 10.8f);
  f->AxisControl({0, 0});
  Frames(120);
  EXPECT_NEAR(Quat::Angle(body->rotation(), f->mainRot), 0.0f, 0.01f);
}

// Both craft have simple control, but only one has its z axis locked. The free one keeps its
// attitude, and the locked one keeps its unlocked y angle of 40.
TEST_F(Flight, SimpleControlEasesLockedAxesTowardOneDegreeWithoutPitchInput) {
  FlightSystem* locked = Craft(true, {}, Quat::Euler(0, 40, 30));
  FlightSystem* free = Craft(true, {50, 0, 0}, Quat::Euler(0, 40, 30));
  locked->SimpleControl = true;
  locked->FixedZ = true;
  free->SimpleControl = true;
  Frames(600);
  Vec3 e = locked->mainRot.EulerAngles();
  EXPECT_NEAR(e.z, 1.0f, 0.05f);
  EXPECT_NEAR(e.y, 40.0f, 0.05f);
  EXPECT_NEAR(Quat::Angle(free->mainRot, Quat::Euler(0, 40, 30)), 0.0f, 0.01f);

  // Pitch input suspends the easing.
  locked->mainRot = Quat::Euler(0, 40, 30);
  // An input of 0.06 is just enough to set the input mark. The pitch it leaves behind is then
  // zeroed, since 0.0648 degrees per step would turn the craft and disturb the z angle being
  // checked.
  locked->AxisControl({0, 0.06f});
  locked->pitch = 0;
  Frames(30);
  EXPECT_NEAR(locked->mainRot.EulerAngles().z, 30.0f, 0.01f);
}

TEST_F(Flight, BlendedVelocityKeepsSlidingAlongTheOldHeading) {
  FlightSystem* f = Craft(true);
  f->DirectVelocity = false;
  body->SetVelocity({100, 0, 0});
  Frames(1);
  const Vec3 v = body->velocity();
  // The blend takes 5/60 of the new velocity per step. Forward has no x part here, so the slide
  // only decays: 100 becomes about 91.67 after one step.
  const float k = kDt * 5.0f;
  // The first step blends the sideways slide toward forward x (Speed + MoveSpeed).
  EXPECT_NEAR(v.x, 100 * (1 - k), 1e-3f);
  EXPECT_GT(v.z, 0.0f);
  Settle();
  EXPECT_NEAR(body->velocity().x, 0.0f, 0.01f);
  EXPECT_NEAR(body->velocity().z, 100.0f, 0.1f);
}

// Without a body the step leaves even the gliding speed at its starting 10, although the commands
// themselves can still be called.
TEST_F(Flight, CraftWithoutRigidBodyIsNotMoved) {
  FlightSystem* f = Craft(true, {1, 2, 3}, {}, false);
  Frames(1);
  f->AxisControl({1, 1});
  f->SpeedUp(3);
  Frames(30);
  EXPECT_FLOAT_EQ(f->MoveSpeed, 10.0f);
  EXPECT_EQ(f->transform()->rotation(), Quat::Identity());
}

// [SECTION] autopilot

TEST_F(Flight, AutopilotTurnsTowardTheTargetPoint) {
  FlightSystem* f = Craft(false);
  f->AutoPilot = true;
  f->FollowTarget = true;
  // The point keeps its bearing from the craft, however far the craft flies.
  const Vec3 bearing = Vec3{400, 150, 300}.Normalized();
  for (int i = 0; i < 1200; ++i) {
    f->PositionTarget = f->transform()->position() + bearing * 500.0f;
    // Starts the smoothed point on the target. Otherwise it would begin at the origin, and the
    // craft would first chase a point lagging behind the real one.
    if (i == 0) f->positionTarget = f->PositionTarget;
    host->RunFrame();
  }
  EXPECT_GT(Vec3::Dot(f->transform()->forward(), bearing), 0.99f);
  // Level again once the target is ahead: the bank fades.
  EXPECT_LT(std::fabs(f->transform()->right().y), 0.05f);
}

TEST_F(Flight, AutopilotBanksTowardTheTargetsSideAndRaisesTheNose) {
  FlightSystem* right = Craft(false);
  right->AutoPilot = right->FollowTarget = true;
  // Setting both points skips the smoothing, so a single frame is enough to show which way the
  // craft banks.
  right->PositionTarget = right->positionTarget = {100, 0, 10};
  Rigidbody* rightBody = body;
  FlightSystem* above = Craft(false, {0, 0, 500});
  above->AutoPilot = above->FollowTarget = true;
  above->PositionTarget = above->positionTarget = {0, 100, 510};
  Frames(1);
  // Target to the right: the right wing drops. Target above: the nose rises.
  EXPECT_LT(rightBody->transform()->right().y, -0.05f);
  EXPECT_GT(above->transform()->forward().y, 0.01f);
}

TEST_F(Flight, AutopilotSmoothsTheTargetPoint) {
  FlightSystem* f = Craft(false);
  f->AutoPilot = f->FollowTarget = true;
  f->PositionTarget = {0, 0, 600};
  Frames(1);
  // A step moves the smoothed point 10/60 of the way from the origin, so 600 gives 100.
  EXPECT_NEAR(f->positionTarget.z, 600 * kDt * 10.0f, 1e-3f);
}

// FollowTarget stays off, so the point 500 above is ignored and the heading holds. Base and
// gliding part both settle at 50, hence 100.
TEST_F(Flight, AutopilotWithoutTargetFliesStraightAtTwiceCruise) {
  const Quat heading = Quat::Euler(0, 30, 0);
  FlightSystem* f = Craft(false, {}, heading);
  f->AutoPilot = true;
  f->PositionTarget = {0, 500, 0};
  Settle();
  EXPECT_NEAR(Quat::Angle(f->transform()->rotation(), heading), 0.0f, 0.01f);
  EXPECT_NEAR(SpeedNow(), 100.0f, 0.05f);
  EXPECT_GT(Vec3::Dot(body->velocity().Normalized(), heading * Vec3::Forward()), 0.9999f);
}

// The same full stick input would turn a manually flown craft within these 30 frames.
TEST_F(Flight, AutopilotIgnoresManualCommands) {
  FlightSystem* f = Craft(false);
  f->AutoPilot = true;
  Frames(1);
  f->AxisControl({1, 1});
  Frames(30);
  EXPECT_EQ(f->transform()->rotation(), Quat::Identity());
}

}  // namespace
