/*
 * Flies a computer craft as a small state machine that steers by moving the flight model's target
 * point. Each Update refreshes the battle centre and the target's motion, then runs one state:
 * Idle heads for the centre, Patrol scans for targets, Attacking chases and fires, TurnPosition
 * breaks away. timestatetemp holds the moment of the last state change and the timeouts measure
 * from it, so a method that switches state restarts it too.
 */
#include "craft/ai_controller.h"

#include <cmath>

#include "combat/weapon_controller.h"
#include "piloting/flight_system.h"
#include "piloting/weapon_set.h"
#include "platform/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace sortie {

using platform::GameObject;
using platform::Vec3;

namespace {

bool Alive(const platform::Ref<GameObject>& o) { return o && !o->destroyRequested(); }

}  // namespace

// [SECTION] start

void AIController::Start() {
  timetolockcount = time().time;
  flight = GetComponent<FlightSystem>();
  if (flight) flight->AutoPilot = true;
  timestatetemp = 0.0f;
  if (!CenterOfBattle) FindCenter();
}

// With drekk_base set and no centre found the craft is removed; without Korvane the centre stays
// empty and Update asks again next frame.
void AIController::FindCenter() {
  platform::World& w = *world();
  if (drekk_base) {
    GameObject* centre = w.Find("mship(Clone)");
    if (!centre) centre = w.FindWithTag("Base");
    if (centre)
      CenterOfBattle = centre->transform();
    else
      w.Destroy(gameObject());  // nothing left to attack
    return;
  }
  if (GameObject* player = w.Find("Korvane")) CenterOfBattle = player->transform();
}

// [SECTION] frame

void AIController::Update() {
  if (!flight || gameObject()->destroyRequested()) return;
  if (!CenterOfBattle) FindCenter();
  if (gameObject()->destroyRequested()) return;
  if (CenterOfBattle) BattlePosition = CenterOfBattle->position();
  TargetBehaviorCal();

  switch (AIstate) {
    case AIState::Idle:
      flight->PositionTarget = BattlePosition;
      if (Vec3::Distance(transform()->position(), BattlePosition) <= FlyDistance) {
        AIstate = AIState::Patrol;
        timestatetemp = time().time;
      } else if (!donotDeadtoofar) {
        // A craft that broke off beyond FlyDistance arrives here still outside it: at 1010 of 1000
        // it is removed unless the next frame has brought it back in.
        world()->Destroy(gameObject());
      }
      break;
    case AIState::Patrol:
      Patrol();
      break;
    case AIState::Attacking:
      Attack();
      break;
    case AIState::TurnPosition:
      Turn();
      break;
  }
}

void AIController::TargetBehaviorCal() {
  if (!Alive(Target)) return;
  Vec3 p = Target->transform()->position();
  Vec3 moved = p - targetpositionTemp;
  // Movement is measured per frame, so the limits depend on the frame rate: a climb of 0.5 a frame
  // is 30 units a second at 60 frames.
  if (moved.SqrMagnitude() < 1e-10f)
    targetHavior = TargetBehavior::Static;
  else if (std::fabs(moved.y) > 0.5f)
    targetHavior = TargetBehavior::Flying;
  else
    targetHavior = TargetBehavior::Moving;
  targetpositionTemp = p;
}

// [SECTION] states

void AIController::Patrol() {
  if (time().time < timetolockcount + TimeToLock) return;
  const Vec3 here = transform()->position();
  for (const std::string& tag : TargetTag) {
    float best = kScanStart;
    for (GameObject* candidate : world()->FindGameObjectsWithTag(tag)) {
      if (candidate == gameObject()) continue;
      Vec3 at = candidate->transform()->position();
      float d = Vec3::Distance(at, here);
      // Once a roll in Engage succeeds, the living Target shuts out the rest, so the first lucky
      // candidate is kept even if a nearer one follows.
      if (d < DistanceLock && d < best && !Alive(Target)) Engage(candidate, d, best);
      // Whatever crosses the nose is fired at, taken or not.
      shootTarget(at);
    }
  }
}

void AIController::Engage(GameObject* candidate, float distance, float& best) {
  // Draws 81 to 99 take the candidate, 19 in 100; one refused is rolled for again on the next
  // scan.
  if (random().Range(0, 100) < kEngageRoll) return;
  Target = candidate;
  if (flight)
    flight->FollowTarget = true;
  else
    platform::log::Write("Flight System not found");
  AIstate = AIState::Attacking;
  timestatetemp = time().time;
  if (Weapons())
    WeaponSelected = random().Range(0, LauncherCount());
  else
    platform::log::Write("No weapon");
  best = distance;
}

void AIController::Attack() {
  const float now = time().time;
  if (!Alive(Target)) {
    AIstate = AIState::Patrol;
    timestatetemp = now;
  } else {
    flight->PositionTarget = Target->transform()->position();
    float giveUp = attacking ? kAlignedGiveUp : kUnalignedGiveUp;
    // Patience runs out only while the target is in range but off the nose; a distant or aligned
    // one makes shootTarget return true.
    if (!shootTarget(flight->PositionTarget) && now > timestatetemp + giveUp) turnPosition();
  }
  if (BeyondLeash()) gotoCenter();
}

void AIController::Turn() {
  const float now = time().time;
  if (now > timestatetemp + kTurnTime) {
    timestatetemp = now;
    AIstate = AIState::Attacking;
  }
  if (BeyondLeash()) gotoCenter();
  // The point runs ahead of the nose, offset sideways, and climbs by half the speed each frame.
  const float s = flight->Speed;
  const Vec3 f = transform()->forward();
  const Vec3 p = flight->PositionTarget;
  if (targetHavior == TargetBehavior::Static) directionTurn.y = 0.0f;
  // The offset builds on last frame's point: speed 100, nose along z and directionTurn (1, 0, 0)
  // shift it by (100, 50, 100) each frame.
  flight->PositionTarget = {p.x + (f.x + directionTurn.x) * s, p.y + 0.5f * s, p.z + (f.z + directionTurn.z) * s};
}

// [SECTION] manoeuvres

bool AIController::shootTarget(Vec3 position) {
  Vec3 to = position - transform()->position();
  float d = to.Magnitude();
  dot = Vec3::Dot(to.Normalized(), transform()->forward());
  if (d > DistanceAttack) {
    flight->SpeedUp();
    return true;
  }
  if (dot >= AttackDirection) {
    attacking = true;
    // An AttackRate of 80 passes on 0 to 80, so 81 draws in 100.
    if (random().Range(0, 100) <= AttackRate)
      if (WeaponSet* weapons = Weapons()) weapons->LaunchWeapon(WeaponSelected);
    // Under a third of the range, 100 of 300, it breaks off. Patrol can get here without a target;
    // Turn then leads to Attack, which returns to Patrol.
    if (d < DistanceAttack / 3.0f) turnPosition();
    return true;
  }
  WeaponSelected = random().Range(0, LauncherCount());
  return false;
}

void AIController::turnPosition() {
  auto& r = random();
  // Range leaves out its upper end, so each axis gets -1, 0 or 1.
  float x = static_cast<float>(r.Range(-2, 1) + 1);
  float y = static_cast<float>(r.Range(-2, 1) + 1);
  float z = static_cast<float>(r.Range(-2, 1) + 1);
  directionTurn = {x, y, z};
  AIstate = AIState::TurnPosition;
  timestatetemp = time().time;
  attacking = false;
}

void AIController::gotoCenter() {
  flight->PositionTarget = BattlePosition;
  timestatetemp = time().time;
  Target = nullptr;
  AIstate = AIState::Idle;
}

// [SECTION] helpers

bool AIController::BeyondLeash() const { return Vec3::Distance(transform()->position(), BattlePosition) > FlyDistance; }

WeaponSet* AIController::Weapons() const { return flight ? flight->WeaponControl.Get() : nullptr; }

int AIController::LauncherCount() const {
  auto* set = dynamic_cast<WeaponController*>(Weapons());
  return set ? static_cast<int>(set->WeaponLists.size()) : 0;
}

}  // namespace sortie
