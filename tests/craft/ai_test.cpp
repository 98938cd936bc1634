/*
 * Runs pilots and turrets frame by frame in a test world and checks what they decide: whom they
 * take as target, when they pull a trigger, when they break away and when they leave. The craft
 * have no rigid body, so distance and alignment stay as a test sets them, and a recording weapon
 * set replaces real firing. A test places the objects, builds a craft or turret, may force a state
 * by writing the public fields, runs frames and reads the fields back. Chances are measured over
 * many frames against a tolerance, and time limits are checked to within a frame or two.
 */
#include "craft/ai_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "combat/weapon_controller.h"
#include "combat/weapon_launcher.h"
#include "craft/ai_look.h"
#include "craft_fixture.h"
#include "piloting/flight_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace {

using craft_test::kDt;
using platform::GameObject;
using platform::Quat;
using platform::Vec3;
using sortie::AIController;
using sortie::AILook;
using sortie::AIState;
using sortie::FlightSystem;
using sortie::TargetBehavior;

// A weapon set that records trigger pulls instead of firing; its launchers only count.
class RecordingWeapons : public sortie::WeaponController {
 public:
  // The call is recorded before any launcher could refuse it, so the size of shots is the number
  // of trigger pulls, whatever the fire rate or ammunition of the launchers.
  void LaunchWeapon(int index) override { shots.push_back(index); }
  std::vector<int> shots;
};

struct Craft {
  GameObject* object = nullptr;
  AIController* ai = nullptr;
  FlightSystem* flight = nullptr;
  RecordingWeapons* weapons = nullptr;
};

class Pilot : public craft_test::CraftTest {
 protected:
  // A craft without a body, so it stays where it is put and only the pilot's decisions change.
  Craft MakeCraft(Vec3 pos, Quat rot = {}, bool withFlight = true, int launchers = 3) {
    platform::World::BuildScope scope(*world);
    Craft c;
    // Tests that expect a craft to leave look it up by this name and read null as gone. If the
    // name changed here alone, those checks would pass without proving anything.
    c.object = At("Drekk(Clone)", pos, "Enemy");
    c.object->transform()->SetRotation(rot);
    // Three launchers give the indices 0, 1 and 2 that later tests expect to see drawn.
    for (int i = 0; i < launchers; ++i)
      world->CreateGameObject("gun", c.object->transform())->AddComponent<sortie::WeaponLauncher>();
    c.weapons = c.object->AddComponent<RecordingWeapons>();
    if (withFlight) c.flight = c.object->AddComponent<FlightSystem>();
    c.ai = c.object->AddComponent<AIController>();
    c.ai->TargetTag = {"User"};
    return c;
  }
  GameObject* Player(Vec3 pos) { return At("Korvane", pos, "User"); }
  // Puts the pilot into an engagement with target, as a taken candidate would be.
  void Engage(Craft& c, GameObject* target) {
    c.ai->Target = target;
    c.ai->AIstate = AIState::Attacking;
    // The state clock restarts here, so time limits such as the 5 and 7 seconds in GivingUp count
    // from the engagement and not from the start of the world.
    c.ai->timestatetemp = world->time.time;
  }
  // Returns the game time that passed until the pilot entered the state. If it never does, the
  // result is at least limit, which callers choose far above the time they expect, so their upper
  // bound fails instead of the loop running on.
  float FramesUntil(const Craft& c, AIState state, float limit) {
    const float from = world->time.time;
    while (c.ai->AIstate != state && world->time.time < from + limit) Frames(1);
    return world->time.time - from;
  }
};

// [SECTION] start and battle centre

TEST_F(Pilot, StartsTheAutopilotAndCentresOnThePlayer) {
  GameObject* player = Player({10, 20, 30});
  Craft c = MakeCraft({0, 0, -500});
  Frames(1);
  EXPECT_TRUE(c.flight->AutoPilot);
  EXPECT_FALSE(c.flight->FollowTarget);
  EXPECT_EQ(c.ai->CenterOfBattle.Get(), player->transform());
  EXPECT_EQ(c.ai->BattlePosition, (Vec3{10, 20, 30}));
  player->transform()->SetPosition({1, 2, 3});
  Frames(1);
  EXPECT_EQ(c.ai->BattlePosition, (Vec3{1, 2, 3})) << "the centre is followed every frame";
  EXPECT_EQ(c.ai->AIstate, AIState::Patrol);
}

TEST_F(Pilot, WithoutAFlightModelThePilotDoesNothing) {
  // Straight ahead and in range, where a pilot with a flight system takes the player in about 19
  // frames of 100. After 300 frames an empty target can't be luck.
  Player({0, 0, 150});
  Craft c = MakeCraft({}, {}, false);
  Frames(300);
  EXPECT_FALSE(c.ai->Target);
  EXPECT_EQ(c.ai->AIstate, AIState::Patrol);
  EXPECT_TRUE(c.weapons->shots.empty());
}

struct CentreCase {
  bool mship;
  bool base;
  const char* expected;  // null: the attacker removes itself
};

class MothershipAttackers : public Pilot, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(MothershipAttackers, CentreOnTheMothershipElseTheBaseElseLeave) {
  const CentreCase& p = GetParam();
  if (p.mship) At("mship(Clone)", {0, 0, 100});
  if (p.base) At("base", {0, 0, 200}, "Base");
  // The player is present in all four rows, so the null row also proves that a mothership attacker
  // does not fall back on the player as its centre.
  Player({0, 0, 300});
  Craft c = MakeCraft({});
  c.ai->drekk_base = true;
  Frames(2);
  if (!p.expected) {
    EXPECT_EQ(world->Find("Drekk(Clone)"), nullptr);
    // The craft behind c.ai has been removed here, so nothing below may touch it.
    return;
  }
  ASSERT_TRUE(c.ai->CenterOfBattle);
  EXPECT_EQ(c.ai->CenterOfBattle->gameObject()->name(), p.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, MothershipAttackers,
                         ::testing::Values(CentreCase{true, true, "mship(Clone)"}, CentreCase{false, true, "base"},
                                           CentreCase{true, false, "mship(Clone)"}, CentreCase{false, false, nullptr}));

TEST_F(Pilot, AMothershipAttackerLeavesWhenItsCentresAreGone) {
  GameObject* mship = At("mship(Clone)", {0, 0, 100});
  GameObject* base = At("base", {0, 0, 200}, "Base");
  Craft c = MakeCraft({});
  c.ai->drekk_base = true;
  Frames(2);
  // The centre is not fixed at the start. When the mothership goes, the pilot settles on the base,
  // and when that goes too, the craft removes itself.
  world->Destroy(mship);
  Frames(2);
  ASSERT_TRUE(c.ai->CenterOfBattle);
  EXPECT_EQ(c.ai->CenterOfBattle->gameObject(), base);
  world->Destroy(base);
  Frames(2);
  EXPECT_EQ(world->Find("Drekk(Clone)"), nullptr);
}

// [SECTION] patrol and target taking

TEST_F(Pilot, APatrolTakesACandidateNineteenTimesInAHundred) {
  // At 200 the player can be taken but is not close enough to make the patrol break away, as it
  // would at 50. A break-away would spoil the count of patrol frames.
  Player({0, 0, 200});
  Craft c = MakeCraft({});
  const int frames = 4000;
  int taken = 0;
  std::set<int> weapons;
  for (int i = 0; i < frames; ++i) {
    Frames(1);
    if (c.ai->Target) {
      ++taken;
      weapons.insert(c.ai->WeaponSelected);
      EXPECT_EQ(c.ai->AIstate, AIState::Attacking);
      // Target and state are put back by hand so that the next frame is a new patrol draw.
      // Otherwise the first engagement would last and be counted again in the frames after it.
      c.ai->Target = nullptr;
      c.ai->AIstate = AIState::Patrol;
    }
  }
  // Over 4000 frames the share has a standard deviation of about sqrt(0.19 * 0.81 / 4000) = 0.006.
  // The tolerance is four times that, so chance rarely breaks the test, yet a true rate of 0.15 or
  // 0.25 would.
  EXPECT_NEAR(static_cast<double>(taken) / frames, 0.19, 0.025);
  EXPECT_TRUE(c.flight->FollowTarget);
  EXPECT_EQ(weapons, (std::set<int>{0, 1, 2}));
}

TEST_F(Pilot, NoTargetsAreTakenOrShotBeforeTheLockTime) {
  Player({0, 0, 200});
  Craft c = MakeCraft({});
  c.ai->TimeToLock = 2.0f;
  RunUntilTime(1.95f);
  EXPECT_FALSE(c.ai->Target);
  EXPECT_TRUE(c.weapons->shots.empty());
  // Some 60 frames follow the lock time. At 0.19 a frame the chance that the player is still not
  // taken is 0.81 to the power of 60, about three in a million.
  RunUntilTime(3.0f);
  EXPECT_TRUE(c.ai->Target);
  EXPECT_FALSE(c.weapons->shots.empty());
}

TEST_F(Pilot, APatrolFiresAtWhateverCrossesItsNoseEvenBeyondTheLockRange) {
  Player({0, 0, 200});
  Craft c = MakeCraft({});
  c.ai->DistanceLock = 150.0f;
  Frames(600);
  EXPECT_FALSE(c.ai->Target);
  EXPECT_EQ(c.ai->AIstate, AIState::Patrol);
  EXPECT_GT(c.weapons->shots.size(), 400u);
}

TEST_F(Pilot, ACloseAlignedCandidateMakesAPatrolBreakAway) {
  Player({0, 0, 50});
  Craft c = MakeCraft({});
  c.ai->DistanceLock = 10.0f;  // never taken, only shot at
  // At 99 the firing chance is (99 + 1) / 100, so one frame is enough and the result does not
  // depend on a draw.
  c.ai->AttackRate = 99;
  Frames(1);
  EXPECT_EQ(c.ai->AIstate, AIState::TurnPosition);
  // The shot and the break-away fall in the same frame: being too close does not keep the pilot
  // from firing first.
  EXPECT_EQ(c.weapons->shots.size(), 1u);
}

// [SECTION] shooting

struct FireCase {
  int attackRate;
  double rate;
  double tolerance;
};

class FiringChance : public Pilot, public ::testing::WithParamInterface<FireCase> {};

TEST_P(FiringChance, IsAttackRatePlusOneInAHundred) {
  GameObject* player = Player({0, 0, 200});
  Craft c = MakeCraft({});
  c.ai->AttackRate = GetParam().attackRate;
  Frames(1);
  Engage(c, player);
  // The first frame ran as a patrol and may have fired already. Those shots are dropped so that
  // the count belongs to the 3000 engaged frames alone.
  c.weapons->shots.clear();
  const int frames = 3000;
  Frames(frames);
  // 3000 frames are 50 seconds, far past the limits checked in GivingUp, so an engagement that
  // stays aligned does not run out.
  EXPECT_EQ(c.ai->AIstate, AIState::Attacking);
  EXPECT_NEAR(static_cast<double>(c.weapons->shots.size()) / frames, GetParam().rate, GetParam().tolerance);
  for (int w : c.weapons->shots) EXPECT_EQ(w, c.ai->WeaponSelected) << "an aligned engagement keeps its launcher";
}

// A rate of 80 gives (80 + 1) / 100 = 0.81. A rate of 0 still fires in one frame of a hundred, and
// it takes -1 to silence the pilot. The rows for 99 and -1 are certain, so they allow no
// deviation.
INSTANTIATE_TEST_SUITE_P(Table, FiringChance,
                         ::testing::Values(FireCase{80, 0.81, 0.025}, FireCase{0, 0.01, 0.006}, FireCase{99, 1.0, 0.0},
                                           FireCase{-1, 0.0, 0.0}));

struct RangeCase {
  float distance;
  bool fires;
  bool speedsUp;
  AIState after;
};

class FiringRange : public Pilot, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(FiringRange, InRangeFiresCloseBreaksAwayFarSpeedsUp) {
  const RangeCase& p = GetParam();
  GameObject* player = Player({0, 0, p.distance});
  Craft c = MakeCraft({});
  c.ai->AttackRate = 99;
  // The player is also the centre of battle. In the row at 2000 the default leash would turn the
  // pilot to Idle before its speed could be checked, so the leash is lengthened.
  c.ai->FlyDistance = 5000.0f;
  Engage(c, player);
  const float speed = c.flight->MoveSpeed;
  Frames(1);
  EXPECT_EQ(!c.weapons->shots.empty(), p.fires) << p.distance;
  EXPECT_EQ(c.flight->MoveSpeed > speed, p.speedsUp) << p.distance;
  EXPECT_EQ(c.ai->AIstate, p.after) << p.distance;
  if (p.after == AIState::TurnPosition) {
    EXPECT_FALSE(c.ai->attacking);
    // The clock restarts with the change of state, which makes the length of the break-away count
    // from this frame.
    EXPECT_FLOAT_EQ(c.ai->timestatetemp, world->time.time);
  }
}

// The rows sit on the edges. Below 100 the pilot fires and breaks away, at exactly 100 it stays,
// at exactly 300 it still fires, and at 301 it holds fire and speeds up instead.
INSTANTIATE_TEST_SUITE_P(Table, FiringRange,
                         ::testing::Values(RangeCase{99.0f, true, false, AIState::TurnPosition},
                                           RangeCase{100.0f, true, false, AIState::Attacking},
                                           RangeCase{300.0f, true, false, AIState::Attacking},
                                           RangeCase{301.0f, false, true, AIState::Attacking},
                                           RangeCase{2000.0f, false, true, AIState::Attacking}));

TEST_F(Pilot, TheBoostGlidesTowardTopSpeed) {
  GameObject* player = Player({0, 0, 900});
  Craft c = MakeCraft({});
  Engage(c, player);
  Frames(1);
  // One frame closes 10 / 60, a sixth, of the gap between 10 and SpeedMax. If the same share is
  // closed in each further frame, (5/6) to the power of 121 of the gap is left at the end, which
  // is far below the 0.01 allowed.
  const float expected = platform::Lerp(10.0f, c.flight->SpeedMax, 10.0f * kDt);
  EXPECT_NEAR(c.flight->MoveSpeed, expected, 1e-3f);
  Frames(120);
  EXPECT_NEAR(c.flight->MoveSpeed, c.flight->SpeedMax, 0.01f);
}

TEST_F(Pilot, AimingOffTheNoseRedrawsTheLauncherAndHoldsFire) {
  GameObject* player = Player({0, 0, -200});  // behind
  Craft c = MakeCraft({});
  Engage(c, player);
  std::set<int> picks;
  // Sixty frames are one second, well inside the shortest give-up time, so the pilot stays engaged
  // throughout. With that many draws it is next to impossible to miss one of three launchers.
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    picks.insert(c.ai->WeaponSelected);
  }
  EXPECT_TRUE(c.weapons->shots.empty());
  EXPECT_EQ(picks, (std::set<int>{0, 1, 2}));
  EXPECT_FLOAT_EQ(c.ai->dot, -1.0f);
}

struct GiveUpCase {
  bool wasAligned;
  float seconds;
};

class GivingUp : public Pilot, public ::testing::WithParamInterface<GiveUpCase> {};

TEST_P(GivingUp, AnUnalignedEngagementBreaksAwayAfterItsTime) {
  GameObject* player = Player({0, 0, -200});
  Craft c = MakeCraft({});
  Frames(1);
  Engage(c, player);
  // Written after Engage and before the next frame. With attacking set, the pilot gives up after 5
  // seconds off the nose, with it clear after 7.
  c.ai->attacking = GetParam().wasAligned;
  const float took = FramesUntil(c, AIState::TurnPosition, 20.0f);
  // The limit has to be exceeded, not just reached, so the change comes on the first frame past
  // it. That is at most one frame late, and the extra 1e-3 absorbs float error in the summed time.
  EXPECT_GT(took, GetParam().seconds);
  EXPECT_LE(took, GetParam().seconds + kDt + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, GivingUp, ::testing::Values(GiveUpCase{true, 5.0f}, GiveUpCase{false, 7.0f}));

TEST_F(Pilot, ALostTargetSendsThePilotBackOnPatrol) {
  GameObject* player = Player({0, 0, 200});
  // Tagged Player, which MakeCraft leaves out of TargetTag, so the pilot cannot pick it by itself
  // and holds it through Engage alone.
  GameObject* other = At("wingman", {0, 0, 250}, "Player");
  Craft c = MakeCraft({});
  Engage(c, other);
  Frames(1);
  world->Destroy(other);
  Frames(1);
  // A User craft is in range at 200, yet the frame that notices the loss just returns to patrol. A
  // new target can be taken from the next frame on.
  EXPECT_EQ(c.ai->AIstate, AIState::Patrol);
  EXPECT_FLOAT_EQ(c.ai->timestatetemp, world->time.time);
  EXPECT_NE(player, nullptr);
}

// [SECTION] break-away

TEST_F(Pilot, BreakAwayOffsetsAreMinusOneZeroOrOne) {
  Player({});
  Craft c = MakeCraft({});
  Frames(1);
  std::set<float> seen[3];
  for (int i = 0; i < 300; ++i) {
    c.ai->turnPosition();
    seen[0].insert(c.ai->directionTurn.x);
    seen[1].insert(c.ai->directionTurn.y);
    seen[2].insert(c.ai->directionTurn.z);
  }
  // The axes are collected apart from each other, so one that is stuck on a single value would
  // show up even if the other two vary.
  for (auto& s : seen) EXPECT_EQ(s, (std::set<float>{-1, 0, 1}));
  EXPECT_EQ(c.ai->AIstate, AIState::TurnPosition);
}

struct TurnCase {
  TargetBehavior behaviour;
  Vec3 offset;
  Vec3 expected;  // change of the target point in one frame at speed 50, nose along +z
};

class TurnPoint : public Pilot, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnPoint, RunsAheadSidewaysAndClimbs) {
  Player({});
  Craft c = MakeCraft({});
  c.flight->Speed = 50.0f;
  Frames(1);
  c.ai->turnPosition();
  // turnPosition has just drawn a random offset. Offset, behaviour and target point are
  // overwritten after that call, so the next frame computes from known values.
  c.ai->directionTurn = GetParam().offset;
  c.ai->targetHavior = GetParam().behaviour;
  const Vec3 p{5, 6, 7};
  c.flight->PositionTarget = p;
  Frames(1);
  EXPECT_EQ(c.flight->PositionTarget - p, GetParam().expected);
  if (GetParam().behaviour == TargetBehavior::Static) {
    EXPECT_EQ(c.ai->directionTurn.y, 0.0f);
  }
}

// The second row at speed 50: x moves -1 * 50 = -50, z moves 50 ahead plus 1 * 50 = 100, and y
// moves half the speed, 25. The y offsets of the rows are 1, 1 and -1, yet all three climb by 25,
// so that offset does not steer the climb.
INSTANTIATE_TEST_SUITE_P(Table, TurnPoint,
                         ::testing::Values(TurnCase{TargetBehavior::Static, {1, 1, -1}, {50, 25, 0}},
                                           TurnCase{TargetBehavior::Moving, {-1, 1, 1}, {-50, 25, 100}},
                                           TurnCase{TargetBehavior::Flying, {0, -1, 0}, {0, 25, 50}}));

TEST_F(Pilot, ABreakAwayLastsSevenSecondsThenTheAttackResumes) {
  Player({});
  Craft c = MakeCraft({});
  Frames(1);
  c.ai->turnPosition();
  const float took = FramesUntil(c, AIState::Attacking, 20.0f);
  EXPECT_GT(took, 7.0f);
  EXPECT_LE(took, 7.0f + kDt + 1e-3f);
  Frames(1);
  EXPECT_EQ(c.ai->AIstate, AIState::Patrol) << "no target was held, so the pilot patrols";
}

struct BehaviourCase {
  Vec3 move;
  TargetBehavior expected;
};

class TargetMotion : public Pilot, public ::testing::WithParamInterface<BehaviourCase> {};

TEST_P(TargetMotion, IsClassifiedFromLastFramesPosition) {
  GameObject* target = At("target", {3, 4, 5}, "User");
  Craft c = MakeCraft({});
  c.ai->Target = target;
  // The first call stores the target's position as the baseline and the second one compares
  // against it. No frame runs in between, as the pilot's own update could move the baseline.
  c.ai->TargetBehaviorCal();
  target->transform()->SetPosition(Vec3{3, 4, 5} + GetParam().move);
  c.ai->TargetBehaviorCal();
  EXPECT_EQ(c.ai->targetHavior, GetParam().expected);
  EXPECT_EQ(c.ai->targetpositionTemp, target->transform()->position());
}

// The change in height decides, by size and not by sign: 0.5 still counts as Moving, even with 10
// sideways, while 0.6 up or down counts as Flying.
INSTANTIATE_TEST_SUITE_P(Table, TargetMotion,
                         ::testing::Values(BehaviourCase{{0, 0, 0}, TargetBehavior::Static},
                                           BehaviourCase{{10, 0.5f, -3}, TargetBehavior::Moving},
                                           BehaviourCase{{0, 0.6f, 0}, TargetBehavior::Flying},
                                           BehaviourCase{{0, -0.6f, 0}, TargetBehavior::Flying}));

// [SECTION] the leash

TEST_F(Pilot, StrayingBeyondTheLeashWhileAttackingRemovesTheCraftNextFrame) {
  GameObject* player = Player({});
  Craft c = MakeCraft({0, 0, 1001});
  // The craft is still on patrol, so being 1001 away from the centre does it no harm yet. The
  // leash applies once Engage has set Attacking.
  Frames(1);
  Engage(c, player);
  Frames(1);
  EXPECT_EQ(c.ai->AIstate, AIState::Idle);
  EXPECT_FALSE(c.ai->Target);
  // On the frame that finds the craft too far out, the pilot drops its target and steers for the
  // centre, here the origin. The removal follows one frame later.
  EXPECT_EQ(c.flight->PositionTarget, (Vec3{}));
  Frames(1);
  EXPECT_EQ(world->Find("Drekk(Clone)"), nullptr);
}

TEST_F(Pilot, WithoutDeathOnTheLeashTheCraftComesBackAndPatrols) {
  GameObject* player = Player({});
  Craft c = MakeCraft({0, 0, 1500});
  c.ai->donotDeadtoofar = true;
  Frames(1);
  c.ai->turnPosition();
  Frames(1);
  EXPECT_EQ(c.ai->AIstate, AIState::Idle) << "the leash applies during a break-away too";
  Frames(30);
  EXPECT_EQ(c.ai->AIstate, AIState::Idle);
  EXPECT_EQ(c.flight->PositionTarget, (Vec3{}));
  // Without a body the craft cannot fly home, so the test carries it there. Until then Idle has to
  // last, however many frames pass.
  c.object->transform()->SetPosition({0, 0, 1000});
  Frames(1);
  EXPECT_EQ(c.ai->AIstate, AIState::Patrol) << "exactly at the leash is inside";
  EXPECT_NE(world->Find("Drekk(Clone)"), nullptr);
  EXPECT_NE(player, nullptr);
}

TEST_F(Pilot, APatrolIsNotLeashed) {
  Player({});
  Craft c = MakeCraft({0, 0, 5000});
  // Keeps the distant player from being taken, since an engagement would bring the craft under the
  // leash.
  c.ai->DistanceLock = 100.0f;
  Frames(60);
  EXPECT_EQ(c.ai->AIstate, AIState::Patrol);
  EXPECT_NE(world->Find("Drekk(Clone)"), nullptr);
}

// [SECTION] turrets

struct Turret {
  GameObject* object = nullptr;
  AILook* look = nullptr;
  RecordingWeapons* weapons = nullptr;
};

class Turrets : public Pilot {
 protected:
  Turret MakeTurret(Vec3 pos, int launchers = 3) {
    platform::World::BuildScope scope(*world);
    Turret t;
    // The turret is left unrotated, so its barrel points along +z and a target on that axis is
    // straight ahead.
    t.object = At("turret", pos);
    for (int i = 0; i < launchers; ++i)
      world->CreateGameObject("gun", t.object->transform())->AddComponent<sortie::WeaponLauncher>();
    t.weapons = t.object->AddComponent<RecordingWeapons>();
    t.look = t.object->AddComponent<AILook>();
    return t;
  }
};

struct LookCase {
  bool dontLow;
  bool dontUp;
  Vec3 target;
  bool taken;
};

class TurretRules : public Turrets, public ::testing::WithParamInterface<LookCase> {};

TEST_P(TurretRules, TakeTargetsInRangeAndOnTheAllowedSide) {
  const LookCase& p = GetParam();
  Player(p.target);
  Turret t = MakeTurret({0, 0, 0});
  t.look->dont_shoot_low = p.dontLow;
  t.look->dont_shoot_up = p.dontUp;
  Frames(1);
  EXPECT_EQ(static_cast<bool>(t.look->target), p.taken)
      << "target (" << p.target.x << ", " << p.target.y << ", " << p.target.z << ")";
}

// The range is strict: 299 is taken and 300 is not. A target level with the gun does not count as
// low, so {0, 0, 100} passes dont_shoot_low. With both flags set, even one unit of height is
// refused.
INSTANTIATE_TEST_SUITE_P(Table, TurretRules,
                         ::testing::Values(LookCase{false, false, {0, -50, 100}, true},
                                           LookCase{false, false, {0, 50, 100}, true},
                                           LookCase{false, false, {0, 0, 299}, true},
                                           LookCase{false, false, {0, 0, 300}, false},
                                           LookCase{true, false, {0, -50, 100}, false},
                                           LookCase{true, false, {0, 50, 100}, true},
                                           LookCase{true, false, {0, 0, 100}, true},
                                           LookCase{false, true, {0, 50, 100}, false},
                                           LookCase{false, true, {0, -50, 100}, true},
                                           LookCase{true, true, {0, 1, 100}, false}));

TEST_F(Turrets, AGunThatIgnoresLowTargetsShootsOnceThePlayerClimbsAboveIt) {
  GameObject* player = Player({0, -20, 150});
  Turret t = MakeTurret({0, 0, 0});
  t.look->dont_shoot_low = true;
  Frames(120);
  EXPECT_FALSE(t.look->target);
  EXPECT_TRUE(t.weapons->shots.empty());
  // Nothing but the height changes, from 20 below the gun to 20 above, so the rule must be applied
  // anew while the turret runs and not just at its start.
  player->transform()->SetPosition({0, 20, 150});
  Frames(60);
  EXPECT_TRUE(t.look->target);
  EXPECT_FALSE(t.weapons->shots.empty());
}

TEST_F(Turrets, TurnTowardTheTargetFireWhenNearlyOnItAndLetGoAfterThreeSeconds) {
  GameObject* player = Player({200, 0, 0});  // 90 degrees off the barrel
  Turret t = MakeTurret({});
  Frames(1);
  ASSERT_TRUE(t.look->target);
  EXPECT_TRUE(t.weapons->shots.empty());
  const float taken = t.look->timeAIattack;
  // Stops inside the first hold of three seconds, so the shots counted here belong to one target
  // and one launcher.
  RunUntilTime(2.5f);
  EXPECT_GT(Vec3::Dot(t.object->transform()->forward(), {1, 0, 0}), 0.99f);
  ASSERT_FALSE(t.weapons->shots.empty());
  const size_t shots = t.weapons->shots.size();
  // About 150 frames have run, so more than 60 shots leave the turret at most some 90 frames to
  // turn through the 90 degrees.
  EXPECT_GT(shots, 60u);
  for (int w : t.weapons->shots) EXPECT_EQ(w, t.look->indexWeapon);

  std::set<int> launchers;
  float last = taken;
  // A minute holds about 19 periods of three seconds, enough draws to make a missing launcher
  // unlikely. A changed timeAIattack marks the moment the target was taken again.
  while (world->time.time < 60.0f) {
    Frames(1);
    if (t.look->timeAIattack != last) {
      EXPECT_GT(t.look->timeAIattack - last, 3.0f);
      EXPECT_LE(t.look->timeAIattack - last, 3.0f + 2 * kDt + 1e-3f) << "dropped, then taken again next frame";
      last = t.look->timeAIattack;
      launchers.insert(t.look->indexWeapon);
    }
  }
  EXPECT_EQ(launchers, (std::set<int>{0, 1, 2}));
  EXPECT_NE(player, nullptr);
}

TEST_F(Turrets, AJustShootGunFiresEveryFrameWithoutAiming) {
  Player({200, 0, 0});
  Turret t = MakeTurret({});
  t.look->just_shoot = true;
  Frames(1);
  const Quat start = t.object->transform()->rotation();
  // Drops what the first frame fired, so 300 frames must give exactly 300 shots, without a pause
  // or a chance draw.
  t.weapons->shots.clear();
  Frames(300);
  EXPECT_EQ(t.weapons->shots.size(), 300u);
  EXPECT_EQ(t.object->transform()->rotation(), start);
}

TEST_F(Turrets, TheLastQualifyingObjectOfTheLastTagWins) {
  At("near ally", {0, 0, 50}, "Player");
  At("far ally", {0, 0, 250}, "Player");
  At("first user", {0, 0, 290}, "User");
  GameObject* last = At("last user", {0, 0, 280}, "User");
  At("too far", {0, 0, 400}, "User");
  Turret t = MakeTurret({});
  t.look->TargetTag = {"User", "Player"};
  Frames(1);
  // Tags are walked in list order and a later match replaces an earlier one. User yields the craft
  // at 280, then Player replaces it with the one at 50 and finally the one at 250. Distance
  // filters out the craft at 400 but does not rank the others.
  EXPECT_EQ(t.look->target->name(), "far ally");
  // A held target would be kept, so it is cleared to force a new search with the reversed tag
  // list.
  t.look->target = nullptr;
  t.look->TargetTag = {"Player", "User"};
  Frames(1);
  EXPECT_EQ(t.look->target.Get(), last);
}

TEST_F(Turrets, AGunWithoutAWeaponSetStillAims) {
  Player({0, 0, 100});
  GameObject* o = At("bare gun", {});
  auto* look = o->AddComponent<AILook>();
  Frames(30);
  EXPECT_TRUE(look->target);
  // With no weapon set there are no launchers to draw from, and the index stays at 0.
  EXPECT_EQ(look->indexWeapon, 0);
}

}  // namespace
