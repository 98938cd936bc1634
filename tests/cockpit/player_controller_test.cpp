/*
 * Builds a player's craft in a headless world and checks how its controls turn joystick, desktop
 * and tilt input, buttons and trigger volumes into changes on neighbouring parts. The fixture
 * resets the static settings, Build() assembles the craft and its scene from Options, and a frame
 * then runs the start steps. Tests feed input through the world or call the controller's handlers,
 * run frames, and read the flight model, the counting weapon set, the recorded camera calls or the
 * log. Settings and authored fields go in before the first frame, since that is when the start
 * steps read them.
 */
#include "cockpit/player_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/damage_manager.h"
#include "combat/weapon_controller.h"
#include "combat/weapon_launcher.h"
#include "missions/game_manager.h"
#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "piloting/camera_set.h"
#include "piloting/flight_system.h"
#include "piloting/player_manager.h"
#include "platform/gui/ui_elements.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/particle_emitter.h"
#include "platform/scene/templates.h"
#include "platform/touch/joystick.h"
#include "support/world_fixture.h"

using namespace platform;
using sortie::GameManager;
using sortie::GameManagerState;
using sortie::PlayerController;
using R = sortie::MenuStartRecord;

namespace {

// Must match the step by which Frames() advances the world: Command() divides by a term that
// contains it, so another step would skew each yaw expectation.
constexpr float kDt = 1.0f / 60.0f;

/// Counts trigger pulls; switching and icons stay the real weapon set's.
class CountingWeapons : public sortie::WeaponController {
 public:
  using WeaponController::LaunchWeapon;
  // Launches nothing, so a test can read the number of pulls without projectiles entering the
  // world. The using-declaration above keeps the base class overloads visible, which this override
  // would otherwise hide.
  void LaunchWeapon() override { ++fired; }
  int fired = 0;
};

/// Records what the controls and the marker ask of the camera set.
class FakeCameraSet : public sortie::CameraSet {
 public:
  // All three operations append to one list, so a test can check their order as well as their
  // number. A null camera is recorded as "add null" instead of being dereferenced.
  void AddCamera(GameObject* cam) override { calls.push_back("add " + (cam ? cam->name() : std::string("null"))); }
  void SwitchCameras() override { calls.push_back("switch"); }
  void SwitchDefaultCameras() override { calls.push_back("default"); }
  // Counts exact matches only: each comparison adds 0 or 1, so "add cockpit0" does not count
  // towards "add".
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }
  std::vector<std::string> calls;
};

// Surfaces that the director's zone operations create by template name. The list is a
// function-local static, so the returned reference stays valid for the whole run.
const std::vector<std::string>& ZoneTemplates() {
  static const std::vector<std::string> names = {"VoidmoonSurface", "FrimmalSurface",    "TaviskSurface", "CloudySurface",
                                                 "OssalySurface",   "VoidmoonIISurface", "VMII_Shaft"};
  return names;
}

// Each call makes a new texture object, so Shows() can tell two icons apart by reference although
// they have the same size.
std::shared_ptr<Texture> Icon(const char* name) { return std::make_shared<Texture>(name, 4, 4); }

// What Build() puts into the scene. Tests set fields with designated initializers, which C++
// accepts only in declaration order, so reordering the fields breaks those calls.
struct Options {
  bool weapons = true;
  bool cameraSet = true;
  bool director = true;
  // Off by default, so a craft that leaves the trench area survives unless a test asks for hit
  // points.
  bool hitPoints = false;
  bool tiltTest = true;
  bool simpleControl = false;
  // Value the flight model holds before the first frame; the controls save it in directVelBack and
  // bring it back while steering.
  bool directVelocity = true;
  int cockpitCameras = 1;
};

// The settings are static and outlive a test, so they are reset both before and after each one. A
// value left by another test would otherwise change signs, sensitivity or the control type.
class Controls : public testing_support::WorldTest {
 protected:
  // The reset comes first, because the assignments after it pin the values the expectations rely
  // on: sensitivity 5, no reversal and control type 1, which means no tilt.
  Controls() {
    ResetStatics();
    R::game_lv = 0;  // nothing but the director itself
    R::control_sen = 5;
    R::isXReverse = 0;
    R::isYReverse = 0;
    R::isctype1 = 1;
    // Gives each surface a bare object as its template, enough to check which one an operation
    // made. The lambda copies the name, so it does not depend on the loop variable.
    for (const std::string& n : ZoneTemplates())
      templates::Register(n, [n](World& w) { return w.CreateGameObject(n); });
    iconA = Icon("iconA");
    iconB = Icon("iconB");
    cancelIcon = Icon("cancel");
  }
  ~Controls() override { ResetStatics(); }

  // Two of the classes restore themselves; the remaining flags have to be cleared one by one, so a
  // new static that a test changes needs a line here.
  static void ResetStatics() {
    R::ResetToInitial();
    GameManagerState::ResetToInitial();
    sortie::PlayerControllerState::but_onfire = false;
    sortie::GameUIState::victory = false;
    sortie::GameUIState::modestatic = 0;
  }


  /// The player's craft with its flight model, weapon set (two launchers with icons, a third
  /// without), controls, marker, indicator cameras and exhaust, plus the camera set, the
  /// director and the two weapon buttons.
  void Build(const Options& o = {}) {
    // Lets a test loop over cases by calling Build() repeatedly. Without a new world the previous
    // craft, director and cameras would still take part in the next case.
    if (craft) Fresh();
    World::BuildScope scope(*world);
    craft = Make("Korvane");
    flight = craft->AddComponent<sortie::FlightSystem>();
    flight->iskorvane = true;
    flight->DirectVelocity = o.directVelocity;
    if (o.weapons) {
      weapons = craft->AddComponent<CountingWeapons>();
      // The null entry is deliberate: the weapon switch test steps onto this third launcher to see
      // that the button icons stay as they were.
      const TextureRef icons[] = {iconA, iconB, nullptr};
      for (const TextureRef& icon : icons) {
        GameObject* l = world->CreateGameObject("launcher", craft->transform());
        l->AddComponent<sortie::WeaponLauncher>()->Icon = icon;
      }
    }
    if (o.hitPoints) hp = craft->AddComponent<sortie::DamageManager>();
    pc = craft->AddComponent<PlayerController>();
    pc->tilt_test = o.tiltTest;
    // Has to be set before the first frame, in which the controls copy it to the flight model.
    pc->SimpleControl = o.simpleControl;
    marker = craft->AddComponent<sortie::PlayerManager>();
    auto* indicator = craft->AddComponent<sortie::CockpitCameras>();
    for (int i = 0; i < o.cockpitCameras; ++i) {
      // The number in the name is what the recorded camera calls show, so "add cockpit2"
      // identifies the third camera.
      GameObject* cam = world->CreateGameObject("cockpit" + std::to_string(i), craft->transform());
      indicator->CockpitCamera.emplace_back(cam->AddComponent<Camera>());
    }
    // The order fixes which index goes to which field below: left, right, then the LU and RU
    // emitters.
    for (const char* jet : {"L", "R", "LU", "RU"}) {
      auto* e = world->CreateGameObject(std::string("jet") + jet, craft->transform())->AddComponent<ParticleEmitter>();
      jets.push_back(e);
    }
    pc->JetEffectL = jets[0];
    pc->JetEffectR = jets[1];
    pc->JetEffectLU = jets[2];
    pc->JetEffectRU = jets[3];

    if (o.cameraSet) cameras = Make("ChaseCamera")->AddComponent<FakeCameraSet>();
    if (o.director) director = Make("GameManager")->AddComponent<GameManager>();

    fireButton = MakeButton("Fire_But");
    switchButton = MakeButton("S_Wep_But");
    pc->Fire_But = fireButton;
    pc->S_Wep_But = switchButton;
    pc->cancel = cancelIcon;
  }

  /// A new world, so a second build in one test starts from nothing.
  void Fresh() {
    // The host is built on a reference to the world, so it is dropped before the old world is
    // replaced and made again on the new one.
    host.reset();
    world = std::make_unique<World>(1);
    host = std::make_unique<HeadlessHost>(*world);
    World::SetCurrent(world.get());
    // Build() appends to this list; without the clear, jets[0] would still point to an emitter of
    // the destroyed world.
    jets.clear();
  }

  Input& input() { return world->input; }

  /// A button with an icon image under it.
  GameObject* MakeButton(const std::string& name) {
    GameObject* b = Make(name);
    b->AddComponent<UiButton>();
    // The image sits on a child, so a controller that changed only the button's own texture would
    // fail Shows().
    world->CreateGameObject(name + "_icon", b->transform())->AddComponent<UiImage>();
    return b;
  }

  /// Every image of a button shows this texture.
  static ::testing::AssertionResult Shows(GameObject* button, const TextureRef& t) {
    // An object without images and buttons would pass both loops, so the check relies on
    // MakeButton() having added one of each.
    for (UiImage* i : button->GetComponentsInChildren<UiImage>(true))
      if (i->texture != t) return ::testing::AssertionFailure() << "an image shows another texture";
    for (UiButton* b : button->GetComponentsInChildren<UiButton>(true))
      if (b->texture != t) return ::testing::AssertionFailure() << "the button shows another texture";
    return ::testing::AssertionSuccess();
  }

  /// The (yaw, pitch) command of this frame: AxisControl sets both, TurnControl adds to yaw.
  Vec2 Command() const {
    // Undoes the scaling to recover the steering input. An input x arrives as x * k from
    // AxisControl plus x * kDt * SpeedYaw from TurnControl, so dividing yaw by the sum of both
    // factors gives x again; pitch carries only the factor k.
    const float k = flight->RotationSpeed * 0.03f;
    return {flight->yaw / (k + kDt * flight->SpeedYaw), flight->pitch / k};
  }

  // Calls the handler directly with the joystick name the controls listen for. The value is
  // stored, so it keeps steering in later frames until JoyEnd().
  void Joy(float x, float y) { pc->On_JoystickMove({PlayerController::kJoystickName, {x, y}}); }
  void JoyEnd() { pc->On_JoystickMoveEnd({PlayerController::kJoystickName, {}}); }

  // The controls recognise a volume by its tag; the object name only helps when reading a failure.
  // Tests pass its collider to the trigger handlers themselves, so no physics contact is needed.
  GameObject* Volume(const std::string& tag) {
    GameObject* v = Make("volume " + tag);
    v->SetTag(tag);
    v->AddComponent<BoxCollider>()->isTrigger = true;
    return v;
  }

  // Plain pointers to objects the world owns. They are valid only for the current build, because
  // Fresh() destroys that world.
  GameObject* craft = nullptr;
  sortie::FlightSystem* flight = nullptr;
  CountingWeapons* weapons = nullptr;
  sortie::DamageManager* hp = nullptr;
  PlayerController* pc = nullptr;
  sortie::PlayerManager* marker = nullptr;
  FakeCameraSet* cameras = nullptr;
  GameManager* director = nullptr;
  GameObject* fireButton = nullptr;
  GameObject* switchButton = nullptr;
  std::vector<ParticleEmitter*> jets;
  TextureRef iconA, iconB, cancelIcon;
};

// [SECTION] start

TEST_F(Controls, StartFindsItsPartsLogsAndSetsUp) {
  Build();
  // The start step runs within this frame; the lookups, log lines and camera calls checked below
  // are its results.
  Frames(1);
  EXPECT_EQ(pc->flight.Get(), flight);
  EXPECT_EQ(pc->weapon.Get(), weapons);
  EXPECT_EQ(pc->gamem.Get(), director);
  EXPECT_EQ(pc->play.Get(), pc);
  EXPECT_TRUE(logs.Has("weapon is good"));
  EXPECT_TRUE(logs.Has("Screen Width=1024"));
  EXPECT_TRUE(logs.Has("Screen Height=600"));
  EXPECT_FALSE(pc->Acceleration);
  // Engines at normal thrust: Korvane's normal flame.
  for (ParticleEmitter* e : jets) EXPECT_FLOAT_EQ(e->startSize, 1.0f);
  // The cockpit camera is in the list before the default camera is chosen, and only once.
  ASSERT_EQ(cameras->calls.size(), 2u);
  EXPECT_EQ(cameras->calls[0], "add cockpit0");
  EXPECT_EQ(cameras->calls[1], "default");
  EXPECT_EQ(logs.Count("CockpitCamera length=1"), 1);
}

// Each optional neighbour is absent here. The second frame covers the per-frame work after the
// start step, and the two button handlers must return without a weapon set or camera set to call.
TEST_F(Controls, StartWithoutWeaponsOrCamerasStillRuns) {
  R::isctype1 = 2;
  Build({.weapons = false, .cameraSet = false, .director = false});
  Frames(2);
  EXPECT_TRUE(logs.Has("weapon = null"));
  EXPECT_TRUE(pc->Acceleration);
  pc->But_Switch_Cam();
  pc->But_Switch_Wep();
  EXPECT_TRUE(logs.Has("CockpitCamera length=1"));
}

// Only 1 selects joystick and desktop steering. Zero and negative values are included so that a
// test for "2" or "greater than 1" in the controls would fail.
TEST_F(Controls, ControlTypeTiltIsAnythingButOne) {
  for (int type : {0, 2, 7, -1}) {
    R::isctype1 = type;
    Build();
    Frames(1);
    EXPECT_TRUE(pc->Acceleration) << type;
  }
}

// While steering, the saved start value is restored unless simple control is on, which forces it
// to false. In the third case the model starts with true, yet steering must leave false.
TEST_F(Controls, StartKeepsDirectVelocityForSteeringAndCopiesSimpleControl) {
  struct Case {
    bool simple, directAtStart, directWhileSteering;
  } cases[] = {{false, true, true}, {false, false, false}, {true, true, false}};
  for (const Case& c : cases) {
    Build({.simpleControl = c.simple, .directVelocity = c.directAtStart});
    Frames(1);
    EXPECT_EQ(pc->directVelBack, c.directAtStart);
    EXPECT_EQ(flight->SimpleControl, c.simple);
    // Writes the opposite of the expected value first, so a match afterwards proves that the
    // controls wrote the flag in the steering frame.
    flight->DirectVelocity = !c.directWhileSteering;
    Joy(0.3f, 0.0f);
    Frames(1);
    EXPECT_EQ(flight->DirectVelocity, c.directWhileSteering) << "joystick, simple " << c.simple;
    JoyEnd();
    // A released joystick keeps commanding for 18 frames while it fades. Waiting 30 makes sure
    // that the next write comes from the desktop axis alone.
    Frames(30);
    flight->DirectVelocity = !c.directWhileSteering;
    input().SetAxis("Horizontal", 0.3f);
    Frames(1);
    EXPECT_EQ(flight->DirectVelocity, c.directWhileSteering) << "desktop, simple " << c.simple;
    input().SetAxis("Horizontal", 0.0f);
  }
}

// Steps within 1 to 9 are used as they are, and values outside, here 0, 10 and -2, become 5. A
// tilt of 0.1 therefore commands 0.3 at step 3, 0.9 at step 9 and 0.5 at step 0.
TEST_F(Controls, SensitivityStepsScaleTheTiltAndFallBackToFive) {
  struct Case {
    int step;
    float sensitivity;
  } cases[] = {{1, 1}, {3, 3}, {5, 5}, {9, 9}, {0, 5}, {10, 5}, {-2, 5}};
  for (const Case& c : cases) {
    R::control_sen = c.step;
    R::isctype1 = 2;
    Build({.tiltTest = false});
    Frames(1);
    EXPECT_FLOAT_EQ(pc->AccelerationSensitivity, c.sensitivity) << c.step;
    // The frame before this has calibrated the controls in the resting pose, so the whole 0.1
    // counts as a deliberate tilt.
    input().SetAcceleration({0.1f, 0.0f, -0.99f});
    Frames(1);
    EXPECT_NEAR(Command().x, 0.1f * c.sensitivity, 1e-4f) << c.step;
    input().SetAcceleration({0.0f, 0.0f, -1.0f});
  }
}

// [SECTION] steering

enum class Source { Desktop, Joystick, Tilt };

struct SignCase {
  Source source;
  // The value 2 appears in the table because the controls compare with 0 or 1 depending on source
  // and axis; a plain true or false reading would get those rows wrong.
  int xReverse, yReverse;
  float x, y;  // expected yaw and pitch commands for an input of (0.5, 0.25)
};

// Each table row runs as a test of its own, with its own world and freshly reset settings.
class SignTable : public Controls, public ::testing::WithParamInterface<SignCase> {};

// One frame after the input is enough for the full command, because steering is not smoothed on
// the way in, only on release.
TEST_P(SignTable, EachSourceAppliesTheReversalItsOwnWay) {
  const SignCase c = GetParam();
  R::isXReverse = c.xReverse;
  R::isYReverse = c.yReverse;
  R::isctype1 = c.source == Source::Tilt ? 2 : 1;
  Build();
  Frames(1);  // calibrates in the resting pose (0, 0, -1)
  switch (c.source) {
    case Source::Desktop:
      input().SetAxis("Horizontal", 0.5f);
      input().SetAxis("Vertical", 0.25f);
      break;
    case Source::Joystick: Joy(0.5f, 0.25f); break;
    // At the default sensitivity of 5, a tilt of (0.1, 0.05) gives the same (0.5, 0.25) as the
    // other two sources, so one table serves all three.
    case Source::Tilt: input().SetAcceleration({0.1f, 0.05f, -0.98f}); break;
  }
  Frames(1);
  const Vec2 cmd = Command();
  EXPECT_NEAR(cmd.x, c.x, 1e-3f);
  EXPECT_NEAR(cmd.y, c.y, 1e-3f);
}

// X reverses on 1 for every source; the desktop's y reverses on 0, the touch controls' on 1; the
// joystick's y passes unchanged for any non-zero setting.
INSTANTIATE_TEST_SUITE_P(
    Table, SignTable,
    ::testing::Values(SignCase{Source::Desktop, 0, 0, 0.5f, -0.25f}, SignCase{Source::Desktop, 1, 0, -0.5f, -0.25f},
                      SignCase{Source::Desktop, 0, 1, 0.5f, 0.25f}, SignCase{Source::Desktop, 1, 1, -0.5f, 0.25f},
                      SignCase{Source::Desktop, 2, 2, 0.5f, 0.25f},
                      SignCase{Source::Joystick, 0, 0, 0.5f, -0.25f}, SignCase{Source::Joystick, 1, 0, -0.5f, -0.25f},
                      SignCase{Source::Joystick, 0, 1, 0.5f, 0.25f}, SignCase{Source::Joystick, 1, 1, -0.5f, 0.25f},
                      SignCase{Source::Joystick, 2, 2, 0.5f, 0.25f},
                      SignCase{Source::Tilt, 0, 0, 0.5f, 0.25f}, SignCase{Source::Tilt, 1, 0, -0.5f, 0.25f},
                      SignCase{Source::Tilt, 0, 1, 0.5f, -0.25f}, SignCase{Source::Tilt, 1, 1, -0.5f, -0.25f},
                      SignCase{Source::Tilt, 2, 2, 0.5f, 0.25f}));

// After release the stored direction is divided by 1.5 each frame. After 17 frames it is about
// 0.00101 and still in use; the next step would give about 0.00068, but the controls set it to
// exactly 0. Changing the divisor or the cut-off moves this frame count.
TEST_F(Controls, ReleasedSteeringFadesOutInEighteenFramesThenLeavesTheFlightModelAlone) {
  for (Source s : {Source::Joystick, Source::Desktop}) {
    Build();
    Frames(1);
    auto desktop = [this](float v) {
      input().SetAxis("Horizontal", v);
      input().SetAxis("Vertical", v);
    };
    if (s == Source::Joystick) Joy(1.0f, 1.0f);
    else desktop(1.0f);
    Frames(1);
    if (s == Source::Joystick) JoyEnd();
    else desktop(0.0f);
    // Joystick and desktop each fade their own stored direction, so the check has to look at the
    // one that was driven.
    const Vec2& dir = s == Source::Joystick ? pc->dir_mobile : pc->dir_desktop;
    Frames(17);
    EXPECT_NEAR(std::fabs(dir.x), std::pow(1.5f, -17.0f), 1e-6f);
    // The absolute value is needed because isYReverse 0 negates the pitch of both sources.
    EXPECT_NEAR(std::fabs(Command().y), std::pow(1.5f, -17.0f), 1e-5f);
    Frames(1);
    EXPECT_EQ(dir.x, 0.0f);
    EXPECT_EQ(dir.y, 0.0f);
    EXPECT_EQ(flight->pitch, 0.0f) << "the last faded command is still handed over";
    // The 7s are markers: any later command, even one of zero, would overwrite them.
    flight->pitch = 7.0f;
    flight->yaw = 7.0f;
    Frames(5);
    EXPECT_EQ(flight->pitch, 7.0f) << "no more commands once faded";
    EXPECT_EQ(flight->yaw, 7.0f);
  }
}

// The sources are given different values, so the resulting command shows which one was used;
// adding 0.2 and 0.8 together would fail as well.
TEST_F(Controls, JoystickWinsOverTheDesktopAxesAndTiltWinsOverBoth) {
  Build();
  Frames(1);
  input().SetAxis("Horizontal", 0.8f);
  Joy(0.2f, 0.0f);
  Frames(1);
  EXPECT_NEAR(Command().x, 0.2f, 1e-4f);

  R::isctype1 = 2;
  Build();
  Frames(1);
  input().SetAxis("Horizontal", 0.8f);
  input().SetAcceleration({0.0f, 0.0f, -1.0f});
  Frames(1);
  EXPECT_NEAR(Command().x, 0.0f, 1e-4f) << "a level device steers straight whatever the keys say";
}

// Both handlers filter by joystick name. If the end event were not filtered, letting go of the
// camera stick would also stop the craft's turn.
TEST_F(Controls, OtherJoysticksAreIgnored) {
  Build();
  Frames(1);
  pc->On_JoystickMove({"Camera_Joystick", {0.7f, 0.7f}});
  EXPECT_EQ(pc->joyPostionX, 0.0f);
  Joy(0.4f, -0.3f);
  pc->On_JoystickMoveEnd({"Camera_Joystick", {}});
  EXPECT_FLOAT_EQ(pc->joyPostionX, 0.4f);
  EXPECT_FLOAT_EQ(pc->joyPostionY, -0.3f);
  JoyEnd();
  EXPECT_EQ(pc->joyPostionX, 0.0f);
  EXPECT_EQ(pc->joyPostionY, 0.0f);
}

TEST_F(Controls, OnScreenJoystickSteersThroughItsMessages) {
  Build();
  GameObject* stickObject = Make("Move_Turn_Joystick");
  auto* stick = stickObject->AddComponent<Joystick>();
  // The stick is a separate object, so its move and end messages reach the controls only because
  // the craft is registered as a receiver.
  stick->AddReceiver(craft);
  Frames(1);
  // Base centre in interface pixels (y down).
  const Vec2 centre{stick->screenPosition.x * 1024.0f, stick->screenPosition.y * 600.0f};
  host->PointerDown(centre);
  // The frame between press and drag lets the stick see the press at its centre before the pointer
  // moves away.
  Frames(1);
  // A drag of half the zone radius has to arrive as 0.5, since the stick reports its offset as a
  // share of that radius.
  host->PointerMove(centre + Vec2{stick->zoneRadius * 0.5f, 0.0f});
  Frames(2);
  EXPECT_NEAR(pc->joyPostionX, 0.5f, 1e-4f);
  EXPECT_GT(flight->yaw, 0.0f) << "dragging right turns right";
  host->PointerUp(centre);
  Frames(1);
  EXPECT_EQ(pc->joyPostionX, 0.0f);
}

// The first frame takes the current pose as neutral. getAccelerometer() then turns readings so
// that this pose points straight down the negative z axis with its length kept: (0.3, -0.5, -0.8)
// becomes about (0, 0, -0.99).
TEST_F(Controls, TiltCalibrationMakesTheStartingPoseSteerStraight) {
  R::isctype1 = 2;
  const Vec3 pose{0.3f, -0.5f, -0.8f};
  // Set before the first frame; set later, the controls would have calibrated on the resting pose
  // and this one would steer.
  input().SetAcceleration(pose);
  Build();
  Frames(3);
  EXPECT_EQ(pc->wantedDeadZone, pose);
  EXPECT_NEAR(Command().x, 0.0f, 1e-4f);
  EXPECT_NEAR(Command().y, 0.0f, 1e-4f);
  const Vec3 calibrated = pc->getAccelerometer(pose);
  EXPECT_NEAR(calibrated.x, 0.0f, 1e-5f);
  EXPECT_NEAR(calibrated.y, 0.0f, 1e-5f);
  EXPECT_NEAR(calibrated.z, -pose.Magnitude(), 1e-5f);
  EXPECT_NEAR(pc->_InputDir.z, -pose.Magnitude(), 1e-5f);
  // Tipping away from the pose steers again.
  input().SetAcceleration(Quat::AngleAxis(10.0f, Vec3::Up()) * pose);
  Frames(1);
  // Adds up both axes because only the fact of steering matters here, not how the turn divides
  // into yaw and pitch.
  EXPECT_GT(std::fabs(Command().x) + std::fabs(Command().y), 0.05f);
}

// [SECTION] firing, weapons, speed, cameras

TEST_F(Controls, TriggerPullsPerFrame) {
  Build();
  Frames(1);
  // The press only raises a held flag, and every frame then pulls once per active input. Three
  // frames give 3, two inputs over two frames bring it to 7, and the desktop button alone over two
  // more makes 9.
  pc->But_Fire_P();
  Frames(3);
  EXPECT_EQ(weapons->fired, 3);
  input().SetButton("XBox_A", true);
  Frames(2);
  EXPECT_EQ(weapons->fired, 3 + 4) << "button and controller together pull twice a frame";
  pc->But_Fire_R();
  input().SetButton("XBox_A", false);
  input().SetButton("Fire", true);
  Frames(2);
  EXPECT_EQ(weapons->fired, 9) << "Space on the desktop";
  input().SetButton("Fire", false);
  Frames(2);
  EXPECT_EQ(weapons->fired, 9);
}

// Button handlers act at once whatever Active says, while everything polled per frame is held
// back. X is pressed to prove it: had it been read, the speed-up flag would have given way to
// slowing down.
TEST_F(Controls, InactiveControlsDoNotFireButTheButtonsStillWork) {
  Build();
  Frames(1);
  pc->Active = false;
  pc->But_Fire_P();
  EXPECT_TRUE(PlayerController::but_onfire);
  pc->But_SpeedUp_P();
  EXPECT_TRUE(flight->speedup_flg);
  EXPECT_FLOAT_EQ(jets[0]->startSize, 2.0f);
  input().SetKey(Key::X, true);
  input().SetAxis("Horizontal", 1.0f);
  Frames(2);
  EXPECT_EQ(weapons->fired, 0);
  EXPECT_TRUE(flight->speedup_flg) << "keys wait for the controls to be active";
  EXPECT_EQ(flight->yaw, 0.0f);
  // The held flag raised while inactive is still set, so the first active frame pulls the trigger
  // once.
  pc->Active = true;
  Frames(1);
  EXPECT_EQ(weapons->fired, 1);
}

TEST_F(Controls, SpeedInputsSetTheFlightModelAndTheFlame) {
  // Rows build on the state left by the row before, so each release has to follow its own press.
  struct Step {
    const char* what;
    std::function<void()> act;
    bool up, down;
    float flame;
  };
  // Handler rows need no frame because they write the flight model directly; key and controller
  // rows run one so that the controls can notice the change.
  const std::vector<Step> steps = {
      {"button up pressed", [this] { pc->But_SpeedUp_P(); }, true, false, 2.0f},
      {"button up released", [this] { pc->But_SpeedUp_R(); }, false, false, 1.0f},
      {"button down pressed", [this] { pc->But_SpeedDn_P(); }, false, true, 0.1f},
      {"button down released", [this] { pc->But_SpeedDn_R(); }, false, false, 1.0f},
      {"Z pressed", [this] { input().SetKey(Key::Z, true), Frames(1); }, true, false, 2.0f},
      {"Z released", [this] { input().SetKey(Key::Z, false), Frames(1); }, false, false, 1.0f},
      {"X pressed", [this] { input().SetKey(Key::X, true), Frames(1); }, false, true, 0.1f},
      {"X released", [this] { input().SetKey(Key::X, false), Frames(1); }, false, false, 1.0f},
      {"LB pressed", [this] { input().SetButton("XBox_LB", true), Frames(1); }, true, false, 2.0f},
      {"LB released", [this] { input().SetButton("XBox_LB", false), Frames(1); }, false, false, 1.0f},
      {"RB pressed", [this] { input().SetButton("XBox_RB", true), Frames(1); }, false, true, 0.1f},
      {"RB released", [this] { input().SetButton("XBox_RB", false), Frames(1); }, false, false, 1.0f},
  };
  Build();
  Frames(1);
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(flight->speedup_flg, s.up) << s.what;
    EXPECT_EQ(flight->speeddn_flg, s.down) << s.what;
    for (ParticleEmitter* e : jets) EXPECT_FLOAT_EQ(e->startSize, s.flame) << s.what;
  }
  // Holding a key keeps the state; only the edges act.
  input().SetKey(Key::Z, true);
  Frames(1);
  // Z has already set speed-up by its press. If the controls acted on the held key instead of the
  // press, the next three frames would switch the craft back to speeding up.
  pc->But_SpeedDn_P();
  Frames(3);
  EXPECT_TRUE(flight->speeddn_flg);
}

TEST_F(Controls, WeaponSwitchShowsTheNewIconOnBothButtons) {
  Build();
  Frames(1);
  // The weapon numbers below depend on exactly three launchers: 0 to 1 shows iconB, 1 to 2 has no
  // icon to show, and 2 wraps round to 0 with iconA.
  ASSERT_EQ(weapons->WeaponLists.size(), 3u);
  pc->But_Switch_Wep();
  EXPECT_EQ(weapons->CurrentWeapon, 1);
  EXPECT_TRUE(Shows(fireButton, iconB));
  EXPECT_TRUE(Shows(switchButton, iconB));
  input().SetButton("XBox_B", true);
  Frames(1);
  EXPECT_EQ(weapons->CurrentWeapon, 2);
  EXPECT_TRUE(Shows(fireButton, iconB)) << "a launcher without an icon leaves the buttons alone";
  input().SetButton("XBox_B", false);
  input().SetButton("SwitchWeapon", true);
  // Held for three frames to show that one press is one step; a switch per frame would go 0, 1, 2
  // and end on weapon 2.
  Frames(3);
  EXPECT_EQ(weapons->CurrentWeapon, 0) << "Tab on the desktop, once per press";
  EXPECT_TRUE(Shows(switchButton, iconA));
}

TEST_F(Controls, LockedWeaponsKeepTheCancelIcon) {
  GameManagerState::weapon_lock = true;
  Build({.director = false});  // the director's mission setup would write the lock itself
  Frames(1);
  EXPECT_TRUE(Shows(switchButton, cancelIcon));
  EXPECT_FALSE(Shows(fireButton, cancelIcon));
  // Tries all three ways of switching, because each must respect the lock.
  pc->But_Switch_Wep();
  input().SetButton("XBox_B", true);
  input().SetButton("SwitchWeapon", true);
  Frames(2);
  EXPECT_EQ(weapons->CurrentWeapon, 0);
  EXPECT_TRUE(Shows(switchButton, cancelIcon));
}

TEST_F(Controls, CameraInputsAndLogLines) {
  Build();
  Frames(1);
  // Drops the calls of the start step, so that only switches asked for below are counted.
  cameras->calls.clear();
  pc->But_Switch_Cam();
  input().SetKey(Key::C, true);
  input().SetButton("XBox_X", true);
  input().SetButton("JoyBT", true);
  input().SetButton("Cancel", true);
  // One handler call and two inputs held for three frames must give 3 switches, not 7.
  Frames(3);
  EXPECT_EQ(cameras->Count("switch"), 3);
  EXPECT_EQ(logs.Count("JoyBT"), 1);
  EXPECT_EQ(logs.Count("Cancel donwn"), 1);
}

// [SECTION] zone volumes

TEST_F(Controls, ZoneVolumesCallTheirDirectorOperation) {
  struct Case {
    const char* tag;
    bool enter;
    const char* created;             // entry: the surface the operation makes
    std::vector<const char*> shown;  // exit: the scenery the operation shows
    // Whether the craft ends at the director's start position for zones.
    bool moved;
  };
  const std::vector<Case> cases = {
      {"Voidmoon", true, "VoidmoonSurface(Clone)", {}, true},
      {"Frimmal", true, "FrimmalSurface(Clone)", {}, true},
      {"Cloudy", true, "CloudySurface(Clone)", {}, true},
      {"Ossaly", true, "OssalySurface(Clone)", {}, true},
      {"Tavisk", true, "TaviskSurface(Clone)", {}, true},
      {"VoidmoonII", true, "VoidmoonIISurface(Clone)", {}, true},
      {"VMII_Tunnel", true, "VMII_Shaft(Clone)", {}, true},
      {"Exit", false, nullptr, {"VoidmoonClone", "VoidmoonPlaneClone", "RavagerClone"}, true},
      {"ExitFrimmal", false, nullptr, {"FrimmalPlane"}, true},
      {"ExitCloudy", false, nullptr, {"CloudyPlane", "RavagerClone"}, true},
      {"ExitOssaly", false, nullptr, {"OssalyPlane", "RavagerClone"}, true},
      {"ExitTavisk", false, nullptr, {"TaviskPlane", "VoidmoonIIClone"}, true},
      {"ExitVoidmoonII", false, nullptr, {"TaviskPlane", "VoidmoonIIClone", "RavagerClone"}, true},
      // Entering an exit volume or leaving an entry volume does nothing.
      {"Exit", true, nullptr, {}, false},
      {"Voidmoon", false, nullptr, {}, false},
      {"Untagged", true, nullptr, {}, false},
  };
  Build();
  Frames(1);
  GameManager& gm = *director;
  struct Scenery {
    const char* name;
    // A pointer to member lets one row serve both to fill the director's field and to read the
    // same field back after the event.
    platform::Ref<GameObject> GameManager::*field;
  };
  const Scenery scenery[] = {{"TaviskPlane", &GameManager::TaviskPlane},
                             {"VoidmoonClone", &GameManager::VoidmoonClone},
                             {"VoidmoonPlaneClone", &GameManager::VoidmoonPlaneClone},
                             {"VoidmoonIIClone", &GameManager::VoidmoonIIClone},
                             {"FrimmalPlane", &GameManager::FrimmalPlane},
                             {"CloudyPlane", &GameManager::CloudyPlane},
                             {"OssalyPlane", &GameManager::OssalyPlane},
                             {"RavagerClone", &GameManager::RavagerClone}};
  for (const Scenery& s : scenery) gm.*s.field = Make(s.name);

  for (const Case& c : cases) {
    GameObject* volume = Volume(c.tag);
    // An entry operation works only when the craft is not yet in a zone, and an exit needs it to
    // be inside, so the flag is set afresh for each case.
    GameManagerState::inTheVoidmoon = !c.enter;
    gm.SurfaceClone = c.enter ? nullptr : Make("surface");
    gm.SurfaceIIClone = c.enter ? nullptr : Make("surfaceII");
    // Scenery starts hidden for an exit, so whatever is visible afterwards was shown by the
    // operation.
    for (const Scenery& s : scenery) (gm.*s.field)->SetActive(c.enter);
    craft->transform()->SetPosition({50, 60, 70});
    // Counted only after the volume and the surfaces exist; taken earlier, those objects would
    // look like creations of the operation.
    const size_t before = world->objectCount();

    if (c.enter) pc->OnTriggerEnter(volume->GetComponent<Collider>());
    else pc->OnTriggerExit(volume->GetComponent<Collider>());

    const std::string what = std::string(c.enter ? "entering " : "leaving ") + c.tag;
    if (c.created) {
      // A hard stop, because the next check takes the last object in the world to be the new
      // surface.
      ASSERT_EQ(world->objectCount(), before + 1) << what;
      EXPECT_EQ(world->objects().back()->name(), c.created) << what;
    } else {
      EXPECT_EQ(world->objectCount(), before) << what;
    }
    if (!c.enter)
      for (const Scenery& s : scenery) {
        // Scenery not listed has to stay hidden: leaving Frimmal shows FrimmalPlane, and the other
        // seven objects remain inactive.
        bool expected = std::find_if(c.shown.begin(), c.shown.end(), [&](const char* n) {
                          return std::string(n) == s.name;
                        }) != c.shown.end();
        EXPECT_EQ((gm.*s.field)->activeSelf(), expected) << what << ": " << s.name;
      }
    const Vec3 at = craft->transform()->position();
    EXPECT_EQ(at == GameManager::kZoneStartPosition, c.moved) << what;
  }
}

// Tags are configurable fields, so two can hold the same text. The handlers test them in a fixed
// order and stop at the first match, which makes reordering those tests a change in behaviour.
TEST_F(Controls, FirstMatchingTagFieldWinsInTheDocumentedOrder) {
  Build();
  Frames(1);
  // Two fields answer the same tag: the one tested first acts.
  pc->FrimmalTag = "Voidmoon";
  pc->TrenchTag = "ExitFrimmal";
  pc->OnTriggerEnter(Volume("Voidmoon")->GetComponent<Collider>());
  EXPECT_EQ(director->SurfaceClone->name(), "VoidmoonSurface(Clone)");
  // A zone exit would clear this flag, so finding it still set shows that only the trench branch
  // ran. The craft has no hit points here, so that branch has nothing to damage.
  GameManagerState::inTheVoidmoon = true;
  director->FrimmalPlane = Make("FrimmalPlane");
  director->FrimmalPlane->SetActive(false);
  pc->OnTriggerExit(Volume("ExitFrimmal")->GetComponent<Collider>());
  EXPECT_FALSE(director->FrimmalPlane->activeSelf()) << "the trench test comes before the ice planet's exit";
  EXPECT_TRUE(GameManagerState::inTheVoidmoon);
}

// The director refuses a second surface while the craft is in a zone, but the move to the start
// position does not depend on that. The tunnel exit is handled on entering its volume and adds 200
// points without a move.
TEST_F(Controls, RepeatedEntryStillMovesTheCraftAndTheTunnelExitScores) {
  Build();
  Frames(1);
  GameManagerState::inTheVoidmoon = true;
  craft->transform()->SetPosition({1, 2, 3});
  pc->OnTriggerEnter(Volume("Frimmal")->GetComponent<Collider>());
  EXPECT_FALSE(director->SurfaceClone) << "already inside a zone";
  EXPECT_EQ(craft->transform()->position(), GameManager::kZoneStartPosition);

  // Put back to a known place, since after the previous entry an unwanted move to the start
  // position could not be seen.
  craft->transform()->SetPosition({1, 2, 3});
  const int score = director->Score;
  pc->OnTriggerEnter(Volume("ExitVMII_Tunnel")->GetComponent<Collider>());
  EXPECT_EQ(director->Score, score + 200);
  EXPECT_EQ(craft->transform()->position(), Vec3(1, 2, 3));

  pc->OnTriggerExit(Volume("ExitTavisk")->GetComponent<Collider>());
  EXPECT_TRUE(logs.Has("ExitTaviskTag"));
}

TEST_F(Controls, LeavingTheTrenchKillsTheCraft) {
  Build({.hitPoints = true});
  Frames(1);
  GameObject* trench = Volume("TrenchArea");
  const int before = hp->HP;
  pc->OnTriggerExit(trench->GetComponent<Collider>());
  // The full amount is subtracted, with no stop at zero. Destruction is requested within the same
  // call, so no frame is needed before the next check.
  EXPECT_EQ(hp->HP, before - PlayerController::kTrenchDamage);
  EXPECT_TRUE(craft->destroyRequested());
}

// Without a director no surface or score can change, yet entering a zone still moves the craft:
// that step belongs to the controls.
TEST_F(Controls, TrenchWithoutHitPointsAndZonesWithoutDirectorAreSkipped) {
  Build({.director = false});
  Frames(1);
  pc->OnTriggerExit(Volume("TrenchArea")->GetComponent<Collider>());
  EXPECT_FALSE(craft->destroyRequested());
  pc->OnTriggerEnter(Volume("Cloudy")->GetComponent<Collider>());
  pc->OnTriggerEnter(Volume("ExitVMII_Tunnel")->GetComponent<Collider>());
  EXPECT_EQ(craft->transform()->position(), GameManager::kZoneStartPosition);
}

// [SECTION] the player's marker

TEST_F(Controls, MarkerFindsItsPartsAndHandsOverEveryPresentCockpitCamera) {
  Build({.cockpitCameras = 3});
  auto* indicator = craft->GetComponent<sortie::CockpitCameras>();
  world->Destroy(indicator->CockpitCamera[1]->gameObject());
  // Removes the middle camera before the first frame, so that the marker meets an empty entry in
  // its list. The logged length still counts it, while only the two remaining cameras are handed
  // over.
  world->FlushDestroys();
  EXPECT_EQ(marker->PlayerControl.Get(), pc);
  EXPECT_EQ(marker->Indicate.Get(), indicator);
  Frames(2);
  std::vector<std::string> expected = {"add cockpit0", "add cockpit2", "default"};
  EXPECT_EQ(cameras->calls, expected);
  EXPECT_EQ(logs.Count("CockpitCamera length=3"), 1);
}

TEST_F(Controls, MarkerWithoutIndicatorOrCameraSetStillLogs) {
  // Uses a bare craft instead of Build(), so neither the indicator list nor the camera set exists
  // and the logged length is 0.
  Make("Korvane")->AddComponent<sortie::PlayerManager>();
  Frames(1);
  EXPECT_TRUE(logs.Has("CockpitCamera length=0"));
}

}  // namespace
