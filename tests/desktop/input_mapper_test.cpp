/*
 * Drives the desktop input mapper with hand-built SDL events and checks what a game would read
 * from Input. Events go through Handle, FinishEvents then completes the frame's state, and the
 * test reads keys, buttons, axes, touches, pointer events and acceleration. NextFrame ages that
 * state, so a press or release shows as an edge for one frame while a held key stays down. No
 * window or device is needed, because the window size is given to the mapper directly. Positions
 * come in two spaces: touches and the mouse position count y upwards, pointer events count y
 * downwards.
 */
#include "platform/desktop/input_mapper.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Input;
using platform::Key;
using platform::PointerEventType;
using platform::TouchPhase;
using platform::Vec2;
using platform::Vec3;
using platform::desktop::InputMapper;

// The zeroed event leaves the scancode unset, so the mapper has to work from the key symbol. The
// repeat flag imitates the keyboard's auto-repeat while a key is held.
SDL_Event KeyEvent(SDL_Keycode sym, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event PadButton(Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = button;
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

// Takes SDL's raw range, -32768 to 32767. A stick event carries a single axis, so a two-axis
// position takes two events.
SDL_Event PadAxis(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

// Coordinates are window points with y down. The which argument tells a real mouse from the mouse
// events SDL makes out of touches, which carry SDL_TOUCH_MOUSEID.
SDL_Event MouseButton(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event MouseMove(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

// Finger positions are fractions of the window from 0 to 1, unlike the mouse's points.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// One host frame around the events: map, let the "world" look, then age the state.
class MapperTest : public ::testing::Test {
 protected:
  // The first size is in window points and the second in pixels. With both equal the scale is 1,
  // so tests can compare coordinates directly unless they set another size.
  void SetUp() override { mapper.SetWindowSize({800, 600}, {800, 600}); }
  void Feed(const SDL_Event& e) { mapper.Handle(e, in); }
  void Finish() { mapper.FinishEvents(in); }
  // Called once per frame after its events and before any read of Input, also in frames without
  // events: a held touch turns Stationary and an ended one goes away that way.
  void NextFrame() {
    in.BeginFrame();
    mapper.EndFrame();
  }
  InputMapper mapper;
  Input in;
};

struct AxisCase {
  SDL_Keycode sym;
  Key key;
  float horizontal, vertical;
};

// Each case takes a key through press, hold and release. The release also brings both axes back to
// 0, so the next case starts clean.
TEST_F(MapperTest, SteeringKeysSetTheirKeyAndTheAxes) {
  const AxisCase cases[] = {
      {SDLK_LEFT, Key::Left, -1, 0}, {SDLK_RIGHT, Key::Right, 1, 0}, {SDLK_UP, Key::Up, 0, 1},
      {SDLK_DOWN, Key::Down, 0, -1}, {SDLK_a, Key::A, -1, 0},         {SDLK_d, Key::D, 1, 0},
      {SDLK_w, Key::W, 0, 1},        {SDLK_s, Key::S, 0, -1},
  };
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.sym));
    Feed(KeyEvent(c.sym, true));
    Finish();
    EXPECT_TRUE(in.GetKeyDown(c.key));
    EXPECT_TRUE(in.GetKey(c.key));
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), c.horizontal);
    EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), c.vertical);
    // A second frame without events separates the edge from the state: GetKeyDown goes false while
    // GetKey stays true.
    NextFrame();
    Finish();
    EXPECT_FALSE(in.GetKeyDown(c.key));
    EXPECT_TRUE(in.GetKey(c.key));
    Feed(KeyEvent(c.sym, false));
    Finish();
    EXPECT_TRUE(in.GetKeyUp(c.key));
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 0.0f);
    NextFrame();
  }
}

TEST_F(MapperTest, OppositeKeysCancelAndRepeatsDoNotPressAgain) {
  Feed(KeyEvent(SDLK_LEFT, true));
  Feed(KeyEvent(SDLK_d, true));
  Finish();
  // Left arrow gives -1 and D gives +1, so they cancel even though they belong to different key
  // sets.
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0.0f);
  NextFrame();
  Feed(KeyEvent(SDLK_d, true, KMOD_NONE, true));
  Finish();
  EXPECT_FALSE(in.GetKeyDown(Key::D));
  EXPECT_TRUE(in.GetKey(Key::D));
}

TEST_F(MapperTest, GameKeysAndTheirNamedButtons) {
  // Space fires (the pad's A and "Fire"), Tab switches weapon (the pad's B); letters and Escape are plain keys.
  Feed(KeyEvent(SDLK_SPACE, true));
  Feed(KeyEvent(SDLK_TAB, true));
  Feed(KeyEvent(SDLK_z, true));
  Feed(KeyEvent(SDLK_x, true));
  Feed(KeyEvent(SDLK_c, true));
  Feed(KeyEvent(SDLK_ESCAPE, true));
  Finish();
  EXPECT_TRUE(in.GetKeyDown(Key::Space));
  EXPECT_TRUE(in.GetButtonDown("XBox_A"));
  EXPECT_TRUE(in.GetButtonDown("Fire"));
  EXPECT_TRUE(in.GetButtonDown("XBox_B"));
  for (Key k : {Key::Tab, Key::Z, Key::X, Key::C, Key::Escape}) EXPECT_TRUE(in.GetKeyDown(k));
  NextFrame();
  // Releasing Space lets go of both names bound to it, XBox_A and Fire, while Tab still holds
  // XBox_B.
  Feed(KeyEvent(SDLK_SPACE, false));
  Finish();
  EXPECT_TRUE(in.GetButtonUp("XBox_A"));
  EXPECT_FALSE(in.GetButton("Fire"));
  EXPECT_TRUE(in.GetButton("XBox_B"));
}

// Taking a toggle also clears it, so one key press switches the window once. The keys that toggle,
// F11 and Alt+Return, must not reach the game, while Return alone is an ordinary key.
TEST_F(MapperTest, FullscreenTogglesAreTakenByTheHost) {
  Feed(KeyEvent(SDLK_F11, true));
  EXPECT_TRUE(mapper.TakeFullscreenToggle());
  EXPECT_FALSE(mapper.TakeFullscreenToggle());
  Feed(KeyEvent(SDLK_RETURN, true, KMOD_LALT));
  EXPECT_TRUE(mapper.TakeFullscreenToggle());
  Finish();
  EXPECT_FALSE(in.GetKey(Key::F11));
  EXPECT_FALSE(in.GetKey(Key::Return));
  Feed(KeyEvent(SDLK_RETURN, true));
  EXPECT_FALSE(mapper.TakeFullscreenToggle());
  EXPECT_TRUE(in.GetKey(Key::Return));
}

TEST_F(MapperTest, GamepadButtonsMapToTheirNames) {
  const std::pair<Uint8, const char*> cases[] = {
      {SDL_CONTROLLER_BUTTON_A, "XBox_A"},           {SDL_CONTROLLER_BUTTON_B, "XBox_B"},
      {SDL_CONTROLLER_BUTTON_X, "XBox_X"},           {SDL_CONTROLLER_BUTTON_Y, "XBox_Y"},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "XBox_LB"}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "XBox_RB"},
      {SDL_CONTROLLER_BUTTON_BACK, "Cancel"},
  };
  for (const auto& [button, name] : cases) {
    SCOPED_TRACE(name);
    Feed(PadButton(button, true));
    Finish();
    EXPECT_TRUE(in.GetButtonDown(name));
    NextFrame();
    Finish();
    EXPECT_TRUE(in.GetButton(name));
    EXPECT_FALSE(in.GetButtonDown(name));
    Feed(PadButton(button, false));
    Finish();
    EXPECT_TRUE(in.GetButtonUp(name));
    EXPECT_FALSE(in.GetButton(name));
    NextFrame();
  }
}

// Stick values persist until the next axis event, so every case sends both axes, zeros included,
// to overwrite the previous position.
TEST_F(MapperTest, LeftStickDrivesTheAxesPastItsDeadZone) {
  struct Case {
    Sint16 x, y;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {3000, -3000, 0.0f, 0.0f},  // inside the dead zone: a resting stick must not drift
      {32767, 0, 1.0f, 0.0f},
      {-32768, 0, -1.0f, 0.0f},
      {0, -32768, 0.0f, 1.0f},  // stick up is SDL's negative y and the game's positive "Vertical"
      {0, 32767, 0.0f, -1.0f},
  };
  for (const Case& c : cases) {
    Feed(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, c.x));
    Feed(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, c.y));
    Finish();
    EXPECT_NEAR(in.GetAxis("Horizontal"), c.horizontal, 1e-4f) << c.x << "," << c.y;
    EXPECT_NEAR(in.GetAxis("Vertical"), c.vertical, 1e-4f) << c.x << "," << c.y;
    NextFrame();
  }
  // Half deflection reads less than half after the dead zone is taken out, but more than nothing.
  Feed(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 16384));
  Feed(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0));
  Finish();
  EXPECT_GT(in.GetAxis("Horizontal"), 0.3f);
  // Full deflection reads 1 and half reads under 0.5, so the travel beyond the dead zone is
  // stretched over the whole range and not merely cut off at its start.
  EXPECT_LT(in.GetAxis("Horizontal"), 0.5f);
  // A key wins over the stick on its axis.
  Feed(KeyEvent(SDLK_LEFT, true));
  Finish();
  // The stick is still held halfway right; adding the two would give a value well above -1.
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), -1.0f);
}

// The button and stick events carry device id 0 and the removal carries 12345, so held input is
// let go without the ids matching. The release has to appear as a normal button-up edge, or a game
// waiting for one would miss it.
TEST_F(MapperTest, UnpluggedPadLetsGoOfButtonsAndStick) {
  Feed(PadButton(SDL_CONTROLLER_BUTTON_A, true));
  Feed(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
  Finish();
  ASSERT_TRUE(in.GetButton("XBox_A"));
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 12345;
  Feed(removed);
  Finish();
  EXPECT_FALSE(in.GetButton("XBox_A"));
  EXPECT_TRUE(in.GetButtonUp("XBox_A"));
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0.0f);
}

TEST_F(MapperTest, MouseIsFingerZeroInBothSpaces) {
  Feed(MouseButton(100, 150, true));
  Finish();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, 0);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  // In the 600-pixel-high window, y 150 from the top becomes 600 - 150 = 450 from the bottom.
  EXPECT_EQ(in.GetTouch(0).position, (Vec2{100, 450}));  // touches are y up
  ASSERT_EQ(in.pointerEvents().size(), 1u);
  EXPECT_EQ(in.pointerEvents()[0].type, PointerEventType::Down);
  EXPECT_EQ(in.pointerEvents()[0].position, (Vec2{100, 150}));  // interface pixels are y down
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_EQ(in.mousePosition(), (Vec2{100, 450}));
  NextFrame();

  Finish();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_TRUE(in.pointerEvents().empty());
  NextFrame();

  // Several motions in a frame: one touch delta in total, one move event at the last place.
  Feed(MouseMove(110, 150));
  Feed(MouseMove(130, 140));
  Finish();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  // The delta runs from the press at (100, 150) to (130, 140): 30 to the right and, with y up, 150
  // - 140 = 10 upwards.
  EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{30, 10}));
  ASSERT_EQ(in.pointerEvents().size(), 1u);
  EXPECT_EQ(in.pointerEvents()[0].type, PointerEventType::Move);
  EXPECT_EQ(in.pointerEvents()[0].position, (Vec2{130, 140}));
  NextFrame();

  Feed(MouseButton(130, 140, false));
  Finish();
  // An ended touch is still listed for this one frame so the game can see the phase; the next
  // frame drops it.
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  ASSERT_EQ(in.pointerEvents().size(), 1u);
  EXPECT_EQ(in.pointerEvents()[0].type, PointerEventType::Up);
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  NextFrame();
  Finish();
  EXPECT_EQ(in.touchCount(), 0);
}

// A touch has one phase per frame, so a press and release in the same frame are spread over two:
// Began now, Ended in the next. Pointer events are a list and can hold both at once, in order.
TEST_F(MapperTest, ClickWithinOneFrameStillBeginsBeforeItEnds) {
  Feed(MouseButton(50, 60, true));
  Feed(MouseButton(50, 60, false));
  Finish();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  ASSERT_EQ(in.pointerEvents().size(), 2u);
  EXPECT_EQ(in.pointerEvents()[0].type, PointerEventType::Down);
  EXPECT_EQ(in.pointerEvents()[1].type, PointerEventType::Up);
  NextFrame();
  Finish();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  NextFrame();
  Finish();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(MapperTest, MotionWithoutAPressOnlyMovesTheMouse) {
  Feed(MouseMove(10, 20));
  Feed(MouseButton(10, 20, true, SDL_BUTTON_RIGHT));
  Finish();
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_TRUE(in.pointerEvents().empty());
  EXPECT_EQ(in.mousePosition(), (Vec2{10, 580}));
  // Input numbers the right button 1, which differs from SDL's own button constant. Unlike the
  // left button, it starts no touch and sends no pointer event.
  EXPECT_TRUE(in.GetMouseButtonDown(1));
}

// 400 by 300 points over 800 by 600 pixels is a scale of 2, so (100, 50) becomes (200, 100). The y
// flip uses the pixel height, after scaling: 600 - 100 = 500.
TEST_F(MapperTest, HighDpiScalesMousePointsToPixels) {
  mapper.SetWindowSize({400, 300}, {800, 600});
  Feed(MouseButton(100, 50, true));
  Finish();
  EXPECT_EQ(in.pointerEvents()[0].position, (Vec2{200, 100}));
  EXPECT_EQ(in.GetTouch(0).position, (Vec2{200, 500}));
}

TEST_F(MapperTest, RealFingersAreFurtherTouchesAndTheirMouseEchoIsIgnored) {
  Feed(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
  // SDL's mouse copy of the first finger, at the same spot: 0.5 * 800 = 400 and 0.25 * 600 = 150.
  // Accepting it would add a third touch and press mouse button 0.
  Feed(MouseButton(400, 150, true, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  Feed(Finger(SDL_FINGERDOWN, 91, 0.1f, 0.9f));
  Finish();
  ASSERT_EQ(in.touchCount(), 2);
  // SDL's ids 77 and 91 become 1 and 2 in order of arrival; 0 belongs to the mouse.
  EXPECT_EQ(in.GetTouch(0).fingerId, 1);
  EXPECT_EQ(in.GetTouch(0).position, (Vec2{400, 450}));
  EXPECT_EQ(in.GetTouch(1).fingerId, 2);
  EXPECT_FALSE(in.GetMouseButton(0));
  NextFrame();
  Feed(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f));
  Feed(Finger(SDL_FINGERUP, 91, 0.1f, 0.9f));
  Finish();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.GetTouch(0).position, (Vec2{400, 300}));
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Ended);
  ASSERT_EQ(in.pointerEvents().size(), 2u);
  EXPECT_EQ(in.pointerEvents()[0].fingerId, 1);
  EXPECT_EQ(in.pointerEvents()[1].type, PointerEventType::Up);
  EXPECT_EQ(in.pointerEvents()[1].fingerId, 2);
}

// The offset from the window's centre is measured in half window sizes, with y up and z fixed at
// -1. For (400, 450) that is x = 0 and y = (300 - 450) / 300 = -0.5.
TEST_F(MapperTest, MouseOffsetStandsInForTiltUntilASensorReports) {
  struct Case {
    int x, y;
    Vec3 expected;
  };
  const Case cases[] = {{400, 300, {0, 0, -1}}, {800, 300, {1, 0, -1}}, {0, 300, {-1, 0, -1}},
                        {400, 0, {0, 1, -1}},   {400, 450, {0, -0.5f, -1}}};
  for (const Case& c : cases) {
    Feed(MouseMove(c.x, c.y));
    Finish();
    Vec3 a = in.acceleration();
    EXPECT_NEAR(a.x, c.expected.x, 1e-4f) << c.x << "," << c.y;
    EXPECT_NEAR(a.y, c.expected.y, 1e-4f) << c.x << "," << c.y;
    EXPECT_NEAR(a.z, c.expected.z, 1e-4f) << c.x << "," << c.y;
    NextFrame();
  }
  // A phone held upright: SDL reports +g on y, the game expects gravity itself, -1 g.
  SDL_Event s{};
  s.type = SDL_SENSORUPDATE;
  // SDL gives acceleration in metres per second squared, so one standard gravity has to come out
  // as 1 g with its sign turned.
  s.sensor.data[1] = SDL_STANDARD_GRAVITY;
  Feed(s);
  // This corner would read as (1, 1, -1) under the mouse rule; once a sensor has reported, the
  // mouse must no longer affect the tilt.
  Feed(MouseMove(800, 0));
  Finish();
  EXPECT_NEAR(in.acceleration().x, 0.0f, 1e-5f);
  EXPECT_NEAR(in.acceleration().y, -1.0f, 1e-5f);
}

TEST_F(MapperTest, FocusLossReleasesEverythingHeld) {
  Feed(KeyEvent(SDLK_UP, true));
  Feed(PadButton(SDL_CONTROLLER_BUTTON_A, true));
  Feed(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
  Feed(MouseButton(100, 100, true));
  Finish();
  NextFrame();
  // The window gets no release events while another one has the focus, so without this call the
  // held key, button, stick and touch would stay stuck. Finish is still needed afterwards, before
  // the results are read.
  mapper.ReleaseAll(in);
  Finish();
  EXPECT_FALSE(in.GetKey(Key::Up));
  EXPECT_TRUE(in.GetKeyUp(Key::Up));
  EXPECT_FALSE(in.GetButton("XBox_A"));
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 0.0f);
  ASSERT_EQ(in.touchCount(), 1);
  // Canceled, not Ended, lets a game tell a lost touch from a finished tap. It is listed for one
  // frame, as an ended touch is.
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
  NextFrame();
  Finish();
  EXPECT_EQ(in.touchCount(), 0);
  // A release that arrives after the focus came back does nothing odd.
  Feed(MouseButton(100, 100, false));
  Finish();
  EXPECT_EQ(in.touchCount(), 0);
}

}  // namespace
