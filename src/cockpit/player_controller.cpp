/*
 * Turns keys, gamepad, touch stick and tilt into commands for the craft's FlightSystem, and moves
 * the craft when it enters or leaves tagged zone volumes. Start looks up the objects it works with
 * and reads the stored control choices; Update then runs desktop steering, touch or tilt steering,
 * and buttons, in that order. On-screen controls arrive as messages that either act at once or
 * leave state, such as but_onfire and the stick position, for Update to read. Released keys and
 * stick fade out through Decay.
 */
#include "cockpit/player_controller.h"

#include <cmath>
#include <string>

#include "combat/damage_manager.h"
#include "combat/weapon_controller.h"
#include "missions/game_manager.h"
#include "missions/menu_start_record.h"
#include "piloting/camera_set.h"
#include "piloting/flight_system.h"
#include "piloting/player_manager.h"
#include "piloting/weapon_set.h"
#include "platform/gui/ui_elements.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace sortie {

using platform::Key;
using platform::MessageArg;
using R = MenuStartRecord;

PlayerController::PlayerController() {
  // The handlers are found by these names, so a rename must be matched by whoever sends the
  // message. A _P handler starts an action and its _R partner ends it.
  OnMessage("On_JoystickMove", [this](const MessageArg& a) { On_JoystickMove(platform::Joystick::Read(a)); });
  OnMessage("On_JoystickMoveEnd", [this](const MessageArg& a) { On_JoystickMoveEnd(platform::Joystick::Read(a)); });
  OnMessage("But_Fire_P", [this] { But_Fire_P(); });
  OnMessage("But_Fire_R", [this] { But_Fire_R(); });
  OnMessage("But_SpeedUp_P", [this] { But_SpeedUp_P(); });
  OnMessage("But_SpeedUp_R", [this] { But_SpeedUp_R(); });
  OnMessage("But_SpeedDn_P", [this] { But_SpeedDn_P(); });
  OnMessage("But_SpeedDn_R", [this] { But_SpeedDn_R(); });
  OnMessage("But_Switch_Wep", [this] { But_Switch_Wep(); });
  OnMessage("But_Switch_Cam", [this] { But_Switch_Cam(); });
}

platform::Mat4 PlayerController::ZeroMatrix() {
  platform::Mat4 m;
  for (float& v : m.m) v = 0.0f;
  return m;
}

// [SECTION] start

void PlayerController::Start() {
  but_onfire = false;

  play = world()->FindObjectOfType<PlayerController>();
  weapon = play ? play->GetComponent<WeaponController>() : nullptr;
  gamem = world()->FindObjectOfType<GameManager>();
  flight = GetComponent<FlightSystem>();
  View = world()->FindObjectOfType<CameraSet>();
  platform::log::Write(weapon ? "weapon is good" : "weapon = null");

  if (tilt_test) calibrateAccelerometer();
  if (FlightSystem* f = flight.Get()) {
    // Saved before any steering, because SteeringVelocity overwrites DirectVelocity; a later copy
    // could pick up the false that simple control puts there.
    directVelBack = f->DirectVelocity;
    f->SimpleControl = SimpleControl;
  }

  const platform::Vec2 screen = world()->screenSize();
  platform::log::Write("Screen Width=" + std::to_string(static_cast<int>(screen.x)));
  platform::log::Write("Screen Height=" + std::to_string(static_cast<int>(screen.y)));

  // A stored value outside 1..9 falls back to 5, so 0 gives 5 and 9 stays 9.
  AccelerationSensitivity = R::control_sen >= 1 && R::control_sen <= 9 ? static_cast<float>(R::control_sen) : 5.0f;
  // Throughout this class level 2 goes with SpeedUp, 1 with SpeedNormal and 0 with SpeedDn; keep
  // each pair together.
  JetEffectControl(1);
  if (GameManagerState::weapon_lock) ShowOnButton(S_Wep_But, cancel);
  // A stored 1 selects the on-screen stick; any other value selects tilt.
  Acceleration = R::isctype1 != 1;

  if (CameraSet* view = View.Get()) {
    // The cockpit cameras must be in the list before the default camera is chosen.
    if (auto* marker = GetComponent<PlayerManager>()) marker->AddCockpitCameras();
    view->SwitchDefaultCameras();
  }
}

// [SECTION] tilt

void PlayerController::calibrateAccelerometer() {
  const Vec3 a = input().acceleration();
  wantedDeadZone = a;
  // The rotation carries (0, 0, -1) onto the present reading, and its inverse brings that reading
  // back. If the device is held at (0, -0.6, -0.8) now, the same pose later reads (0, 0, -1),
  // which means no steering in x or y.
  const platform::Quat q = platform::Quat::FromToRotation({0.0f, 0.0f, -1.0f}, a);
  calibrationMatrix = platform::Mat4::TRS({}, q, Vec3::One()).Inverse();
}

PlayerController::Vec3 PlayerController::getAccelerometer(Vec3 v) const { return calibrationMatrix.MultiplyVector(v); }

// [SECTION] per frame

void PlayerController::Update() {
  // The steering helpers and Buttons use flight without testing it and rely on this check. Message
  // handlers can run without passing here, so they test it themselves.
  if (!flight || !Active) return;
  DesktopSteering();
  TouchSteering();
  Buttons();
}

void PlayerController::Steer(Vec2 command) {
  flight->AxisControl(command);
  flight->TurnControl(command.x);
}

// Called while a stick or key is deflected, but not during the fade or for tilt.
void PlayerController::SteeringVelocity() { flight->DirectVelocity = SimpleControl ? false : directVelBack; }

// Shrinks a released command by one step per call and returns false once there is nothing left. On
// the call that reaches zero it still returns true, so the caller sends one last exact zero to the
// flight system.
bool PlayerController::Decay(Vec2& dir) {
  if (dir.x == 0.0f && dir.y == 0.0f) return false;
  for (float* c : {&dir.x, &dir.y}) {
    if (*c == 0.0f) continue;
    *c /= kDecay;
    // Division alone would leave a tiny remainder for many frames; the floor ends the fade. Each
    // axis is cut off separately.
    if (std::fabs(*c) < kDecayFloor) *c = 0.0f;
  }
  return true;
}

void PlayerController::DesktopSteering() {
  const platform::Input& in = input();
  tempx = in.GetAxis("Horizontal");
  tempy = in.GetAxis("Vertical");
  if (tempx != 0.0f || tempy != 0.0f) {
    dir_desktop = {tempx, tempy};
    if (R::isYReverse == 0) dir_desktop.y = -dir_desktop.y;
    // X follows the joystick's and tilt's toggle (reversed on 1), so the right key turns right
    // on a fresh install; Y keeps the desktop rule (nose down on the up key unless reversed).
    if (R::isXReverse == 1) dir_desktop.x = -dir_desktop.x;
    flight->AxisControl(dir_desktop);
    SteeringVelocity();
    flight->TurnControl(dir_desktop.x);
  } else if (Decay(dir_desktop)) {
    // No key is held, so the last command, already reversed as the toggles ask, keeps steering
    // while it fades.
    Steer(dir_desktop);
  }

  if (in.GetKeyDown(Key::C) && View) View->SwitchCameras();
  // Speed changes act on the press and release edges only. If Z is released while X is still held,
  // speed returns to normal and stays there until X is pressed again.
  if (in.GetKeyDown(Key::Z)) {
    flight->SpeedUp(kKeySpeedDelta);
    JetEffectControl(2);
  }
  if (in.GetKeyUp(Key::Z)) {
    flight->SpeedNormal();
    JetEffectControl(1);
  }
  if (in.GetKeyDown(Key::X)) {
    flight->SpeedDn(kKeySpeedDelta);
    JetEffectControl(0);
  }
  if (in.GetKeyUp(Key::X)) {
    flight->SpeedNormal();
    JetEffectControl(1);
  }
}

void PlayerController::TouchSteering() {
  // Copied each frame, so a change of SimpleControl in flight reaches the flight system.
  flight->SimpleControl = SimpleControl;
  if (Acceleration) {
    Vec3 r = input().acceleration();
    if (tilt_test) r = getAccelerometer(r);
    _InputDir = r;
    // The product is not clamped here: a reading of 0.3 at sensitivity 5 gives 1.5, or -1.5 when X
    // is reversed.
    float x = r.x * AccelerationSensitivity;
    float y = r.y * AccelerationSensitivity;
    if (R::isXReverse == 1) x = -x;
    // Tilt passes Y through on toggle 0 and negates it on 1, while the stick below does the
    // opposite.
    if (R::isYReverse == 1) y = -y;
    Steer({x, y});
    // With tilt on, the on-screen stick is not read at all, and tilt commands follow the desktop
    // ones in every frame.
    return;
  }
  if (joyPostionX != 0.0f || joyPostionY != 0.0f) {
    // With both toggles at 0, a stick at (0.5, 0.2) becomes the command (0.5, -0.2).
    dir_mobile.x = R::isXReverse == 1 ? -joyPostionX : joyPostionX;
    dir_mobile.y = R::isYReverse != 0 ? joyPostionY : -joyPostionY;
    SteeringVelocity();
  } else if (!Decay(dir_mobile)) {
    // The stick is centred and its fade is over, so nothing is sent and this frame's desktop
    // command is not overridden.
    return;
  }
  Steer(dir_mobile);
}

void PlayerController::Buttons() {
  const platform::Input& in = input();
  // WeaponControl may be absent, so it is tested on each shot. Holding several fire inputs at once
  // calls LaunchWeapon once for each of them in the same frame.
  auto fire = [this] {
    if (flight->WeaponControl) flight->WeaponControl->LaunchWeapon();
  };
  if (but_onfire) fire();
  // A held button pulls the trigger every frame; the launcher's rate decides what leaves.
  if (in.GetButton("XBox_A")) fire();
  // Desktop: Space fires and Tab switches the weapon, like the controller's A and B.
  if (in.GetButton("Fire")) fire();
  // Both inputs go through the on-screen button's handler, so the weapon lock and the icon update
  // apply to them as well.
  if (in.GetButtonDown("XBox_B")) But_Switch_Wep();
  if (in.GetButtonDown("SwitchWeapon")) But_Switch_Wep();
  if (in.GetButtonDown("XBox_X") && View) View->SwitchCameras();
  if (in.GetButtonDown("XBox_LB")) {
    flight->SpeedUp(kKeySpeedDelta);
    JetEffectControl(2);
  }
  if (in.GetButtonUp("XBox_LB")) {
    JetEffectControl(1);
    flight->SpeedNormal();
  }
  if (in.GetButtonDown("XBox_RB")) {
    flight->SpeedDn(kKeySpeedDelta);
    JetEffectControl(0);
  }
  if (in.GetButtonUp("XBox_RB")) {
    flight->SpeedNormal();
    JetEffectControl(1);
  }
  if (in.GetButtonDown("JoyBT")) platform::log::Write("JoyBT");
  if (in.GetButtonDown("Cancel")) platform::log::Write("Cancel donwn");
}

// [SECTION] on-screen buttons

void PlayerController::But_Fire_P() { but_onfire = true; }
void PlayerController::But_Fire_R() { but_onfire = false; }

void PlayerController::But_SpeedUp_P() {
  if (flight) flight->SpeedUp(kButtonSpeedDelta);
  JetEffectControl(2);
}

void PlayerController::But_SpeedUp_R() {
  if (flight) flight->SpeedNormal();
  JetEffectControl(1);
}

void PlayerController::But_SpeedDn_P() {
  if (flight) flight->SpeedDn(kButtonSpeedDelta);
  JetEffectControl(0);
}

void PlayerController::But_SpeedDn_R() {
  if (flight) flight->SpeedNormal();
  JetEffectControl(1);
}

void PlayerController::But_Switch_Wep() {
  // A locked weapon keeps the cancel icon that Start put on the switch button, since the return
  // comes before the icons are touched.
  if (GameManagerState::weapon_lock) return;
  if (flight && flight->WeaponControl) flight->WeaponControl->SwitchWeapon();
  if (!weapon) return;
  // Read after the switch so the buttons show the weapon now selected; without an icon they keep
  // the old picture.
  if (platform::TextureRef icon = weapon->CurrentIcon()) {
    ShowOnButton(Fire_But, icon);
    ShowOnButton(S_Wep_But, icon);
  }
}

void PlayerController::But_Switch_Cam() {
  if (View) View->SwitchCameras();
}

void PlayerController::ShowOnButton(const Ref<platform::GameObject>& button, const platform::TextureRef& icon) {
  if (!button) return;
  // Hidden buttons too: the interface may show them later in the mission.
  for (platform::UiImage* image : button->GetComponentsInChildren<platform::UiImage>(true)) image->texture = icon;
  for (platform::UiButton* b : button->GetComponentsInChildren<platform::UiButton>(true)) b->texture = icon;
}

// [SECTION] joystick

void PlayerController::On_JoystickMove(const platform::JoystickMove& move) {
  // Events of other joysticks arrive under the same message name and are dropped. The position is
  // only stored here; TouchSteering turns it into a command.
  if (move.joystickName != kJoystickName) return;
  joyPostionX = move.axis.x;
  joyPostionY = move.axis.y;
}

void PlayerController::On_JoystickMoveEnd(const platform::JoystickMove& move) {
  if (move.joystickName != kJoystickName) return;
  // Zero here does not centre the craft at once: dir_mobile keeps its last value and TouchSteering
  // lets it decay.
  joyPostionX = 0.0f;
  joyPostionY = 0.0f;
}

// [SECTION] zone volumes

void PlayerController::MoveToZoneStart() {
  if (auto* body = GetComponent<platform::Rigidbody>()) body->MovePosition(GameManager::kZoneStartPosition);
  else transform()->SetPosition(GameManager::kZoneStartPosition);
}

void PlayerController::OnTriggerEnter(platform::Collider* other) {
  // The screenshot framing in window_command.cpp also calls this method directly, so it must not
  // depend on being inside a physics step.
  if (!other || !other->gameObject()) return;
  const std::string& tag = other->gameObject()->tag();
  GameManager* gm = gamem.Get();
  // The manager's zone change runs first, then the craft is put at the start position; without a
  // manager the craft is still moved.
  auto zone = [&](void (GameManager::*op)()) {
    if (gm) (gm->*op)();
    MoveToZoneStart();
  };
  // At most one branch runs per volume. The tunnel exit is the odd one out: it adds score and
  // leaves the craft where it is.
  if (tag == VoidmoonTag) zone(&GameManager::Into_Voidmoon);
  else if (tag == FrimmalTag) zone(&GameManager::Into_Frimmal);
  else if (tag == CloudyTag) zone(&GameManager::Into_Cloudy);
  else if (tag == OssalyTag) zone(&GameManager::Into_Ossaly);
  else if (tag == TaviskTag) zone(&GameManager::Into_Tavisk);
  else if (tag == VoidmoonIITag) zone(&GameManager::Into_VoidmoonII);
  else if (tag == VMII_TunnelTag) zone(&GameManager::Into_VMII_Tunnel);
  else if (tag == ExitVMII_TunnelTag && gm) gm->AddScore(kTunnelExitScore, "Exit");
}

void PlayerController::OnTriggerExit(platform::Collider* other) {
  if (!other || !other->gameObject()) return;
  platform::GameObject* volume = other->gameObject();
  const std::string& tag = volume->tag();
  GameManager* gm = gamem.Get();
  auto zone = [&](void (GameManager::*op)()) {
    if (gm) (gm->*op)();
    MoveToZoneStart();
  };
  // These tags mark volumes whose far side matters: the zone is left when the craft flies out of
  // the volume, not when it touches it.
  if (tag == ExitTag) {
    zone(&GameManager::Out_Voidmoon);
  } else if (tag == TrenchTag) {
    // Leaving the trench volume costs damage, with the volume passed along to ApplyDamage; the
    // craft is not moved and the manager is not told.
    if (auto* hp = GetComponent<DamageManager>()) hp->ApplyDamage(kTrenchDamage, volume);
  } else if (tag == ExitFrimmalTag) {
    zone(&GameManager::Out_Frimmal);
  } else if (tag == ExitCloudyTag) {
    zone(&GameManager::Out_Cloudy);
  } else if (tag == ExitOssalyTag) {
    zone(&GameManager::Out_Ossaly);
  } else if (tag == ExitTaviskTag) {
    zone(&GameManager::Out_Tavisk);
    platform::log::Write("ExitTaviskTag");
  } else if (tag == Exit_VoidmoonIITag) {
    zone(&GameManager::Out_VoidmoonII);
  }
}

}  // namespace sortie
