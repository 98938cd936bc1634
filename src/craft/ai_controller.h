#pragma once

#include <limits>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace platform {
class GameObject;
}

namespace sortie {

class FlightSystem;
class WeaponSet;

enum class AIState { Idle = 0, Patrol = 1, Attacking = 2, TurnPosition = 3 };

enum class TargetBehavior { Static = 0, Moving = 1, Flying = 2 };

/// The pilot of a computer-flown craft: keeps near a battle centre, takes targets by tag,
/// flies at them and fires, breaks away when close, and removes the craft when it strays.
/// It steers only through the flight model's target point and flags.
class AIController : public platform::Component {
 public:
  static constexpr int kEngageRoll = 81;  ///< a candidate is taken when r in [0, 100) reaches this
  static constexpr float kScanStart = 2147483648.0f;
  static constexpr float kAlignedGiveUp = 5.0f;  ///< engagement age before breaking away, after having been aligned
  static constexpr float kUnalignedGiveUp = 7.0f;
  static constexpr float kTurnTime = 7.0f;

  // [SECTION] editor-set
  std::vector<std::string> TargetTag;
  platform::Ref<platform::GameObject> Target;
  float TimeToLock = 0.0f;
  float AttackDirection = 0.5f;
  float DistanceLock = std::numeric_limits<float>::max();
  float DistanceAttack = 300.0f;
  platform::Ref<platform::Transform> CenterOfBattle;
  float FlyDistance = 1000.0f;
  AIState AIstate = AIState::Patrol;
  int WeaponSelected = 0;
  int AttackRate = 80;
  bool drekk_base = false;
  bool donotDeadtoofar = false;

  // [SECTION] run time
  platform::Vec3 BattlePosition{};
  float timestatetemp = 0.0f;
  float timetolockcount = 0.0f;
  platform::Ref<FlightSystem> flight;
  bool attacking = false;
  platform::Vec3 directionTurn{};
  TargetBehavior targetHavior = TargetBehavior::Static;
  platform::Vec3 targetpositionTemp{};
  float dot = 0.0f;

  void Start() override;
  void Update() override;

  /// Classifies how the target moved since the last frame and remembers its position.
  void TargetBehaviorCal();
  /// Fires at a point ahead and in range; true unless the point is in range but off the nose.
  bool shootTarget(platform::Vec3 position);
  /// Starts a break-away with a random sideways offset.
  void turnPosition();
  /// Drops the target and heads for the battle centre (idle).
  void gotoCenter();

 private:
  void FindCenter();
  void Patrol();
  void Engage(platform::GameObject* candidate, float distance, float& best);
  void Attack();
  void Turn();
  bool BeyondLeash() const;
  int LauncherCount() const;
  WeaponSet* Weapons() const;
};

}  // namespace sortie
