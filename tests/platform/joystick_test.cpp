/*
 * Drives an on-screen joystick with simulated pointers and checks the messages it sends, the axes
 * it computes and what it draws. A pointer call is followed by a frame, in which the stick takes
 * the touch, updates its knob and messages its receivers. A listener component records those
 * messages in order for the tests to read. Pointer positions are in pixels with y down, while
 * stick axes have y up, so the fixture's helpers flip the sign.
 */
#include "platform/touch/joystick.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/ui_elements.h"
#include "platform/scene/game_object.h"
#include "support/world_fixture.h"

using namespace platform;

namespace {

/// Keeps every joystick message it is sent, as the move it reads back.
class Listener : public Component {
 public:
  struct Heard {
    std::string message;
    JoystickMove move;
  };
  // Both handlers append to one list, so the order of moves and ends is kept as well as their
  // number.
  Listener() {
    OnMessage(Joystick::kMoveMessage, [this](const MessageArg& a) { heard.push_back({"move", Joystick::Read(a)}); });
    OnMessage(Joystick::kMoveEndMessage, [this](const MessageArg& a) { heard.push_back({"end", Joystick::Read(a)}); });
  }
  int Count(const std::string& message) const {
    int n = 0;
    for (const Heard& h : heard) n += h.message == message;
    return n;
  }
  std::vector<Heard> heard;
};

class JoystickTest : public testing_support::WorldTest {
 protected:
  // The last step runs one frame so that the stick is set up before a test touches it.
  JoystickTest() {
    stick = Make("Move_Turn_Joystick")->AddComponent<Joystick>();
    listener = Make("Korvane")->AddComponent<Listener>();
    stick->AddReceiver(listener->gameObject());
    Frames(1);
  }

  /// The base centre in interface pixels (y down), where the pointer helpers work.
  Vec2 Centre() const { return {stick->screenPosition.x * 1024.0f, stick->screenPosition.y * 600.0f}; }
  /// A point given in y-up offsets from the centre, as a player drags the knob.
  Vec2 At(Vec2 upOffset) const { return Centre() + Vec2{upOffset.x, -upOffset.y}; }
  // Needs at least one message heard, since back() on an empty vector is undefined.
  const Listener::Heard& Last() const { return listener->heard.back(); }

  Joystick* stick = nullptr;
  Listener* listener = nullptr;
};

TEST_F(JoystickTest, DragReportsEveryFrameAndReleaseReportsOnce) {
  host->PointerDown(Centre());
  Frames(1);
  ASSERT_EQ(listener->Count("move"), 1);
  EXPECT_EQ(Last().move.joystickName, "Move_Turn_Joystick");
  EXPECT_EQ(Last().move.axis, Vec2(0, 0));
  // 45 of the 90 pixel radius on both axes gives 0.5 each. One move from the press and three from
  // the held frames make four.
  host->PointerMove(At({45, 45}));
  Frames(3);  // held still after the move: still reported
  EXPECT_EQ(listener->Count("move"), 4);
  EXPECT_NEAR(Last().move.axis.x, 0.5f, 1e-5f);
  EXPECT_NEAR(Last().move.axis.y, 0.5f, 1e-5f);
  EXPECT_TRUE(stick->held());

  // The release frame sends an end in place of a move, so the move count stays at four. The
  // message still carries 0.5 although the stick's own axis is already back at zero.
  host->PointerUp(At({45, 45}));
  Frames(3);
  EXPECT_EQ(listener->Count("end"), 1);
  EXPECT_EQ(listener->Count("move"), 4);
  EXPECT_EQ(Last().message, "end");
  EXPECT_NEAR(Last().move.axis.x, 0.5f, 1e-5f) << "the end carries the values at release";
  EXPECT_FALSE(stick->held());
  EXPECT_EQ(stick->axis(), Vec2(0, 0));
}

// The dead zone is measured on the distance, not per axis: (-6, 7) is 9.2 pixels out and reads
// zero. Past it the value is not rescaled, so 12 pixels give 12/90. Beyond the rim the offset is
// shortened along its direction, so (-200, -200) gives -0.707 on both axes.
TEST_F(JoystickTest, AxesFollowTheKnobInsideTheZoneWithADeadZone) {
  struct Case {
    Vec2 offset;  // y up, pixels (zone radius 90, dead zone 11.25)
    Vec2 axis;
  } cases[] = {
      {{0, 0}, {0, 0}},        {{10, 0}, {0, 0}},        {{-6, 7}, {0, 0}},     {{12, 0}, {12.0f / 90, 0}},
      {{45, 0}, {0.5f, 0}},    {{0, 90}, {0, 1}},        {{0, -90}, {0, -1}},   {{-30, 60}, {-1.0f / 3, 2.0f / 3}},
      {{300, 0}, {1, 0}},      {{-200, -200}, {-0.70711f, -0.70711f}},
  };
  for (const Case& c : cases) {
    // The touch starts at the centre and is then dragged, because one that lands outside the zone
    // would not take the stick and the far offsets could not be tested.
    host->PointerDown(Centre());
    Frames(1);
    host->PointerMove(At(c.offset));
    Frames(1);
    EXPECT_NEAR(Last().move.axis.x, c.axis.x, 1e-4f) << c.offset.x << ", " << c.offset.y;
    EXPECT_NEAR(Last().move.axis.y, c.axis.y, 1e-4f) << c.offset.x << ", " << c.offset.y;
    EXPECT_LE(stick->knobOffset().Length(), stick->zoneRadius + 1e-3f);
    host->PointerUp(At(c.offset));
    Frames(1);
  }
}

TEST_F(JoystickTest, OnlyATouchLandingInTheZoneTakesTheStickAndOnlyThatFingerDrivesIt) {
  // 95 pixels lies just beyond the radius of 90.
  host->PointerDown(At({95, 0}));
  Frames(2);
  EXPECT_FALSE(stick->held());
  EXPECT_TRUE(listener->heard.empty());
  host->PointerUp(At({95, 0}));
  Frames(1);

  host->PointerDown(At({80, 0}), 3);
  Frames(1);
  host->PointerDown(At({-40, 0}), 4);  // a second finger on the stick does not steal it
  host->PointerMove(At({-80, 0}), 4);
  Frames(1);
  // Finger 3 at 80 pixels gives 80/90 = 0.89. Had finger 4 taken over, the value would be
  // negative.
  EXPECT_GT(Last().move.axis.x, 0.8f);
  host->PointerUp(At({-80, 0}), 4);
  Frames(1);
  EXPECT_EQ(listener->Count("end"), 0);
  host->PointerMove(At({0, 500}), 3);  // dragged far out of the zone: still held, pinned at the rim
  Frames(1);
  EXPECT_NEAR(Last().move.axis.y, 1.0f, 1e-5f);
  host->PointerUp(At({0, 500}), 3);
  Frames(1);
  EXPECT_EQ(listener->Count("end"), 1);
}

TEST_F(JoystickTest, SwitchedOffItLetsGoHidesAndIgnoresTouches) {
  host->PointerDown(At({40, 0}));
  Frames(1);
  // Switching off during a drag has to send an end, or receivers would go on acting on the last
  // move.
  stick->enable = false;
  Frames(1);
  EXPECT_EQ(listener->Count("end"), 1);
  EXPECT_FALSE(stick->held());
  host->PointerUp(At({40, 0}));
  // This press comes while the stick is off, so the move count stays at the one from the first
  // frame.
  host->PointerDown(At({40, 0}));
  Frames(2);
  EXPECT_EQ(listener->Count("move"), 1);
  EXPECT_TRUE(world->gui.drawList().commands.empty());

  // Deactivating the object while held also ends the drag.
  stick->enable = true;
  // Lifts the finger pressed while the stick was off, so that the next drag begins with a fresh
  // touch.
  host->PointerUp(At({40, 0}));
  Frames(1);
  host->PointerDown(At({40, 0}));
  Frames(1);
  stick->gameObject()->SetActive(false);
  // Checked without running a frame: deactivation sends the end at once.
  EXPECT_EQ(listener->Count("end"), 2);
}

TEST_F(JoystickTest, DrawsBaseAndKnobAsFlatCirclesOrItsTextures) {
  host->PointerDown(At({30, 20}));
  Frames(1);
  // A reference to the live list, so after the later frame it shows that frame's commands. The
  // base comes first and the knob second, which puts the knob on top.
  const auto& cmds = world->gui.drawList().commands;
  ASSERT_EQ(cmds.size(), 2u);
  const Vec2 c = Centre();
  EXPECT_EQ(cmds[0].rect, Rect(c.x - 90, c.y - 90, 180, 180));
  // The drag of 20 up becomes minus 20 in screen y, and the 45 is half the knob's 90 pixel size.
  EXPECT_EQ(cmds[1].rect, Rect(c.x + 30 - 45, c.y - 20 - 45, 90, 90)) << "the knob sits under the finger";
  EXPECT_EQ(cmds[0].texture, Joystick::DiscTexture());
  EXPECT_EQ(cmds[0].color, stick->baseColor);
  EXPECT_EQ(cmds[1].color, stick->knobColor);
  const TextureRef disc = Joystick::DiscTexture();
  EXPECT_EQ(disc->GetPixel(32, 32).a, 1.0f);
  EXPECT_EQ(disc->GetPixel(0, 0).a, 0.0f) << "round, not square";

  auto base = std::make_shared<Texture>("base", 8, 8);
  auto knob = std::make_shared<Texture>("knob", 8, 8);
  stick->baseTexture = base;
  stick->knobTexture = knob;
  host->PointerUp(At({30, 20}));
  Frames(1);
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].texture, base);
  EXPECT_EQ(cmds[1].texture, knob);
  EXPECT_EQ(cmds[1].rect, Rect(c.x - 45, c.y - 45, 90, 90)) << "released: back in the middle";
}

TEST_F(JoystickTest, ATouchOnTheStickDoesNotPressAButtonUnderIt) {
  auto* under = Make("under")->AddComponent<UiButton>();
  under->anchor = UiAnchor::Pixels({0, 0, 1024, 600});
  // Puts the full-screen button below the stick, so the stick gets the first claim on a touch.
  under->sortOrder = -1;
  int presses = 0;
  under->onPress = [&presses] { ++presses; };
  host->PointerDown(Centre());
  Frames(1);
  host->PointerUp(Centre());
  Frames(1);
  EXPECT_EQ(presses, 0);
  host->PointerDown({900, 100});
  Frames(1);
  EXPECT_EQ(presses, 1) << "the rest of the screen still reaches the button";
}

// The centre is half of 1024 by 600 plus the offset, (522, 280), and 60 of the 120 radius gives
// 0.5. CentreScreen counts y from the bottom, so it reports 600 - 280 = 320.
TEST_F(JoystickTest, SizesAndPlaceFollowTheSettings) {
  stick->zoneRadius = 120;
  stick->touchSize = 30;
  stick->deadZone = 0;
  stick->screenPosition = {0.5f, 0.5f};
  stick->pixelOffset = {10, -20};
  Frames(1);
  EXPECT_EQ(stick->ScreenRect(), Rect(512 + 10 - 120, 300 - 20 - 120, 240, 240));
  host->PointerDown({522, 280 - 60});  // 60 px above the centre
  Frames(1);
  EXPECT_NEAR(Last().move.axis.y, 0.5f, 1e-5f);
  EXPECT_EQ(stick->CentreScreen(), Vec2(522, 320));
}

TEST_F(JoystickTest, ReceiversNamesAndForeignArguments) {
  auto* second = Make("second")->AddComponent<Listener>();
  stick->AddReceiver(second->gameObject());
  stick->AddReceiver(second->gameObject());
  GameObject* gone = Make("gone");
  stick->AddReceiver(gone);
  // A destroyed receiver stays registered, and sending must pass over it and still reach the
  // others.
  world->Destroy(gone);
  stick->joystickName = "Camera_Joystick";
  Frames(1);
  host->PointerDown(Centre());
  Frames(1);
  ASSERT_EQ(second->heard.size(), 1u) << "a receiver added twice hears once";
  EXPECT_EQ(second->heard[0].move.joystickName, "Camera_Joystick");
  EXPECT_EQ(listener->heard.size(), 1u);

  // An argument that holds no joystick move, whether empty, an object or a number, reads back as a
  // move with an empty name, so a handler can be sent one without failing.
  EXPECT_EQ(Joystick::Read(MessageArg{}).joystickName, "");
  EXPECT_EQ(Joystick::Read(MessageArg{Ref<GameObject>(second->gameObject())}).joystickName, "");
  EXPECT_EQ(Joystick::Read(MessageArg{3}).joystickName, "");
}

}  // namespace
