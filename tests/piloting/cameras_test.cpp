/*
 * Checks the flight cameras in a headless world: switching between chase and cockpit views, the
 * chase camera's motion, the shake after a hit and the fixed zoom view. Tests build a craft and
 * cameras from components, run frames or physics steps, then compare positions, enabled cameras
 * and log lines. Campaign, fighter type, camera index and flight mode are static and read by the
 * components, so the base fixture resets them around each test. Table tests call Fresh for a new
 * world per row and must set campaign and fighter after it, because Fresh resets those too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "piloting/camera_set.h"
#include "piloting/camera_shake.h"
#include "piloting/camera_zoom.h"
#include "piloting/flight_view.h"
#include "piloting/player_manager.h"
#include "platform/render/camera.h"
#include "support/world_fixture.h"

using namespace platform;
using sortie::CameraShake;
using sortie::FlightView;
using R = sortie::MenuStartRecord;

namespace {

constexpr float kStep = 0.02f;  // one frame of this length runs exactly one physics step
constexpr float kHit = 0.2f;    // what a hit on the player's craft asks for

::testing::AssertionResult Near(Vec3 a, Vec3 b, float tol) {
  // The bound is inclusive, so a tolerance of 0 accepts an identical position, as the test without
  // a target needs.
  if (Vec3::Distance(a, b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

class Cameras : public testing_support::WorldTest {
 protected:
  Cameras() { Reset(); }
  ~Cameras() override { Reset(); }
  /// A new world, so one test can build several scenes.
  void Fresh() {
    // The host was built on the old world, so it goes first, before that world is replaced.
    host.reset();
    world = std::make_unique<World>(1);
    host = std::make_unique<HeadlessHost>(*world);
    World::SetCurrent(world.get());
    Reset();
  }
  // Puts the shared static state back to its start. A modestatic of 0 is normal flight, the mode
  // in which a shake may run.
  static void Reset() {
    R::ResetToInitial();
    sortie::FlightViewState::indexCamera = 0;
    sortie::GameUIState::modestatic = 0;
  }

  /// The chase camera with its camera set, plus cockpit cameras added as the marker would.
  FlightView* View(int cockpitCameras) {
    GameObject* chase = Make("ChaseCamera");
    chase->AddComponent<Camera>();
    FlightView* view = chase->AddComponent<FlightView>();
    for (int i = 0; i < cockpitCameras; ++i) {
      GameObject* cam = Make("cockpit" + std::to_string(i + 1));
      cam->AddComponent<Camera>();
      // The chase camera already holds index 0, so cockpit cameras take indices from 1 in the
      // order they are added.
      view->AddCamera(cam);
    }
    return view;
  }

  /// Index of every entry whose camera is enabled.
  static std::vector<int> Enabled(const FlightView& view) {
    // Reports positions in the camera list, not a running count, so empty or camera-less entries
    // leave gaps: an enabled chase camera is 0 whatever follows it.
    std::vector<int> on;
    for (size_t i = 0; i < view.Cameras.size(); ++i)
      if (GameObject* o = view.Cameras[i].Get())
        if (auto* c = o->GetComponent<Camera>(); c && c->enabled()) on.push_back(static_cast<int>(i));
    return on;
  }
};

// [SECTION] camera list and switching

TEST_F(Cameras, ListStartsWithTheChaseCameraAndLogsEachLength) {
  // The logged number is the list length after each addition: 1 for the chase camera itself, then
  // 2 and 3 for the two cockpit cameras.
  FlightView* view = View(2);
  ASSERT_EQ(view->Cameras.size(), 3u);
  EXPECT_EQ(view->Cameras[0].Get(), view->gameObject());
  EXPECT_TRUE(logs.Has("Add Camera=1"));
  EXPECT_TRUE(logs.Has("Add Camera=3"));
}

// The default is index 1 when a cockpit camera exists, and each press moves one on and wraps at
// the list length. With two cockpit cameras the list has three entries, so presses from 1 give 2,
// 0, 1, 2. With none the list has one entry, so a press goes from 0 back to 0.
TEST_F(Cameras, DefaultOpensOnTheFirstCockpitCameraAndTheButtonCycles) {
  struct Case {
    int cockpit;
    int defaultIndex;
    std::vector<int> presses;  // index after each press
  } cases[] = {
      {2, 1, {2, 0, 1, 2}},
      {1, 1, {0, 1, 0}},
      {0, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    Fresh();
    FlightView* view = View(c.cockpit);
    // Fresh does not clear the logs, so a line from the row before could break the last row, which
    // expects no default switch to be logged.
    logs.Clear();
    view->SwitchDefaultCameras();
    EXPECT_EQ(FlightView::indexCamera, c.defaultIndex) << c.cockpit;
    if (c.cockpit > 0) {
      EXPECT_EQ(Enabled(*view), std::vector<int>{1});
      EXPECT_TRUE(logs.Has("SwitchDefaultCameras to 1"));
    } else {
      // The authored enable states stay as they were.
      EXPECT_EQ(Enabled(*view), std::vector<int>{0});
      EXPECT_FALSE(logs.HasFragment("SwitchDefaultCameras"));
    }
    for (int expected : c.presses) {
      view->SwitchCameras();
      EXPECT_EQ(FlightView::indexCamera, expected) << c.cockpit;
      EXPECT_EQ(Enabled(*view), std::vector<int>{expected}) << c.cockpit;
      EXPECT_TRUE(logs.Has("Switch Cameras to " + std::to_string(expected)));
    }
  }
}

TEST_F(Cameras, MissingEntriesAndEntriesWithoutCameraAreSkipped) {
  FlightView* view = View(1);
  GameObject* bare = Make("bare");
  view->AddCamera(bare);
  GameObject* gone = Make("gone");
  gone->AddComponent<Camera>();
  view->AddCamera(gone);
  world->Destroy(gone);
  world->FlushDestroys();

  view->SwitchDefaultCameras();
  // The list is chase 0, cockpit 1, bare object 2 and destroyed object 3. Dead entries keep their
  // place, so the cycle from 1 runs 2, 3, 0, 1. The three presses after the loop walk 2, 3, 0
  // again, now checking which cameras are on.
  for (int expected : {2, 3, 0, 1}) {
    view->SwitchCameras();
    EXPECT_EQ(FlightView::indexCamera, expected);
  }
  // Selecting the bare entry or the destroyed one leaves every camera off.
  view->SwitchCameras();
  EXPECT_TRUE(Enabled(*view).empty());
  view->SwitchCameras();
  EXPECT_TRUE(Enabled(*view).empty());
  view->SwitchCameras();
  EXPECT_EQ(Enabled(*view), std::vector<int>{0});
}

// The window disappears only when three things hold together: the REPUBLIC campaign, its fighter
// type 2 and camera index 1. Type 1 runs the same steps as a control. The later switches show that
// the window comes back on the other views and is hidden again on return.
TEST_F(Cameras, TarvoskHidesItsWindowOnlyOnTheFirstCockpitCamera) {
  for (int type : {2, 1}) {
    Fresh();
    R::word_select_mode = R::REPUBLIC;
    R::fighterW2_type = type;
    FlightView* view = View(2);
    GameObject* window = Make("TarvoskWindow");
    view->TARVOSKWindowObj = window;
    logs.Clear();

    view->SwitchDefaultCameras();
    EXPECT_EQ(window->activeSelf(), type != 2) << type;
    EXPECT_EQ(logs.Has("Disabled Windows"), type == 2);
    view->SwitchCameras();  // cockpit 2
    EXPECT_TRUE(window->activeSelf());
    view->SwitchCameras();  // chase
    EXPECT_TRUE(window->activeSelf());
    view->SwitchCameras();  // cockpit 1
    EXPECT_EQ(window->activeSelf(), type != 2) << type;
  }
  // REBELLION fighter 2 is not the Tarvosk, and an unset window is skipped.
  Fresh();
  R::fighter_type = 2;
  FlightView* view = View(1);
  GameObject* window = Make("TarvoskWindow");
  view->TARVOSKWindowObj = window;
  view->SwitchDefaultCameras();
  EXPECT_TRUE(window->activeSelf());
  R::word_select_mode = R::REPUBLIC;
  R::fighterW2_type = 2;
  view->TARVOSKWindowObj.Reset();
  view->SwitchDefaultCameras();
  // Reaching index 1 shows that the switch completed even though there was no window to hide.
  EXPECT_EQ(FlightView::indexCamera, 1);
}

TEST_F(Cameras, MarkerRegistersTheCockpitCamerasOfTheCraft) {
  GameObject* craft = Make("Korvane");
  auto* indicator = craft->AddComponent<sortie::CockpitCameras>();
  for (int i = 0; i < 2; ++i) {
    GameObject* cam = world->CreateGameObject("cockpit", craft->transform());
    indicator->CockpitCamera.emplace_back(cam->AddComponent<Camera>());
  }
  craft->AddComponent<sortie::PlayerManager>();
  GameObject* chase = Make("ChaseCamera");
  chase->AddComponent<Camera>();
  FlightView* view = chase->AddComponent<FlightView>();
  // The test neither adds the cockpit cameras nor sets Target. The components must find each other
  // within this first frame, which gives one chase camera plus two cockpit cameras.
  Frames(1);
  EXPECT_EQ(view->Cameras.size(), 3u);
  EXPECT_EQ(view->Target.Get(), craft);
  EXPECT_TRUE(logs.Has("Add Camera=3"));
}

// [SECTION] chase camera

struct Chase {
  GameObject* craft;
  FlightView* view;
};

class ChaseCamera : public Cameras {
 protected:
  // The pull weakens as the lag shrinks, so the last few centimetres take a couple of minutes.
  static constexpr int kSettle = 6000;
  // Places a craft with a player manager and a lone chase camera, which starts at the given point
  // so that it has a lag to close.
  Chase Build(Vec3 cameraAt) {
    GameObject* craft = Make("Korvane");
    craft->AddComponent<sortie::PlayerManager>();
    FlightView* view = View(0);
    view->transform()->SetPosition(cameraAt);
    return {craft, view};
  }
  // Drives the world directly at the physics step length. The 6000 settling steps come to 120
  // seconds of world time.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world->Step(kStep);
  }
};

TEST_F(ChaseCamera, SettlesBehindAndAboveTheCraftLookingAhead) {
  struct Case {
    int fighter;
    int campaign;
    // Where the camera should come to rest relative to a craft at the origin with its nose along
    // +Z, so a negative z is behind it.
    Vec3 rest;
  } cases[] = {
      {0, R::REBELLION, {0, 4.2f, -6}},
      {4, R::REBELLION, {0, 12, -40}},  // the freighter
      {4, R::REPUBLIC, {0, 4.2f, -6}},
  };
  for (const Case& c : cases) {
    Fresh();
    R::word_select_mode = c.campaign;
    R::fighter_type = c.fighter;
    // Both campaigns get the same fighter number, so the campaign alone decides whether type 4
    // uses the freighter's longer distance.
    R::fighterW2_type = c.fighter;
    Chase s = Build({30, -20, 50});
    Steps(kSettle);
    EXPECT_TRUE(Near(s.view->transform()->position(), c.rest, 0.05f)) << c.fighter << "/" << c.campaign;
    // The camera looks at a point Offset.x ahead of the craft, not at the craft. A dot product
    // above 0.9999 allows an error of about 0.8 degrees.
    const Vec3 ahead = Vec3{0, 0, s.view->Offset.x} - s.view->transform()->position();
    EXPECT_GT(Vec3::Dot(s.view->transform()->forward(), ahead.Normalized()), 0.9999f);
  }
}

TEST_F(ChaseCamera, FollowsATurnedCraftAndCatchesUpFasterTheFurtherItLags) {
  Chase s = Build({0, 0, 0});
  s.craft->transform()->SetPosition({100, 0, 0});
  s.craft->transform()->SetEulerAngles({0, 90, 0});  // nose along +X
  Steps(kSettle);
  // With the nose along +X, six units behind the craft at x = 100 is x = 94, and the height of 4.2
  // is unaffected by the turn.
  EXPECT_TRUE(Near(s.view->transform()->position(), {94, 4.2f, 0}, 0.05f));

  // At rest the direction no longer moves, so one step closes dt x lag x 0.5 of the lag.
  for (float lag : {10.0f, 20.0f}) {
    s.view->transform()->SetPosition(Vec3{94, 4.2f, 0} + Vec3{0, 0, lag});
    Steps(1);
    const float moved = lag - Vec3::Distance(s.view->transform()->position(), {94, 4.2f, 0});
    // The distance closed grows with the square of the lag. A lag of 10 gives 0.02 x 10 x 0.5 x 10
    // = 1 unit in one step, and a lag of 20 gives 4 units.
    EXPECT_NEAR(moved, kStep * lag * 0.5f * lag, 1e-3f) << lag;
  }
}

// There is no craft in this world, so Target stays empty and the physics steps must not move the
// camera at all.
TEST_F(ChaseCamera, EmptyTargetLeavesTheCameraAlone) {
  FlightView* view = View(0);
  view->transform()->SetPosition({1, 2, 3});
  Steps(10);
  EXPECT_TRUE(Near(view->transform()->position(), {1, 2, 3}, 0.0f));
  EXPECT_FALSE(view->Target);
}

// [SECTION] shake

class Shake : public Cameras {
 protected:
  /// A craft carrying the shake, each mount of both campaigns on its own child at a distinct place.
  CameraShake* Build() {
    GameObject* craft = Make("Korvane");
    shake = craft->AddComponent<CameraShake>();
    for (int campaign : {R::REBELLION, R::REPUBLIC})
      for (int type = 0; type <= 5; ++type) {
        CameraShake::Mounts m = shake->MountsOf(campaign, type);
        for (CameraShake::TransformRef* mount : {m.f, m.f2, m.b}) {
          // A null pointer means that this fighter has no such mount, which is why the counts in
          // the tests differ between two and three.
          if (!mount) continue;
          GameObject* o = world->CreateGameObject("mount", craft->transform());
          // The x coordinate is the mount's index in the list, which Home relies on. It must be
          // read before the push, while the size still equals that index.
          o->transform()->SetLocalPosition({static_cast<float>(mounts.size()), 1, 2});
          *mount = o->transform();
          mounts.push_back(o->transform());
        }
      }
    Frames(1);
    return shake;
  }
  std::vector<Vec3> Positions() const {
    std::vector<Vec3> p;
    for (Transform* t : mounts) p.push_back(t->localPosition());
    return p;
  }
  static Vec3 Home(size_t i) { return {static_cast<float>(i), 1, 2}; }
  /// Mounts away from home.
  std::vector<Transform*> Moved() const {
    // The comparison is exact on purpose: after a shake a mount must be back at its stored place,
    // not merely near it.
    std::vector<Transform*> out;
    for (size_t i = 0; i < mounts.size(); ++i)
      if (mounts[i]->localPosition() != Home(i)) out.push_back(mounts[i]);
    return out;
  }
  bool AllHome() const { return Moved().empty(); }

  CameraShake* shake = nullptr;
  std::vector<Transform*> mounts;
};

TEST_F(Shake, AHitShakesOnlyTheFlownFightersMountsForItsTime) {
  struct Case {
    int campaign, type;
    int mountCount;
  } cases[] = {
      {R::REBELLION, 0, 2}, {R::REBELLION, 1, 2}, {R::REBELLION, 4, 3}, {R::REBELLION, 5, 2},
      {R::REBELLION, 7, 2}, {R::REPUBLIC, 0, 2},  {R::REPUBLIC, 2, 2},  {R::REPUBLIC, 5, 2},
      {R::REPUBLIC, -1, 2},
  };
  for (const Case& c : cases) {
    Fresh();
    // Fresh has destroyed the earlier world, so these pointers are dead. Clearing them also
    // restarts the indices that Home counts on.
    mounts.clear();
    R::word_select_mode = c.campaign;
    (c.campaign == R::REPUBLIC ? R::fighterW2_type : R::fighter_type) = c.type;
    Build();
    CameraShake::Mounts m = shake->FlownMounts();
    std::vector<Transform*> expected;
    for (CameraShake::TransformRef* mount : {m.f, m.f2, m.b})
      if (mount) expected.push_back(mount->Get());
    ASSERT_EQ(static_cast<int>(expected.size()), c.mountCount);
    // The fighter outside 1..5 uses fighter 0's pair.
    if (c.type == 7 || c.type == -1) {
      CameraShake::Mounts zero = shake->MountsOf(c.campaign, 0);
      // These are pointers to the component's fields, so equality means that the same mount fields
      // are used, not just equal contents.
      EXPECT_EQ(m.f, zero.f);
      EXPECT_EQ(m.b, zero.b);
    }

    shake->gameObject()->SendMessage("CamShake", kHit);
    Frames(1);
    std::vector<Transform*> moved = Moved();
    // Both lists are sorted because only the set of moved mounts matters. Equality shows that each
    // flown mount moved and that the other fighters' mounts did not.
    std::sort(moved.begin(), moved.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(moved, expected) << c.campaign << "/" << c.type;
    for (size_t i = 0; i < mounts.size(); ++i)
      EXPECT_LE(Vec3::Distance(mounts[i]->localPosition(), Home(i)), 0.1f + 1e-5f);
    Frames(10);  // 11/60 s: still shaking
    EXPECT_GT(shake->shake, 0.0f);
    // This makes 14 frames, about 0.23 s, which is past the 0.2 s of the hit. The remaining time
    // must end at exactly zero.
    Frames(3);
    EXPECT_EQ(shake->shake, 0.0f);
    EXPECT_TRUE(AllHome()) << c.campaign << "/" << c.type;
  }
}

TEST_F(Shake, ASecondHitDuringAShakeIsIgnored) {
  Build();
  shake->CamShake(kHit);
  Frames(6);  // 0.1 s
  const float left = shake->shake;
  shake->gameObject()->SendMessage("CamShake", kHit);
  // A restart would have put the full 0.2 s back, whereas about 0.1 s is left at this point.
  EXPECT_EQ(shake->shake, left);
  Frames(5);
  EXPECT_GT(shake->shake, 0.0f);
  Frames(3);  // 0.2 s after the first hit, not the second
  EXPECT_EQ(shake->shake, 0.0f);
  EXPECT_TRUE(AllHome());
  // From rest a new hit shakes again, from where the mounts are now.
  mounts[0]->SetLocalPosition({9, 9, 9});
  shake->CamShake(kHit);
  // The home position is taken when a shake starts, not once at start-up, so a mount that was
  // moved while at rest keeps its new place.
  EXPECT_EQ(shake->originalPosF, Vec3(9, 9, 9));
}

TEST_F(Shake, LeavingNormalFlightPutsTheMountsBackInThatFrame) {
  Build();
  shake->CamShake(kHit);
  Frames(3);
  EXPECT_FALSE(AllHome());
  // Only 0.05 s of the shake has run, so the zero after the next frame comes from the mode change
  // and not from the time running out.
  sortie::GameUIState::modestatic = 2;
  Frames(1);
  EXPECT_EQ(shake->shake, 0.0f);
  EXPECT_TRUE(AllHome());

  // A hit that arrives out of normal flight never shows.
  shake->CamShake(kHit);
  Frames(1);
  EXPECT_EQ(shake->shake, 0.0f);
  EXPECT_TRUE(AllHome());
}

TEST_F(Shake, ShakeLengthsThatCouldNeverRunDownAreRefused) {
  Build();
  // NaN needs its own case: comparisons such as v <= 0 are false for it, so a plain range check
  // could let it through, and subtracting time from it would never reach zero.
  for (float v : {0.0f, -0.5f, std::nanf("")}) {
    shake->CamShake(v);
    EXPECT_EQ(shake->shake, 0.0f) << v;
  }
  // Whole-number lengths by message still count.
  shake->gameObject()->SendMessage("CamShake", 1);
  // No frame has run since the message, so the whole length is still there. It was sent as an int
  // and must arrive as 1.0.
  EXPECT_EQ(shake->shake, 1.0f);
}

TEST_F(Shake, MissingMountsAreSkipped) {
  GameObject* craft = Make("Korvane");
  shake = craft->AddComponent<CameraShake>();
  GameObject* b = world->CreateGameObject("back", craft->transform());
  b->transform()->SetLocalPosition({0, 1, 0});
  // Only the back mount is set, so the shake meets empty mounts both when it stores the home
  // positions and when it puts them back.
  shake->camWTransformB = b->transform();
  Frames(1);
  shake->CamShake(kHit);
  Frames(20);
  EXPECT_EQ(b->transform()->localPosition(), Vec3(0, 1, 0));
  EXPECT_EQ(shake->shake, 0.0f);
}

// [SECTION] zoom

TEST_F(Cameras, ZoomGivesTheMainCameraAFixedOrthographicView) {
  GameObject* mainObj = Make("Main");
  mainObj->SetTag("MainCamera");
  Camera* main = mainObj->AddComponent<Camera>();
  GameObject* own = Make("Zoom");
  Camera* ownCam = own->AddComponent<Camera>();
  // The zoom object's own camera is switched off and serves here as the source of the clip planes
  // that the main camera receives.
  ownCam->SetEnabled(false);
  ownCam->nearClipPlane = 2.0f;
  ownCam->farClipPlane = 50.0f;
  auto* zoom = own->AddComponent<sortie::CameraZoom>();
  EXPECT_FLOAT_EQ(zoom->orthographicSize, 5.0f);
  EXPECT_FLOAT_EQ(zoom->aspect, 1.33333f);
  // Size and aspect are set before the first frame, because that frame is the one expected to
  // apply them to the main camera.
  zoom->orthographicSize = 10.0f;
  zoom->aspect = 2.0f;
  Frames(1);

  EXPECT_TRUE(main->orthographic);
  EXPECT_FLOAT_EQ(main->nearClipPlane, 2.0f);
  EXPECT_FLOAT_EQ(main->farClipPlane, 50.0f);
  // The view spans -20..20 by -10..10 whatever the screen's shape.
  for (Vec2 screen : {Vec2{1024, 600}, Vec2{600, 600}}) {
    const Mat4 p = main->ProjectionMatrix(screen);
    // Half the height is the orthographic size, 10, and half the width is 10 x 2 = 20. The point
    // (20, 10) must therefore land on the corner (1, 1) for both the wide and the square screen.
    const Vec4 corner = p * Vec4{20.0f, 10.0f, 10.0f, 1.0f};
    EXPECT_NEAR(corner.x / corner.w, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y / corner.w, 1.0f, 1e-5f);
  }
}

TEST_F(Cameras, ZoomWithoutAMainCameraDoesNothing) {
  GameObject* own = Make("Zoom");
  own->AddComponent<sortie::CameraZoom>();
  Frames(1);
  // The test passes if the frame runs through with no camera tagged as the main one.
  SUCCEED();
}

}  // namespace
