#include "piloting/flight_system.h"

#include <cstdio>
#include <string>

#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "piloting/weapon_set.h"
#include "platform/log.h"
#include "platform/math/float4.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace sortie {

using platform::Quat;
using platform::Vec3;

void (*FlightSystem::linkHitPoints)(FlightSystem& flight) = nullptr;

namespace {

std::string FormatNumber(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// The autopilot treats a target this close to the craft's centre as straight ahead.
Vec3 NormalizedOrZero(Vec3 v) {
  float len = v.Magnitude();
  return len > 0.00001f ? v / len : Vec3{};
}

}  // namespace

// [SECTION] start

void FlightSystem::Start() {
  using Record = MenuStartRecord;
  DamageManage = nullptr;
  if (linkHitPoints) linkHitPoints(*this);
  WeaponControl = GetComponent<WeaponSet>();
  mainRot = transform()->rotation();
  if (auto* body = GetComponent<platform::Rigidbody>()) body->SetMass(Mess);
  speedup_flg = false;
  speeddn_flg = false;

  if (iskorvane) {
    SpeedMax = FighterSpeedMax();
    platform::log::Write("max speed=" + FormatNumber(SpeedMax));
    RotationSpeed = RotationSpeedForSensitivity(Record::control_sen);
    if (GameManagerState::intrench) {
      // The trench bonus reads the rebellion difficulty in either campaign.
      float bonus = TrenchSpeedBonus(Record::diffcult);
      Speed += bonus;
      SpeedMax += bonus;
    }
  }
  if (Change_SpeedByDiffcult) {
    float bonus = DifficultySpeedBonus(Record::IsRepublic() ? Record::diffcultw2 : Record::diffcult);
    Speed += bonus;
    SpeedMax += bonus;
  }
}

float FlightSystem::FighterSpeedMax() const {
  if (MenuStartRecord::IsRepublic()) {
    switch (MenuStartRecord::fighterW2_type) {
      case 1: return NyraSpeedMAX;
      case 2: return TARVOSKSpeedMAX;
      case 3: return REPYSpeedMAX;
      case 4: return SOLVARSpeedMAX;
      case 5: return VeskSpeedMAX;
      default: return ORVELSpeedMAX;
    }
  }
  switch (MenuStartRecord::fighter_type) {
    case 1: return DashelSpeedMAX;
    case 2: return PelorinSpeedMAX;
    case 3: return GethrinSpeedMAX;
    case 4: return ZephranSpeedMAX;
    case 5: return TolvanSpeedMAX;
    default: return KorvaneSpeedMAX;
  }
}

float FlightSystem::RotationSpeedForSensitivity(int controlSen) {
  switch (controlSen) {
    case 1: return 20.0f;
    case 2: return 25.0f;
    case 3: return 30.0f;
    case 4: return 33.0f;
    case 6: return 39.0f;
    case 7: return 42.0f;
    case 8: return 45.0f;
    case 9: return 48.0f;
    default: return 36.0f;
  }
}

float FlightSystem::TrenchSpeedBonus(int diffcult) {
  switch (diffcult) {
    case 0: return 50.0f;
    case 1: return 70.0f;
    case 2: return 90.0f;
    default: return 110.0f;
  }
}

float FlightSystem::DifficultySpeedBonus(int difficulty) {
  if (difficulty == 3) return 4.0f;
  if (difficulty == 2) return 2.0f;
  return 0.0f;
}

// [SECTION] commands

void FlightSystem::AxisControl(platform::Vec2 axis) {
  float k = RotationSpeed * 0.03f;
  roll = 0.0f;
  pitch = axis.y * k;
  yaw = axis.x * k;
  isinput = axis.y > 0.05f || axis.y < -0.05f;
}

void FlightSystem::TurnControl(float turn) { yaw += time().deltaTime * turn * SpeedYaw; }

void FlightSystem::SpeedUp(float) {
  speedup_flg = true;
  speeddn_flg = false;
}

void FlightSystem::SpeedDn(float) {
  speedup_flg = false;
  speeddn_flg = true;
}

void FlightSystem::SpeedNormal() {
  speedup_flg = false;
  speeddn_flg = false;
}

void FlightSystem::SpeedUp() { MoveSpeed = platform::Lerp(MoveSpeed, SpeedMax, 10.0f * time().deltaTime); }

// [SECTION] physics step

void FlightSystem::FixedUpdate() {
  if (!body_) body_ = GetComponent<platform::Rigidbody>();
  platform::Rigidbody* body = body_.Get();
  if (!body) return;
  const float dt = time().deltaTime;
  Quat bodyRot = body->rotation();
  float base = Speed;

  if (!AutoPilot) {
    // Commands are degrees per physics step, applied in the craft's own frame.
    mainRot = mainRot * Quat::Euler(pitch, yaw, -roll);
    if (SimpleControl) {
      Vec3 e = mainRot.EulerAngles();
      Quat level = Quat::Euler(FixedX ? 1.0f : e.x, FixedY ? 1.0f : e.y, FixedZ ? 1.0f : e.z);
      if (!isinput) mainRot = Quat::Lerp(mainRot, level, 3.0f * dt);
    }
    bodyRot = Quat::Lerp(bodyRot, mainRot, dt * RotationSpeed);
    body->MoveRotation(bodyRot);
    if (speeddn_flg) base = SpeedMin;
  } else if (FollowTarget) {
    positionTarget = Vec3::Lerp(positionTarget, PositionTarget, dt * DampingTarget);
    const platform::Transform* self = transform();
    Vec3 toTarget = positionTarget - self->position();
    // A root of unit scale takes the target into its own frame by its rotation alone: the general
    // conversion's scaling by 1 changes no bit.
    Vec3 local = !self->parent() && self->localScale() == Vec3::One() ? self->InverseTransformDirection(toTarget)
                                                                        : self->InverseTransformPoint(positionTarget);
    Vec3 n = NormalizedOrZero(local);
    if (toTarget.SqrMagnitude() > 0.0f) mainRot = Quat::LookRotation(toTarget, Vec3::Up());
    bodyRot = Quat::Lerp(bodyRot, mainRot, dt * RotationSpeed * 0.01f);
    // On top of the slow blend: nose toward a target above or below, bank toward its side.
    bodyRot = bodyRot * Quat::Euler(n.y * -2.0f, 0.0f, n.x * -10.0f);
    body->MoveRotation(bodyRot);
  }

  // Scaled as one four-lane product (the same per-component products), so the velocity goes to the
  // body's setter in registers rather than reassembled through memory, which stalled the load.
  const Vec3 heading = bodyRot * Vec3::Forward();
  const platform::Float4 scaled = platform::Float4{heading.x, heading.y, heading.z, 0.0f} * (base + MoveSpeed);
  Vec3 v{scaled[0], scaled[1], scaled[2]};
  if (DirectVelocity)
    body->SetVelocity(v);
  else
    body->SetVelocity(Vec3::Lerp(body->velocity(), v, dt * DampingVelocity));

  yaw = platform::Lerp(yaw, 0.0f, dt);
  float target = speedup_flg ? SpeedMax : (speeddn_flg ? SpeedMin : Speed);
  MoveSpeed = platform::Lerp(MoveSpeed, target, dt);
}

}  // namespace sortie
