/*
 * Checks where and when the target markers and the cockpit overlay are drawn, by reading the draw
 * commands left by one interface pass. A test sets the shared static state it depends on (camera
 * index, interface mode, campaign and fighter), builds a craft with a nose camera, places tagged
 * objects and runs a pass. Where a loop needs a new craft or target, it destroys the old one and
 * runs a frame first, so nothing left over adds commands to the next case. One fixture template
 * serves both the plain and the modern indicator.
 */
#include "targeting/indicator.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <cmath>
#include <functional>
#include <vector>

#include "piloting/camera_set.h"
#include "piloting/flight_system.h"
#include "piloting/player_manager.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "targeting/radar_system.h"
#include "targeting_fixture.h"

using namespace platform;
using namespace sortie;
using namespace targeting_test;

namespace {

/// The player's craft at the origin facing +z, with a cockpit camera on its nose.
template <class T>
class Craft : public TargetingTest {
 protected:
  // Builds the craft, lets the caller adjust the indicator, then runs one frame. The setup runs
  // inside the build scope and before that frame, so fields it sets and components it adds are in
  // place when the indicator starts, even those added after the indicator itself.
  T* Build(Vec2 screen, const std::function<void(T&)>& setup = {}) {
    world->SetScreenSize(screen);
    {
      World::BuildScope scope(*world);
      craft = Make("Korvane");
      GameObject* seat = Make("cockpit");
      seat->transform()->SetParent(craft->transform(), false);
      seat->SetTag("MainCamera");
      cam = seat->AddComponent<Camera>();
      cam->fieldOfView = 90;
      indicator = craft->AddComponent<T>();
      indicator->TargetTag = {"Enemy", "Scene"};
      indicator->NavTexture = {marker, sceneMarker};
      if (setup) setup(*indicator);
    }
    Frames(1);
    return indicator;
  }
  /// Clears the scene for the next case.
  void Rebuild() {
    // Loops over a copy of the object list, so destroying an object cannot disturb the iteration.
    for (GameObject* o : std::vector<GameObject*>(world->objects())) world->Destroy(o);
    Frames(1);
  }
  std::vector<Rect> Marks(const TextureRef& image) const {
    std::vector<Rect> out;
    for (const DrawCommand* c : Draws(image)) out.push_back(c->rect);
    return out;
  }

  TextureRef marker = Tex("marker", 21, 15);
  TextureRef sceneMarker = Tex("sceneMarker", 8, 8);
  GameObject* craft = nullptr;
  Camera* cam = nullptr;
  T* indicator = nullptr;
};

using TargetMarkers = Craft<Indicator>;
using CockpitOverlay = Craft<ModernIndicator>;

// A point on the horizontal plane, the given distance from the origin and turned from +z towards
// +x. OffNose(45, 100) is about (70.7, 0, 70.7).
Vec3 OffNose(float degrees, float distance) {
  return {std::sin(degrees * kDeg2Rad) * distance, 0, std::cos(degrees * kDeg2Rad) * distance};
}

// [SECTION] cameras and lookups

class RecordingCameraSet : public CameraSet {
 public:
  // Only records what it is handed. The two switching methods do nothing, so the list shows just
  // the cameras the indicator passed on.
  void AddCamera(GameObject* c) override { added.emplace_back(c); }
  void SwitchCameras() override {}
  void SwitchDefaultCameras() override {}
  std::vector<Ref<GameObject>> added;
};

TEST_F(TargetMarkers, CockpitCamerasComeFromTheCraftAndReachTheCameraSet) {
  // The camera set has to exist before Build, because the cameras are handed over during Build's
  // first frame.
  auto* set = Make("chase")->AddComponent<RecordingCameraSet>();
  Build({1024, 600}, [](Indicator& i) {
    i.gameObject()->AddComponent<FlightSystem>();
    i.gameObject()->AddComponent<PlayerManager>();
  });
  ASSERT_EQ(indicator->CockpitCamera.size(), 1u);
  EXPECT_EQ(indicator->CockpitCamera[0].Get(), cam);
  EXPECT_EQ(indicator->flight.Get(), craft->GetComponent<FlightSystem>());
  // The marker reads the indicator through the cockpit-camera interface.
  EXPECT_EQ(craft->GetComponent<PlayerManager>()->Indicate.Get(), indicator);
  ASSERT_EQ(set->added.size(), 1u);
  EXPECT_EQ(set->added[0].Get(), cam->gameObject());
}

TEST_F(TargetMarkers, AnAuthoredCameraListIsKept) {
  Camera* other = Make("elsewhere")->AddComponent<Camera>();
  // A list filled in before the first frame wins over the craft's own cockpit camera. This craft
  // has no flight system, so that reference stays empty instead of failing.
  Build({1024, 600}, [&](Indicator& i) { i.CockpitCamera = {other}; });
  ASSERT_EQ(indicator->CockpitCamera.size(), 1u);
  EXPECT_EQ(indicator->CockpitCamera[0].Get(), other);
  EXPECT_FALSE(indicator->flight);
}

// [SECTION] markers

TEST_F(TargetMarkers, OnlyObjectsAheadOfTheNoseAndInRangeAreMarked) {
  // The cases sit on both sides of each limit: range is exclusive (799 yes, 800 no) and the nose
  // angle inclusive (45 degrees yes, 46 no). The angle counts vertically as well, and a target at
  // the craft's own position, which has no direction, gets no marker.
  struct Case {
    const char* what;
    Vec3 at;
    bool marked;
  };
  const Case cases[] = {
      {"ahead at 799", {0, 0, 799}, true},
      {"ahead at 800", {0, 0, 800}, false},
      {"45 degrees off", OffNose(45, 100), true},
      {"46 degrees off", OffNose(46, 100), false},
      {"45 degrees below", {0, -100, 100}, true},
      {"behind", {0, 0, -100}, false},
      {"on the craft", {0, 0, 0}, false},
  };
  Build({1024, 600});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* e = Tagged("Enemy", c.at);
    world->RunInterface();
    EXPECT_EQ(Draws(marker).size(), c.marked ? 1u : 0u);
    // The target must be gone before the next case, or its marker would be counted there too.
    world->Destroy(e);
    Frames(1);
  }
}

TEST_F(TargetMarkers, TheRenderingCameraMustFaceTheTarget) {
  Build({1024, 600});
  // 40 degrees is inside the craft's own 45-degree limit, so from here on only the camera can hide
  // the marker.
  Tagged("Enemy", OffNose(40, 100));
  world->RunInterface();
  ASSERT_EQ(Draws(marker).size(), 1u);

  // The craft still sees it; the camera looks 61 degrees away from it (60 is the limit).
  cam->transform()->SetLocalEulerAngles({0, 101, 0});
  world->RunInterface();
  EXPECT_TRUE(Draws(marker).empty());
  // The target lies at 40 degrees, so a yaw of 79 leaves 39 degrees between it and the view, well
  // within the limit.
  cam->transform()->SetLocalEulerAngles({0, 79, 0});
  world->RunInterface();
  EXPECT_EQ(Draws(marker).size(), 1u);

  cam->SetEnabled(false);
  world->RunInterface();
  EXPECT_TRUE(Draws(marker).empty());
}

TEST_F(TargetMarkers, EachTagUsesItsOwnImageAndOthersAreIgnored) {
  // Tags and images pair up by index, so the third tag here points past the end of the two images
  // and has to be skipped rather than read.
  Build({1024, 600}, [](Indicator& i) { i.TargetTag = {"Enemy", "Scene", "Player"}; });  // no image for "Player"
  Tagged("Enemy", {0, 0, 100});
  Tagged("Enemy", {10, 0, 100});
  Tagged("Scene", {0, 10, 100});
  Tagged("Player", {0, 0, 50});
  Tagged("Bullet", {0, 0, 60});
  Tagged("Enemy", {0, 0, 70})->SetActive(false);
  world->RunInterface();
  EXPECT_EQ(Draws(marker).size(), 2u);
  EXPECT_EQ(Draws(sceneMarker).size(), 1u);
  // Two enemies and one scene object make three. The tag without an image, the unlisted tag and
  // the inactive enemy add nothing.
  EXPECT_EQ(Commands().size(), 3u);
}

TEST_F(TargetMarkers, MarkerIsCentredOnTheTargetsScreenPoint) {
  struct Case {
    Vec2 screen;
    Vec3 at;
    Vec2 point;  // interface pixels, y down
  };
  // The camera's 90-degree view: straight ahead is the centre, 45 degrees up the top edge.
  const float aspect = 1024.0f / 600.0f;
  // At distance 100 a 90-degree view reaches 100 up and 100 * aspect to the side. The point (50 *
  // aspect, -50) is therefore halfway to the right and bottom edges: 512 + 256 = 768 and 300 + 150
  // = 450. World y points up and interface y down, which is why -50 lands below the centre.
  const Case cases[] = {
      {{1024, 600}, {0, 0, 100}, {512, 300}},
      {{1024, 600}, {0, 100, 100}, {512, 0}},
      {{1024, 600}, {50 * aspect, -50, 100}, {768, 450}},
      {{2048, 1200}, {0, 0, 100}, {1024, 600}},
      {{2048, 1200}, {0, 100, 100}, {1024, 0}},
      {{2048, 1200}, {50 * aspect, -50, 100}, {1536, 900}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << " at " << c.at.x << "," << c.at.y);
    Build(c.screen);
    Tagged("Enemy", c.at);
    world->RunInterface();
    auto marks = Marks(marker);
    ASSERT_EQ(marks.size(), 1u);
    // Half sizes are whole pixels: 21 x 15 sits 10 left and 7 above.
    ExpectRect(marks[0], {c.point.x - 10, c.point.y - 7, 21, 15}, 1e-2f);
    // Build makes a new craft for each screen size, so the old craft and its target must go first.
    Rebuild();
  }
}

// [SECTION] plain overlay

TEST_F(TargetMarkers, OutsideCrosshairSitsOnTheCentrePlusItsOffset) {
  TextureRef cross = Tex("cross", 33, 17);
  // The odd size shows the whole-pixel halving, and the double size shows that the offset stays in
  // plain pixels instead of growing with the screen.
  for (Vec2 screen : {Vec2{1024, 600}, Vec2{2048, 1200}, Vec2{1023, 601}}) {
    SCOPED_TRACE(screen.x);
    Build(screen, [&](Indicator& i) {
      i.Crosshair = cross;
      i.CrosshairOffset = {5, -3};
    });
    Tagged("Enemy", {0, 0, 100});
    world->RunInterface();
    auto drawn = Draws(cross);
    ASSERT_EQ(drawn.size(), 1u);
    // Both halves are truncated. For 1023 x 601 the centre is (511, 300), and with half sizes 16
    // and 8 and the offset (5, -3) the image starts at (500, 289).
    const float cx = static_cast<float>(static_cast<int>(screen.x) / 2), cy = static_cast<float>(static_cast<int>(screen.y) / 2);
    ExpectRect(drawn[0]->rect, {cx - 16 + 5, cy - 8 - 3, 33, 17});
    // The overlay's alpha tints the markers too.
    ASSERT_EQ(Commands().size(), 2u);
    for (const DrawCommand& c : Commands()) EXPECT_EQ(c.color, (Color{1, 1, 1, 0.7f}));
    // The pass must put the shared interface colour back, or whatever draws next would inherit the
    // 0.7 alpha.
    EXPECT_EQ(world->gui.color, Color::White());
    Rebuild();
  }
}

// The mode picks the crosshair or the frame, while the markers appear with both. Mode None and a
// cleared Show each suppress everything, markers included.
TEST_F(TargetMarkers, OverlayModes) {
  TextureRef cross = Tex("cross", 32, 32);
  TextureRef frame = Tex("frame", 512, 512);
  struct Case {
    Vec2 screen;
    NavMode mode;
    bool show;
    size_t crosses, frames, markers;
    Rect frameRect;
  };
  // The frame's size follows the screen height and not its 512-pixel image: 0.7 * 600 = 420,
  // centred at (1024 - 420) / 2 = 302 and (600 - 420) / 2 = 90.
  const Case cases[] = {
      {{1024, 600}, NavMode::Third, true, 1, 0, 1, {}},
      {{1024, 600}, NavMode::Cockpit, true, 0, 1, 1, {302, 90, 420, 420}},
      {{2048, 1200}, NavMode::Cockpit, true, 0, 1, 1, {604, 180, 840, 840}},
      {{1024, 600}, NavMode::None, true, 0, 0, 0, {}},
      {{1024, 600}, NavMode::Third, false, 0, 0, 0, {}},
      {{1024, 600}, NavMode::Cockpit, false, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << " mode " << static_cast<int>(c.mode) << " show " << c.show);
    Build(c.screen, [&](Indicator& i) {
      i.Crosshair = cross;
      i.Crosshair_in = frame;
      i.Mode = c.mode;
      i.Show = c.show;
      i.Alpha = 0.4f;
    });
    Tagged("Enemy", {0, 0, 100});
    world->RunInterface();
    EXPECT_EQ(Draws(cross).size(), c.crosses);
    EXPECT_EQ(Draws(marker).size(), c.markers);
    // This has to be an ASSERT, since the block below indexes the first frame command.
    ASSERT_EQ(Draws(frame).size(), c.frames);
    if (c.frames) {
      ExpectRect(Draws(frame)[0]->rect, c.frameRect);
      EXPECT_EQ(Draws(frame)[0]->color, (Color{1, 1, 1, 0.4f}));
    }
    Rebuild();
  }
}

// [SECTION] cockpit overlay

TEST_F(CockpitOverlay, LayoutFollowsTheScreen) {
  TextureRef frame = Tex("frame", 512, 512), gauge = Tex("gauge", 256, 32), bar = Tex("bar", 256, 16);
  TextureRef reticle = Tex("reticle", 128, 128), wide = Tex("wide", 128, 128);
  struct Case {
    Vec2 screen;
    int campaign, fighter;
    // A pointer to member, because the expected image belongs to an indicator that does not exist
    // until the case is built.
    TextureRef ModernIndicator::*expectedReticle;
    Rect frame, gauge, bar, reticle;  // bar at full width of the gauge
  };
  // The numbers for 1024 x 600 come out as follows. The frame is a centred square of the screen
  // height, from 512 - 300 = 212. The gauge is 0.15 of the width by 0.06 of the height, 153.6 x
  // 36, at 1024 - 1.2 * 153.6 = 839.68 and 300 - 1.5 * 36 = 246. The bar starts a tenth of the
  // gauge further in and is 0.8 of its height. The reticle is 0.1 of the height, or 0.15 for the
  // wide one.
  const Case cases[] = {
      {{1024, 600}, MenuStartRecord::REBELLION, 0, &ModernIndicator::KorvaneTargetTexture,
       {212, 0, 600, 600}, {839.68f, 246, 153.6f, 36}, {855.04f, 249.6f, 153.6f, 28.8f}, {482, 270, 60, 60}},
      {{1024, 600}, MenuStartRecord::REBELLION, 4, &ModernIndicator::ZephranTargetTexture,
       {212, 0, 600, 600}, {839.68f, 246, 153.6f, 36}, {855.04f, 249.6f, 153.6f, 28.8f}, {467, 255, 90, 90}},
      {{2048, 1200}, MenuStartRecord::REBELLION, 0, &ModernIndicator::KorvaneTargetTexture,
       {424, 0, 1200, 1200}, {1679.36f, 492, 307.2f, 72}, {1710.08f, 499.2f, 307.2f, 57.6f}, {964, 540, 120, 120}},
      {{2048, 1200}, MenuStartRecord::REBELLION, 4, &ModernIndicator::ZephranTargetTexture,
       {424, 0, 1200, 1200}, {1679.36f, 492, 307.2f, 72}, {1710.08f, 499.2f, 307.2f, 57.6f}, {934, 510, 180, 180}},
      // Fighter 4 of the republic is no freighter.
      {{1024, 600}, MenuStartRecord::REPUBLIC, 4, &ModernIndicator::KorvaneTargetTexture,
       {212, 0, 600, 600}, {839.68f, 246, 153.6f, 36}, {855.04f, 249.6f, 153.6f, 28.8f}, {482, 270, 60, 60}},
      // Centred by whole-pixel halves.
      {{1023, 601}, MenuStartRecord::REBELLION, 1, &ModernIndicator::KorvaneTargetTexture,
       {210.5f, -0.5f, 601, 601}, {1023 - 1.2f * 153.45f, 300 - 1.5f * 36.06f, 153.45f, 36.06f},
       {1023 - 1.2f * 153.45f + 0.1f * 153.45f, 300 - 1.5f * 36.06f + 0.1f * 36.06f, 153.45f, 0.8f * 36.06f},
       {511 - 30.05f, 300 - 30.05f, 60.1f, 60.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << " campaign " << c.campaign << " fighter " << c.fighter);
    // These statics are set before Build, because the reticle is already chosen when Build
    // returns. Both fighter fields get the same number, so in the republic case only the campaign
    // can account for the different reticle.
    MenuStartRecord::word_select_mode = c.campaign;
    MenuStartRecord::fighter_type = c.fighter;
    MenuStartRecord::fighterW2_type = c.fighter;
    FlightViewState::indexCamera = 1;
    Build(c.screen, [&](ModernIndicator& i) {
      i.Crosshair_in = frame;
      i.gui_but = gauge;
      i.gui_speed = bar;
      i.KorvaneTargetTexture = reticle;
      i.ZephranTargetTexture = wide;
      i.MaxSpeed = 200;  // the bar's cap, so 200 fills the gauge width
      i.gameObject()->AddComponent<Rigidbody>()->SetUseGravity(false);
    });
    EXPECT_EQ(indicator->HlineTexture, indicator->*c.expectedReticle);
    craft->GetComponent<Rigidbody>()->SetVelocity({0, 0, 200});
    world->RunInterface();
    const float tol = 1e-2f;
    ASSERT_EQ(Draws(frame).size(), 1u);
    ExpectRect(Draws(frame)[0]->rect, c.frame, tol);
    ASSERT_EQ(Draws(gauge).size(), 1u);
    ExpectRect(Draws(gauge)[0]->rect, c.gauge, tol);
    ASSERT_EQ(Draws(bar).size(), 1u);
    ExpectRect(Draws(bar)[0]->rect, c.bar, tol);
    ASSERT_EQ(Draws(indicator->HlineTexture).size(), 1u);
    ExpectRect(Draws(indicator->HlineTexture)[0]->rect, c.reticle, tol);
    auto labels = world->gui.drawList().FindText("200.00 SPD");
    ASSERT_EQ(labels.size(), 1u);
    ExpectRect(labels[0]->rect, c.gauge, tol);
    // The cast drops the fraction: a gauge 36 high gives 14.4 and so size 14, one 72 high gives
    // 28.8 and so 28.
    EXPECT_EQ(labels[0]->fontSize, static_cast<int>(c.gauge.height * 0.4f));
    EXPECT_EQ(labels[0]->alignment, TextAnchor::MiddleCenter);
    Rebuild();
  }
}

// Index 1 turns the radar on and draws the overlay, while 0 and 2 turn it off. Other values, 3 and
// -1 here, draw nothing and leave the radar flag as they found it, which is why 3 is tried with
// both starting values.
TEST_F(CockpitOverlay, CameraIndexSwitchesTheOverlayAndTheRadar) {
  TextureRef frame = Tex("frame", 64, 64);
  struct Case {
    int index;
    bool radarBefore, radarAfter, drawn;
  };
  const Case cases[] = {
      {0, true, false, false}, {2, true, false, false}, {1, false, true, true},
      {3, true, true, false},  {3, false, false, false}, {-1, true, true, false},
  };
  Build({1024, 600}, [&](ModernIndicator& i) { i.Crosshair_in = frame; });
  Tagged("Enemy", {0, 0, 100});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "camera " << c.index << " radar was " << c.radarBefore);
    FlightViewState::indexCamera = c.index;
    // Set right before the pass, so any change seen afterwards was made by that pass and not by an
    // earlier case.
    RadarSystemState::show_radar = c.radarBefore;
    world->RunInterface();
    EXPECT_EQ(RadarSystemState::show_radar, c.radarAfter);
    EXPECT_EQ(Draws(frame).size(), c.drawn ? 1u : 0u);
    EXPECT_EQ(Draws(marker).size(), c.drawn ? 1u : 0u);
    if (!c.drawn) {
      EXPECT_TRUE(Commands().empty());
    }
  }
}

// Camera index 1 would normally switch the radar on. The flag staying false shows that the mode
// and Show are tested before the radar is touched, not just before drawing.
TEST_F(CockpitOverlay, NothingWhileTheInterfaceIsOutOfPlayOrHidden) {
  TextureRef frame = Tex("frame", 64, 64);
  FlightViewState::indexCamera = 1;
  Build({1024, 600}, [&](ModernIndicator& i) { i.Crosshair_in = frame; });
  Tagged("Enemy", {0, 0, 100});
  for (int mode : {2, 1, 8, 9, 3}) {
    GameUIState::modestatic = mode;
    RadarSystemState::show_radar = false;
    world->RunInterface();
    EXPECT_TRUE(Commands().empty()) << mode;
    EXPECT_FALSE(RadarSystemState::show_radar) << mode;
  }
  GameUIState::modestatic = 0;
  indicator->Show = false;
  world->RunInterface();
  EXPECT_TRUE(Commands().empty());
  EXPECT_FALSE(RadarSystemState::show_radar);
  // The same scene draws once nothing holds it back, so the empty passes above were not caused by
  // a faulty setup.
  indicator->Show = true;
  world->RunInterface();
  EXPECT_EQ(Draws(frame).size(), 1u);
  EXPECT_TRUE(RadarSystemState::show_radar);
}

TEST_F(CockpitOverlay, ReticleAloneTurnsWithTheRoll) {
  TextureRef reticle = Tex("reticle", 16, 16), frame = Tex("frame", 64, 64), gauge = Tex("gauge", 8, 8);
  FlightViewState::indexCamera = 1;
  for (Vec2 screen : {Vec2{1024, 600}, Vec2{2048, 1200}}) {
    Build(screen, [&](ModernIndicator& i) {
      i.KorvaneTargetTexture = reticle;
      i.Crosshair_in = frame;
      i.gui_but = gauge;
    });
    const Vec2 centre = screen * 0.5f;
    for (float roll : {0.0f, 30.0f, 300.0f}) {
      SCOPED_TRACE(testing::Message() << screen.x << " roll " << roll);
      craft->transform()->SetEulerAngles({0, 0, roll});
      world->RunInterface();
      auto drawn = Draws(reticle);
      ASSERT_EQ(drawn.size(), 1u);
      // Positive roll turns clockwise on screen about the screen centre.
      const Vec2 p = Through(*drawn[0], centre + Vec2{100, 0});
      EXPECT_NEAR(p.x, centre.x + 100 * std::cos(roll * kDeg2Rad), 1e-2f);
      EXPECT_NEAR(p.y, centre.y + 100 * std::sin(roll * kDeg2Rad), 1e-2f);
      const Vec2 still = Through(*drawn[0], centre);
      EXPECT_NEAR(still.x, centre.x, 1e-2f);
      EXPECT_NEAR(still.y, centre.y, 1e-2f);
      EXPECT_TRUE(IsIdentity(Draws(frame)[0]->matrix));
      EXPECT_TRUE(IsIdentity(Draws(gauge)[0]->matrix));
      // The rotation must not outlive the reticle, or later drawing in the same interface would be
      // turned as well.
      EXPECT_TRUE(IsIdentity(world->gui.matrix));
    }
    Rebuild();
  }
}

TEST_F(CockpitOverlay, SpeedReadOutAndBar) {
  TextureRef bar = Tex("bar", 64, 8);
  struct Case {
    float speed;
    int maxSpeed;
    const char* text;
    float fraction;  // bar width over the gauge width
  };
  // The fraction is the speed, capped at 210, over MaxSpeed and then limited to 1. Thus 500 of
  // 1000 gives 210 / 1000 = 0.21, and 300 of 150 gives 210 / 150 = 1.4, cut to 1. The text is not
  // capped and shows the full speed.
  const Case cases[] = {
      {0, 1000, "0.00 SPD", 0},
      {123.456f, 1000, "123.46 SPD", 0.123456f},
      {500, 1000, "500.00 SPD", 0.21f},  // the bar stops at 210
      {100, 200, "100.00 SPD", 0.5f},
      {300, 150, "300.00 SPD", 1.0f},    // full gauge width, past the inner bar
      {99.999f, 1000, "100.00 SPD", 0.099999f},
  };
  FlightViewState::indexCamera = 1;
  Build({1024, 600}, [&](ModernIndicator& i) {
    i.gui_speed = bar;
    i.gameObject()->AddComponent<Rigidbody>()->SetUseGravity(false);
  });
  auto* body = craft->GetComponent<Rigidbody>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    indicator->MaxSpeed = c.maxSpeed;
    // Only the magnitude counts, whichever way the craft moves.
    body->SetVelocity(Vec3{0.6f, 0, -0.8f} * c.speed);
    world->RunInterface();
    EXPECT_TRUE(world->gui.drawList().HasText(c.text));
    auto drawn = Draws(bar);
    // At speed 0 the bar is still drawn with zero width, unlike the case without a ceiling further
    // down, where no command is issued.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0]->rect.width, indicator->speed_w * c.fraction, 1e-3f);
    EXPECT_FLOAT_EQ(drawn[0]->rect.height, indicator->speed2_h);
  }
  // A gauge without a ceiling shows no bar rather than an endless one.
  indicator->MaxSpeed = 0;
  world->RunInterface();
  EXPECT_TRUE(Draws(bar).empty());
  // The one command left is the read-out, which does not depend on MaxSpeed.
  EXPECT_EQ(Commands().size(), 1u);
}

// The read-out rounds exactly as printf's "%.2f" does, ties and long fractions included.
TEST(SpeedText, ReadsAsPrintfWould) {
  // 0.125 and 0.375 are exact in binary and so true ties, while 2.675f lies just below its tie.
  // Negative zero and -1.25 cover the sign, and 3e9 exceeds a signed 32-bit integer.
  std::vector<float> speeds = {0.0f, -0.0f, 0.005f, 0.015f, 0.125f, 0.375f, 2.675f, 1.005f, 0.994999f,
                               9.995f, 99.995f, 199.125f, 209.999f, 1e7f + 0.5f, 3e9f, -1.25f};
  // Steps of 1/16 up to about 250, with a small extra that changes from step to step. Where i is a
  // multiple of 7 the extra is zero and real ties remain, for example i = 14 gives exactly 0.875.
  for (int i = 0; i < 4000; ++i) speeds.push_back(static_cast<float>(i) * 0.0625f + static_cast<float>(i % 7) * 0.001f);
  for (float v : speeds) {
    char want[64];
    std::snprintf(want, sizeof want, "%.2f SPD", static_cast<double>(v));
    ASSERT_EQ(ModernIndicator::SpeedText(v), want) << v;
  }
}

// This craft gets no Rigidbody, so the read-out has to cope with a missing body and treat the
// speed as zero.
TEST_F(CockpitOverlay, ReadOutWithoutABodyShowsZero) {
  FlightViewState::indexCamera = 1;
  Build({1024, 600});
  world->RunInterface();
  EXPECT_TRUE(world->gui.drawList().HasText("0.00 SPD"));
  EXPECT_EQ(ModernIndicator::SpeedText(1234.5f), "1234.50 SPD");
}

TEST_F(CockpitOverlay, OwnSkinStylesTheReadOutWithoutChangingTheSkin) {
  auto skin = GuiSkin::MakeDefault();
  skin->label.normal.textColor = Color::Red();
  skin->label.fontSize = 40;
  FlightViewState::indexCamera = 1;
  Build({2048, 1200}, [&](ModernIndicator& i) { i.skin = skin; });
  world->RunInterface();
  auto labels = world->gui.drawList().FindText("0.00 SPD");
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->textColor, Color::Red());
  // The gauge is 0.06 * 1200 = 72 high, and 0.4 * 72 = 28.8 truncates to 28. The skin supplies the
  // colour but its own size of 40 is overridden, and must still be 40 afterwards because the skin
  // object is shared.
  EXPECT_EQ(labels[0]->fontSize, 28);
  EXPECT_EQ(skin->label.fontSize, 40);
  EXPECT_EQ(world->gui.skin, nullptr);
}

TEST_F(CockpitOverlay, RadarFollowsTheCockpitCamera) {
  TextureRef disc = Tex("disc", 64, 64), frame = Tex("frame", 64, 64);
  // The radar comes first in the pass, so it sees the switch one pass late at most.
  auto* radar = Make("radar")->AddComponent<RadarSystem>();
  radar->NavBG = disc;
  // Starting outside the cockpit keeps the radar off, so the disc can appear later only through
  // the switch.
  FlightViewState::indexCamera = 0;
  Build({1024, 600}, [&](ModernIndicator& i) { i.Crosshair_in = frame; });
  Frames(2);
  EXPECT_TRUE(Commands().empty());

  FlightViewState::indexCamera = 1;
  Frames(1);
  EXPECT_EQ(Draws(frame).size(), 1u);
  Frames(1);
  EXPECT_EQ(Draws(frame).size(), 1u);
  EXPECT_EQ(Draws(disc).size(), 1u);

  FlightViewState::indexCamera = 2;
  // Two frames, because the radar may still draw in the first one, before the indicator has
  // cleared the flag.
  Frames(2);
  EXPECT_TRUE(Commands().empty());
}

}  // namespace
