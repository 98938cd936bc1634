#pragma once

#include <string>

#include "missions/mission_state.h"
#include "piloting/jet_effects.h"
#include "platform/math.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/touch/joystick.h"

namespace platform {
class Collider;
class GameObject;
}  // namespace platform

namespace sortie {

class CameraSet;
class FlightSystem;
class GameManager;
class WeaponController;

/// Turns the player's input into commands for the player's craft: tilt or the on-screen
/// joystick, the desktop axes and keys, the controller buttons and the on-screen buttons drive
/// the flight model, the weapon set, the cameras and the exhaust. It also hands the zone
/// trigger volumes the craft flies through to the mission director.
class PlayerController : public platform::Component, public PlayerControllerState, public JetEffects {
 public:
  template <class T>
  using Ref = platform::Ref<T>;
  using Vec2 = platform::Vec2;
  using Vec3 = platform::Vec3;

  static constexpr const char* kJoystickName = "Move_Turn_Joystick";
  /// Released steering shrinks by this factor per frame and stops below kDecayFloor.
  static constexpr float kDecay = 1.5f;
  static constexpr float kDecayFloor = 0.001f;
  /// On-screen speed buttons and the keyboard and controller pass these (the flight model ignores them).
  static constexpr float kButtonSpeedDelta = 3.0f;
  static constexpr float kKeySpeedDelta = 30.0f;
  static constexpr int kTrenchDamage = 100000;
  static constexpr int kTunnelExitScore = 200;

  PlayerController();

  void Start() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider* other) override;
  void OnTriggerExit(platform::Collider* other) override;

  // [SECTION] tilt
  /// Takes the current device acceleration as the pose that steers straight.
  void calibrateAccelerometer();
  /// A raw acceleration in the calibrated frame (as a direction).
  Vec3 getAccelerometer(Vec3 v) const;

  // [SECTION] on-screen buttons (bound by the in-mission interface; they do not check Active)
  void But_Fire_P();
  void But_Fire_R();
  void But_SpeedUp_P();
  void But_SpeedUp_R();
  void But_SpeedDn_P();
  void But_SpeedDn_R();
  void But_Switch_Wep();
  void But_Switch_Cam();

  // [SECTION] the on-screen joystick's messages
  void On_JoystickMove(const platform::JoystickMove& move);
  void On_JoystickMoveEnd(const platform::JoystickMove& move);

  // [SECTION] fields
  Ref<FlightSystem> flight;
  Ref<CameraSet> View;
  Ref<GameManager> gamem;
  bool Active = true;
  bool SimpleControl = false;
  bool Acceleration = false;
  float AccelerationSensitivity = 5.0f;
  bool directVelBack = false;
  Ref<PlayerController> play;
  Ref<WeaponController> weapon;
  Ref<platform::GameObject> S_Wep_But;
  Ref<platform::GameObject> Fire_But;
  platform::TextureRef cancel;
  Vec2 dir_mobile{};
  Vec2 dir_desktop{};
  bool tilt_test = true;
  platform::Mat4 calibrationMatrix = ZeroMatrix();
  Vec3 wantedDeadZone{};
  Vec3 _InputDir{};
  float joyPostionX = 0.0f;
  float joyPostionY = 0.0f;
  float tempx = 0.0f;
  float tempy = 0.0f;

  // Tags of the zone trigger volumes, tested in this order on entry ...
  std::string VoidmoonTag = "Voidmoon";
  std::string FrimmalTag = "Frimmal";
  std::string CloudyTag = "Cloudy";
  std::string OssalyTag = "Ossaly";
  std::string TaviskTag = "Tavisk";
  std::string VoidmoonIITag = "VoidmoonII";
  std::string VMII_TunnelTag = "VMII_Tunnel";
  std::string ExitVMII_TunnelTag = "ExitVMII_Tunnel";
  // ... and in this order on exit.
  std::string ExitTag = "Exit";
  std::string TrenchTag = "TrenchArea";
  std::string ExitFrimmalTag = "ExitFrimmal";
  std::string ExitCloudyTag = "ExitCloudy";
  std::string ExitOssalyTag = "ExitOssaly";
  std::string ExitTaviskTag = "ExitTavisk";
  std::string Exit_VoidmoonIITag = "ExitVoidmoonII";

 private:
  static platform::Mat4 ZeroMatrix();
  void DesktopSteering();
  void TouchSteering();
  void Buttons();
  void Steer(Vec2 command);
  /// Releasing a stick lets its command fade; false when it had already faded out.
  static bool Decay(Vec2& dir);
  /// Direct velocity while the player steers: off in simple control, else as it stood at start.
  void SteeringVelocity();
  void ShowOnButton(const Ref<platform::GameObject>& button, const platform::TextureRef& icon);
  void MoveToZoneStart();
};

}  // namespace sortie
