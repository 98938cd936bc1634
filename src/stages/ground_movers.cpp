/*
 * Drives ground enemies: a tank that rolls until it nears the object tagged Base, a four-legged
 * walker, and the walker's head, which aims and fires. Each leg runs on a timer and two flags: a
 * named call sets the up flag and schedules itself again, Update lifts the leg until its angle
 * limit swaps up for down, and the lowering phase clears both flags and resets the joints. Update
 * also watches the front shins; losing both starts the tipping and the delayed DestroyAll.
 */
#include "stages/ground_movers.h"

#include "combat/weapon_controller.h"
#include "missions/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace sortie {

using platform::GameObject;
using platform::Quat;
using platform::Space;
using platform::Transform;
using platform::Vec3;

namespace {

// Returns null when nothing carries the tag; the callers then skip their distance check and keep
// moving.
Transform* FindBase(platform::World& w) {
  GameObject* base = w.FindWithTag("Base");
  return base ? base->transform() : nullptr;
}

// Snaps a finished leg to its rest pose, so the overshoot of frame-sized turns does not build up
// from step to step.
void ResetLeg(const platform::Ref<Transform>& hinge, const platform::Ref<Transform>& thigh,
              const platform::Ref<Transform>& shin) {
  if (hinge) hinge->SetLocalEulerAngles({0, 0, 0});
  if (thigh) thigh->SetLocalEulerAngles({0, 90, 0});
  if (shin) shin->SetLocalEulerAngles({0, 0, 0});
}

void Turn(const platform::Ref<Transform>& joint, Vec3 euler) {
  if (joint) joint->Rotate(euler, Space::Self);
}

// Read back in (-160, 200] so a joint bent slightly backwards reads negative.
float SignedAngle(float a) { return a > 200.0f ? a - 360.0f : a; }

}  // namespace

// [SECTION] tank

void TankMove::Start() {
  target = FindBase(*world());
  is_moveable = true;
}

void TankMove::Update() {
  Transform* t = transform();
  // Nothing here sets is_moveable again after Start, so the halt is permanent.
  if (target && Vec3::Distance(target->position(), t->position()) < kHaltDistance) is_moveable = false;
  if (is_moveable) t->Translate(Vec3::Forward() * (Move_Speed * time().deltaTime), Space::Self);
}

// [SECTION] walker: start and timed calls

QuadroxMove::QuadroxMove() {
  // These names must match the strings given to Invoke, including those StartLeg passes on.
  OnMessage("FL_START", [this] { FL_START(); });
  OnMessage("FR_START", [this] { FR_START(); });
  OnMessage("BL_START", [this] { BL_START(); });
  OnMessage("BR_START", [this] { BR_START(); });
  OnMessage("Gun1_MoveB", [this] { Gun1_MoveB(); });
  OnMessage("Gun1_MoveF", [this] { Gun1_MoveF(); });
  OnMessage("Gun1_MoveStop", [this] { Gun1_MoveStop(); });
  OnMessage("Gun2_MoveB", [this] { Gun2_MoveB(); });
  OnMessage("Gun2_MoveF", [this] { Gun2_MoveF(); });
  OnMessage("Gun2_MoveStop", [this] { Gun2_MoveStop(); });
  OnMessage("DestroyAll", [this] { DestroyAll(); });
}

void QuadroxMove::Start() {
  target = FindBase(*world());
  quadroxwalks = GetComponent<platform::AudioSource>();
  is_moveable = true;
  quadrox_isdead = false;
  star_laydown = false;
  // Walkers placed together should not march in step.
  const float t0 = static_cast<float>(random().Range(0, 3));
  // With t0 = 1 the legs start at 1, 2.5, 4 and 5.5 s, and front-left again at 7.2 s. All repeat
  // at the same period, so the gaps hold.
  Invoke("FL_START", t0);
  Invoke("BR_START", t0 + kLegGap);
  Invoke("FR_START", t0 + 2 * kLegGap);
  Invoke("BL_START", t0 + 3 * kLegGap);
  Invoke("Gun1_MoveB", 0.0f);
  Invoke("Gun2_MoveB", kLegGap);
}

// Once the walker has halted, the call returns before scheduling the next one, which ends that
// leg's chain. A step already under way is still finished by Update.
void QuadroxMove::StartLeg(const char* name, bool& up) {
  if (!is_moveable) return;
  Invoke(name, kStepPeriod);
  up = true;
}

void QuadroxMove::FL_START() { StartLeg("FL_START", fl_up); }
void QuadroxMove::FR_START() { StartLeg("FR_START", fr_up); }
void QuadroxMove::BL_START() { StartLeg("BL_START", bl_up); }
void QuadroxMove::BR_START() { StartLeg("BR_START", br_up); }

void QuadroxMove::Recoil(const Joint& gun, float dz) {
  // The shift is along world z, so the opposite call cancels it even if the walker has turned in
  // between.
  if (gun) gun->Translate({0, 0, dz}, Space::World);
}

// The three Gun1 calls form an endless loop: back, forward 0.3 s later, a pause from 0.6 s after
// that, and back again after 3.3 s, 4.2 s in all. Gun2 runs the same loop, started kLegGap later.
void QuadroxMove::Gun1_MoveB() {
  Invoke("Gun1_MoveF", 0.3f);
  Recoil(Gun1, -kGunRecoil);
}
void QuadroxMove::Gun1_MoveF() {
  Invoke("Gun1_MoveStop", 0.6f);
  Recoil(Gun1, kGunRecoil);
}
void QuadroxMove::Gun1_MoveStop() { Invoke("Gun1_MoveB", 3.3f); }
void QuadroxMove::Gun2_MoveB() {
  Invoke("Gun2_MoveF", 0.3f);
  Recoil(Gun2, -kGunRecoil);
}
void QuadroxMove::Gun2_MoveF() {
  Invoke("Gun2_MoveStop", 0.6f);
  Recoil(Gun2, kGunRecoil);
}
void QuadroxMove::Gun2_MoveStop() { Invoke("Gun2_MoveB", 3.3f); }

void QuadroxMove::DestroyAll() {
  star_laydown = false;
  is_moveable = true;
  if (!Effect.empty()) world()->Instantiate(Effect, transform()->position(), transform()->rotation());
  if (Quadrox_Obj) world()->Destroy(Quadrox_Obj.Get());
  // A wreck does not keep stomping.
  if (quadroxwalks) quadroxwalks->Stop();
  // The score is added once, because quadrox_isdead lets Update schedule DestroyAll a single time.
  if (GameManager* gm = world()->FindObjectOfType<GameManager>()) gm->AddScore(kScore, "Quadrox(Clone)");
}

// [SECTION] walker: every frame

float QuadroxMove::JointAngle(const Transform& joint) { return SignedAngle(joint.localEulerAngles().x); }

// Degrees a hinge turns this frame. At the default 15 per second a front leg needs about 2.3 s to
// reach 35 and as long to return, so it finishes before its next start at 6.2 s. A higher
// kStepPeriod or Hinge_Speed keeps that margin; lower ones shrink it.
float QuadroxMove::Step() const { return Hinge_Speed * time().deltaTime; }

void QuadroxMove::Update() {
  Transform* t = transform();
  if (!quadrox_isdead && target && Vec3::Distance(target->position(), t->position()) < kHaltDistance) {
    is_moveable = false;
    if (quadroxwalks) quadroxwalks->Stop();
  }

  // Runs once for each lifting leg, so overlapping lifts add up. By default a front lift lasts
  // about 2.3 s and the next leg starts 1.5 s after it, so for about 0.8 s the body moves at twice
  // Move_Speed.
  const auto walk = [&] {
    if (is_moveable) t->Translate(Vec3::Forward() * (Move_Speed * time().deltaTime), Space::Self);
  };
  if (fl_up) {
    walk();
    Fl_Up_Pro();
  }
  if (fl_dn) FL_Dn_Pro();
  if (bl_up) {
    walk();
    Bl_Up_Pro();
  }
  if (bl_dn) Bl_Dn_Pro();
  if (fr_up) {
    walk();
    Fr_Up_Pro();
  }
  if (fr_dn) Fr_Dn_Pro();
  if (br_up) {
    walk();
    Br_Up_Pro();
  }
  if (br_dn) Br_Dn_Pro();

  if (quadrox_isdead) {
    if (star_laydown) QD_Dn_Pro();
  } else if (!FR_Shin && !FL_Shin) {
    // Setting this flag keeps the branch from running again and queuing a second DestroyAll;
    // tipping begins on the next frame.
    quadrox_isdead = true;
    star_laydown = true;
    Invoke("DestroyAll", kDeathDelay);
  }
}

// A missing shin is noticed only while this leg's up flag is set, so the walker halts at the leg's
// next lift rather than at the moment of the loss. The shin turns against the hinge at 1.8 times
// its rate: 63 degrees for a lift of 35.
void QuadroxMove::FrontUp(const Joint& hinge, const Joint& shin, bool& up, bool& dn) {
  if (!shin) {
    is_moveable = false;
    return;
  }
  if (!hinge) return;
  if (JointAngle(*hinge) < kFrontLift) {
    const float d = Step();
    Turn(hinge, {d, 0, 0});
    Turn(shin, {0, 0, -kFrontShinRate * d});
  } else {
    up = false;
    dn = true;
  }
}

// Reverses FrontUp until the hinge is back at zero or just below. A leg that loses its hinge or
// shin on the way down stays in the pose it had.
void QuadroxMove::FrontDown(const Joint& hinge, const Joint& thigh, const Joint& shin, bool& up, bool& dn) {
  if (!shin || !hinge) return;
  if (JointAngle(*hinge) > 0.0f) {
    const float d = Step();
    Turn(hinge, {-d, 0, 0});
    Turn(shin, {0, 0, kFrontShinRate * d});
  } else {
    up = dn = false;
    ResetLeg(hinge, thigh, shin);
  }
}

// Mirror of the front lift: the hinge swings to -25, which is why angles are read signed (a raw
// 335 gives -25). Thigh and shin turn 2.8 times as far, in opposite directions. Turn skips a
// missing thigh or shin, and losing one does not halt the walker.
void QuadroxMove::BackUp(const Joint& hinge, const Joint& thigh, const Joint& shin, bool& up, bool& dn) {
  if (!hinge) return;
  if (JointAngle(*hinge) > kBackLift) {
    const float d = Step();
    Turn(hinge, {-d, 0, 0});
    Turn(thigh, {0, 0, kBackLegRate * d});
    Turn(shin, {0, 0, -kBackLegRate * d});
  } else {
    up = false;
    dn = true;
  }
}

void QuadroxMove::BackDown(const Joint& hinge, const Joint& thigh, const Joint& shin, bool& up, bool& dn) {
  if (!hinge) return;
  if (JointAngle(*hinge) < 0.0f) {
    const float d = Step();
    Turn(hinge, {d, 0, 0});
    Turn(thigh, {0, 0, -kBackLegRate * d});
    Turn(shin, {0, 0, kBackLegRate * d});
  } else {
    up = dn = false;
    ResetLeg(hinge, thigh, shin);
  }
}

void QuadroxMove::Fl_Up_Pro() { FrontUp(FL_Hinge, FL_Shin, fl_up, fl_dn); }
void QuadroxMove::FL_Dn_Pro() { FrontDown(FL_Hinge, FL_Thigh, FL_Shin, fl_up, fl_dn); }
void QuadroxMove::Fr_Up_Pro() { FrontUp(FR_Hinge, FR_Shin, fr_up, fr_dn); }
void QuadroxMove::Fr_Dn_Pro() { FrontDown(FR_Hinge, FR_Thigh, FR_Shin, fr_up, fr_dn); }
void QuadroxMove::Bl_Up_Pro() { BackUp(BL_Hinge, BL_Thigh, BL_Shin, bl_up, bl_dn); }
void QuadroxMove::Bl_Dn_Pro() { BackDown(BL_Hinge, BL_Thigh, BL_Shin, bl_up, bl_dn); }
void QuadroxMove::Br_Up_Pro() { BackUp(BR_Hinge, BR_Thigh, BR_Shin, br_up, br_dn); }
void QuadroxMove::Br_Dn_Pro() { BackDown(BR_Hinge, BR_Thigh, BR_Shin, br_up, br_dn); }

void QuadroxMove::QD_Dn_Pro() {
  if (!Quadrox_Obj) return;
  Transform* body = Quadrox_Obj->transform();
  // A raw angle of 260 reads as -100 and ends the roll. At the default speed the body turns 27
  // degrees per second, so tipping from upright takes about 3.7 s, well inside kDeathDelay.
  if (SignedAngle(body->localEulerAngles().z) > kTipAngle) {
    const float d = Step();
    body->Rotate({0, 0, -kTipRate * d}, Space::Self);
    transform()->Translate(-Vec3::Down() * (Move_Speed * time().deltaTime), Space::Self);
  }
}

// [SECTION] walker head

void QuadroxLook::Start() { weapon = GetComponent<WeaponController>(); }

void QuadroxLook::Update() {
  Transform* t = transform();
  // While a target is held, the scan below is not reached, so a closer object cannot take its
  // place.
  if (target && !target->destroyRequested()) {
    const Vec3 to = target->transform()->position() - t->position();
    // A zero vector gives no direction to look along, so the turn is skipped. Otherwise each frame
    // closes a share of the remaining angle: 0.06 of it for a 0.02 s frame.
    if (to.SqrMagnitude() > 0.0f)
      t->SetRotation(Quat::Lerp(t->rotation(), Quat::LookRotation(to), time().deltaTime * kTurnRate));
    if (weapon) weapon->LaunchWeapon(indexWeapon);
    // The hold counts from the moment of acquisition, and the next frame's scan may pick the same
    // object again.
    if (time().time > timeAIattack + kHoldTime) target = nullptr;
    return;
  }
  const Vec3 head = t->position();
  // Walked in place: every walker's head looks every frame.
  for (const std::string& tag : TargetTag) {
    world()->ForEachWithTag(tag, [&](GameObject* o) {
      // Each match overwrites the one before, so the last in walk order wins, not the nearest.
      if (!(Vec3::Distance(o->transform()->position(), head) < static_cast<float>(shootDistance))) return;
      target = o;
      indexWeapon = weapon ? random().Range(0, static_cast<int>(weapon->WeaponLists.size())) : 0;
      timeAIattack = time().time;
    });
  }
}

}  // namespace sortie
