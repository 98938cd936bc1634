#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/templates.h"

namespace platform {
class AudioSource;
class GameObject;
class Transform;
}  // namespace platform

namespace sortie {

class WeaponSet;
class WeaponController;

/// A tank: rolls straight ahead until it is within 3000 of the base, then stays put.
class TankMove : public platform::Component {
 public:
  static constexpr float kHaltDistance = 3000.0f;

  void Start() override;
  void Update() override;

  float Move_Speed = 25.0f;
  platform::Ref<platform::Transform> target;
  bool is_moveable = true;
};

/// The four-legged walker's legs and body: each leg steps every 6.2 s in the order front-left,
/// back-right, front-right, back-left; every lifting leg carries the walker forward. It halts
/// near the base or when a front shin is shot away, and tips over and dies when both are gone.
class QuadroxMove : public platform::Component {
 public:
  static constexpr float kHaltDistance = 700.0f;
  static constexpr float kStepPeriod = 6.2f;
  static constexpr float kLegGap = 1.5f;
  static constexpr float kFrontLift = 35.0f;
  static constexpr float kBackLift = -25.0f;
  static constexpr float kFrontShinRate = 1.8f;
  static constexpr float kBackLegRate = 2.8f;
  static constexpr float kTipRate = 1.8f;
  static constexpr float kTipAngle = -100.0f;
  static constexpr float kGunRecoil = 8.0f;
  static constexpr float kDeathDelay = 8.0f;
  static constexpr int kScore = 250;

  QuadroxMove();
  void Start() override;
  void Update() override;

  // [SECTION] timed calls
  void FL_START();
  void FR_START();
  void BL_START();
  void BR_START();
  void Gun1_MoveB();
  void Gun1_MoveF();
  void Gun1_MoveStop();
  void Gun2_MoveB();
  void Gun2_MoveF();
  void Gun2_MoveStop();
  void DestroyAll();

  // [SECTION] per-frame phases
  void Fl_Up_Pro();
  void FL_Dn_Pro();
  void Fr_Up_Pro();
  void Fr_Dn_Pro();
  void Bl_Up_Pro();
  void Bl_Dn_Pro();
  void Br_Up_Pro();
  void Br_Dn_Pro();
  void QD_Dn_Pro();

  /// A joint's local Euler x angle in (-160, 200].
  static float JointAngle(const platform::Transform& joint);

  // [SECTION] editor-set
  platform::Ref<platform::GameObject> Quadrox_Obj;
  platform::TemplateRef Effect;
  platform::Ref<platform::Transform> FL_Hinge, FR_Hinge, BL_Hinge, BR_Hinge;
  platform::Ref<platform::Transform> FL_Thigh, BL_Thigh, FR_Thigh, BR_Thigh;
  platform::Ref<platform::Transform> FL_Shin, BL_Shin, FR_Shin, BR_Shin;
  platform::Ref<platform::Transform> Gun1, Gun2;
  float Hinge_Speed = 15.0f;
  float Move_Speed = 25.0f;

  // [SECTION] run time
  platform::Ref<platform::AudioSource> quadroxwalks;
  bool fl_up = false, fr_up = false, bl_up = false, br_up = false;
  bool fl_dn = false, fr_dn = false, bl_dn = false, br_dn = false;
  platform::Ref<platform::Transform> target;
  bool is_moveable = true;
  bool quadrox_isdead = false;
  bool star_laydown = false;

 private:
  using Joint = platform::Ref<platform::Transform>;
  void StartLeg(const char* name, bool& up);
  void FrontUp(const Joint& hinge, const Joint& shin, bool& up, bool& dn);
  void FrontDown(const Joint& hinge, const Joint& thigh, const Joint& shin, bool& up, bool& dn);
  void BackUp(const Joint& hinge, const Joint& thigh, const Joint& shin, bool& up, bool& dn);
  void BackDown(const Joint& hinge, const Joint& thigh, const Joint& shin, bool& up, bool& dn);
  void Recoil(const Joint& gun, float dz);
  float Step() const;
};

/// The walker's head: takes the last object in range with one of its tags, swings toward it and
/// fires every frame, and lets go of it 3 s later.
class QuadroxLook : public platform::Component {
 public:
  static constexpr float kTurnRate = 3.0f;
  static constexpr float kHoldTime = 3.0f;

  void Start() override;
  void Update() override;

  std::vector<std::string> TargetTag{"User"};
  int shootDistance = 300;
  int indexWeapon = 0;
  platform::Ref<platform::GameObject> target;
  platform::Ref<WeaponController> weapon;
  float timeAIattack = 0.0f;
};

}  // namespace sortie
