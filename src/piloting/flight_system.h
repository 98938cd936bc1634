#pragma once

#include "platform/math.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace sortie {

class DamageManager;  // hit points live in the combat library
class WeaponSet;

/// Flies a craft by setting its rigid body's rotation and velocity every physics step:
/// manual mode takes pitch and yaw commands from the player controls, autopilot mode turns
/// toward `PositionTarget` with a small automatic bank.
class FlightSystem : public platform::Component {
 public:
  // [SECTION] read every physics step by each craft of a battle; first, and from a line's start, so
  // they share two lines rather than straddle three
  // editor-set
  alignas(64) float Speed = 50.0f;
  float SpeedMax = 60.0f;
  float SpeedMin = 1.0f;
  float RotationSpeed = 50.0f;
  float DampingTarget = 10.0f;
  float MoveSpeed = 10.0f;
  float DampingVelocity = 5.0f;
  bool AutoPilot = false;
  bool SimpleControl = false;
  bool FollowTarget = false;
  bool DirectVelocity = true;
  bool FixedX = false;
  bool FixedY = false;
  bool FixedZ = false;
  platform::Vec3 PositionTarget{};
  // run time
  bool speedup_flg = false;         ///< speed-up held
  bool speeddn_flg = false;         ///< slow-down held
  bool isinput = false;             ///< the last pitch command was above 0.05 in magnitude
  platform::Vec3 positionTarget{};  ///< smoothed PositionTarget
  platform::Quat mainRot{};         ///< wanted attitude; the body follows it
  float roll = 0.0f;                ///< always 0
  float pitch = 0.0f;               ///< degrees per physics step; positive lowers the nose
  float yaw = 0.0f;                 ///< degrees per physics step; positive turns right

 private:
  platform::Ref<platform::Rigidbody> body_;

 public:
  // [SECTION] editor-set
  bool Change_SpeedByDiffcult = false;
  float KorvaneSpeedMAX = 100.0f;
  float DashelSpeedMAX = 90.0f;
  float PelorinSpeedMAX = 110.0f;
  float GethrinSpeedMAX = 85.0f;
  float ZephranSpeedMAX = 110.0f;
  float TolvanSpeedMAX = 110.0f;
  float ORVELSpeedMAX = 80.0f;
  float NyraSpeedMAX = 90.0f;
  float TARVOSKSpeedMAX = 85.0f;
  float REPYSpeedMAX = 80.0f;
  float SOLVARSpeedMAX = 95.0f;
  float VeskSpeedMAX = 82.0f;
  float SpeedYaw = 1.0f;
  float Mess = 30.0f;
  bool iskorvane = false;  ///< set on the player's craft template

  // [SECTION] run time
  platform::Ref<DamageManager> DamageManage;
  platform::Ref<WeaponSet> WeaponControl;

  void Start() override;
  void FixedUpdate() override;

  // [SECTION] commands
  /// Pitch and yaw commands (degrees per physics step) from a stick deflection of -1..1 per axis.
  void AxisControl(platform::Vec2 axis);
  /// Adds frame time x turn x SpeedYaw to the yaw command.
  void TurnControl(float turn);
  /// Holds speed-up (the argument is not used).
  void SpeedUp(float delta);
  /// Holds slow-down (the argument is not used).
  void SpeedDn(float delta);
  /// Releases speed-up and slow-down.
  void SpeedNormal();
  /// The AI pilot's boost: extra speed glides toward SpeedMax at ten times the normal rate.
  void SpeedUp();

  // [SECTION] tables
  /// Top speed of the player's chosen fighter (record fields), by campaign and type.
  float FighterSpeedMax() const;
  /// Turn-rate factor for a hangar sensitivity step.
  static float RotationSpeedForSensitivity(int controlSen);
  /// Speed bonus of a trench mission for a rebellion difficulty.
  static float TrenchSpeedBonus(int diffcult);
  /// Speed bonus of `Change_SpeedByDiffcult` for a difficulty.
  static float DifficultySpeedBonus(int difficulty);

  /// Fills DamageManage at start. The combat library installs it, since hit points live there.
  static void (*linkHitPoints)(FlightSystem& flight);
};

}  // namespace sortie
