/*
 * Turns SDL events into the Input state the game polls and into an ordered stream of pointer
 * events for the interface. Handle writes keys and buttons straight to Input but keeps fingers,
 * stick and sensor reading here, and FinishEvents publishes those once per frame. The left mouse
 * button acts as finger 0, so mouse and touch share FingerDown, FingerMove and FingerUp. Pointer
 * events use drawable pixels with y down, while touches and the mouse position use the same pixels
 * with y up. EndFrame has to come after the game has read the touches, because it clears their
 * deltas and ages their phases.
 */
#include "platform/desktop/input_mapper.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform::desktop {

namespace {

// The ranges need Key's letters, digits and function keys to be consecutive, as SDL's are: SDLK_c
// is 2 past SDLK_a and so becomes Key::A + 2.
Key KeyFor(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_TAB: return Key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftCtrl;
    case SDLK_RCTRL: return Key::RightCtrl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    default: return Key::None;
  }
}

// The keyboard stands in for the gamepad where the game reads only a named button.
const char* KeyButton(Key k) {
  switch (k) {
    case Key::Space: return "XBox_A";
    case Key::Tab: return "XBox_B";
    default: return nullptr;
  }
}

// Null means the button has no name in the game, and Handle skips it. Handle also walks this table
// when a pad is unplugged, so a mapping added here is released there too.
const char* PadButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return "XBox_A";
    case SDL_CONTROLLER_BUTTON_B: return "XBox_B";
    case SDL_CONTROLLER_BUTTON_X: return "XBox_X";
    case SDL_CONTROLLER_BUTTON_Y: return "XBox_Y";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "XBox_LB";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "XBox_RB";
    case SDL_CONTROLLER_BUTTON_BACK: return "Cancel";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "JoyBT";
    default: return nullptr;
  }
}

// SDL numbers the buttons left, middle, right, but here right comes before middle, so subtracting
// one would not do. For -1, Handle still updates the mouse position but sets no button.
int MouseIndex(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// Rescales what is left beyond the dead zone, so output starts at 0 instead of jumping to 0.2. A
// length of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5 in the same direction, and a corner reading longer
// than 1 is capped at 1. The early return also keeps a centred stick from dividing by zero.
Vec2 ApplyDeadZone(Vec2 v) {
  float m = v.Length();
  if (m < InputMapper::kStickDeadZone) return {};
  float scaled = std::min(1.0f, (m - InputMapper::kStickDeadZone) / (1.0f - InputMapper::kStickDeadZone));
  return v * (scaled / m);
}

}  // namespace

// The mapper owns these handles, so it has to be destroyed before SDL is shut down.
InputMapper::~InputMapper() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  for (SDL_Sensor* s : sensors_) SDL_SensorClose(s);
}

// An open sensor is what makes SDL send SDL_SENSORUPDATE. The handles are kept just so the
// destructor can close them; readings arrive through Handle.
void InputMapper::OpenSensors() {
  for (int i = 0; i < SDL_NumSensors(); ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
      if (SDL_Sensor* s = SDL_SensorOpen(i)) sensors_.push_back(s);
}

// A zero or negative size keeps the previous one, since ToPixels divides by window_ and the mouse
// tilt by half of drawable_.
void InputMapper::SetWindowSize(Vec2 windowPoints, Vec2 drawablePixels) {
  if (windowPoints.x > 0 && windowPoints.y > 0) window_ = windowPoints;
  if (drawablePixels.x > 0 && drawablePixels.y > 0) drawable_ = drawablePixels;
}

// With a 1280x720 window on a 2560x1440 drawable, the point (100, 50) becomes the pixel (200,
// 100).
Vec2 InputMapper::ToPixels(float x, float y) const {
  return {x * drawable_.x / window_.x, y * drawable_.y / window_.y};
}

// The pointer is good only until fingers_ gains or loses an element.
InputMapper::Finger* InputMapper::FindFinger(int fingerId) {
  for (Finger& f : fingers_)
    if (f.touch.fingerId == fingerId) return &f;
  return nullptr;
}

// A lifted finger keeps its id until EndFrame drops it. With ids 1 and 2 down, once 1 has been
// dropped the next new finger gets 1 again.
int InputMapper::FingerIdFor(int64_t sdlId, bool create) {
  for (const Finger& f : fingers_)
    if (f.sdlId == sdlId) return f.touch.fingerId;
  if (!create) return -1;
  // Real fingers take the lowest free id above the mouse's 0.
  int id = 1;
  while (FindFinger(id)) ++id;
  return id;
}

void InputMapper::PushPointer(PointerEventType type, Vec2 uiPos, int fingerId, Input& in) {
  // Many motion events a frame would each cost an interface pass; the last move of a run is enough.
  if (type == PointerEventType::Move) {
    // Just one move is held back, so a move by another finger sends the held one first.
    if (pendingMove_ && pendingMove_->fingerId != fingerId) FlushMove(in);
    pendingMove_ = PointerEvent{type, uiPos, fingerId};
    return;
  }
  // The held move goes out before a press or release, which keeps the order: moves to 10, 20 and
  // 30 followed by Up arrive as Move 30, Up.
  FlushMove(in);
  in.AddPointerEvent({type, uiPos, fingerId});
}

void InputMapper::FlushMove(Input& in) {
  if (pendingMove_) in.AddPointerEvent(*pendingMove_);
  pendingMove_.reset();
}

void InputMapper::FingerDown(int fingerId, int64_t sdlId, Vec2 uiPos, Input& in) {
  // Keeps one entry per id. A second mouse press within a frame replaces the first touch, while
  // the pointer events still carry both presses.
  std::erase_if(fingers_, [fingerId](const Finger& f) { return f.touch.fingerId == fingerId; });
  Finger f;
  f.touch = {fingerId, ToTouchSpace(uiPos), {}, TouchPhase::Began};
  f.sdlId = sdlId;
  fingers_.push_back(f);
  PushPointer(PointerEventType::Down, uiPos, fingerId, in);
}

void InputMapper::FingerMove(int fingerId, Vec2 uiPos, Input& in) {
  Finger* f = FindFinger(fingerId);
  // Mouse motion with no left button held finds no finger 0 and stops here, so hovering makes no
  // pointer events.
  if (!f || f->touch.phase == TouchPhase::Ended || f->endPending) return;
  Vec2 p = ToTouchSpace(uiPos);
  // Adds up over the frame until EndFrame zeroes it: moves of 3 and 4 pixels give a delta of 7.
  f->touch.deltaPosition += p - f->touch.position;
  f->touch.position = p;
  // Began outranks Moved, so a finger that lands and slides in one frame still shows the game its
  // start.
  if (f->touch.phase != TouchPhase::Began) f->touch.phase = TouchPhase::Moved;
  PushPointer(PointerEventType::Move, uiPos, fingerId, in);
}

void InputMapper::FingerUp(int fingerId, Vec2 uiPos, Input& in) {
  Finger* f = FindFinger(fingerId);
  if (!f || f->touch.phase == TouchPhase::Ended || f->endPending) return;
  Vec2 p = ToTouchSpace(uiPos);
  f->touch.deltaPosition += p - f->touch.position;
  f->touch.position = p;
  // A press and release inside one frame still shows the game a Began before the Ended.
  if (f->touch.phase == TouchPhase::Began) f->endPending = true;
  else f->touch.phase = TouchPhase::Ended;
  // The interface gets its Up at once, even when the touch's Ended waits for the next frame.
  PushPointer(PointerEventType::Up, uiPos, fingerId, in);
}

void InputMapper::Handle(const SDL_Event& e, Input& in) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      // Auto-repeat is dropped, so a held key counts as one press.
      if (down && e.key.repeat) return;
      SDL_Keycode sym = e.key.keysym.sym;
      // Checked before the key mapping, so the game never sees these presses.
      if (down && (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))) {
        fullscreenToggle_ = true;
        return;
      }
      Key k = KeyFor(sym);
      in.SetKey(k, down);
      if (const char* b = KeyButton(k)) in.SetButton(b, down);
      if (k == Key::Space) in.SetButton("Fire", down);
      return;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // the finger events carry it
      mouseUi_ = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      mouseSeen_ = true;
      in.SetMousePosition(ToTouchSpace(mouseUi_));
      FingerMove(0, mouseUi_, in);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      mouseUi_ = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      mouseSeen_ = true;
      in.SetMousePosition(ToTouchSpace(mouseUi_));
      int b = MouseIndex(e.button.button);
      if (b >= 0) in.SetMouseButton(b, down);
      if (b == 0) {
        if (down) FingerDown(0, -1, mouseUi_, in);
        else FingerUp(0, mouseUi_, in);
      }
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions from 0 to 1, so they scale by the drawable and not
      // by the window.
      Vec2 p{e.tfinger.x * drawable_.x, e.tfinger.y * drawable_.y};
      int64_t sdlId = static_cast<int64_t>(e.tfinger.fingerId);
      int id = FingerIdFor(sdlId, e.type == SDL_FINGERDOWN);
      // A finger not in the list, such as one still resting on the screen after ReleaseAll
      // cancelled it, is ignored until it presses again.
      if (id < 0) return;
      if (e.type == SDL_FINGERDOWN) FingerDown(id, sdlId, p, in);
      else if (e.type == SDL_FINGERMOTION) FingerMove(id, p, in);
      else FingerUp(id, p, in);
      return;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // Here `which` is a device index, so the pad is opened first to learn its instance id. SDL
      // counts opens per device, so closing a duplicate undoes just this open.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        SDL_JoystickID jid = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        bool known = false;
        for (SDL_GameController* o : controllers_)
          known = known || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(o)) == jid;
        if (known) SDL_GameControllerClose(c);
        else controllers_.push_back(c);
      }
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      // On removal `which` is an instance id, not a device index.
      for (size_t i = 0; i < controllers_.size(); ++i)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controllers_[i])) == e.cdevice.which) {
          SDL_GameControllerClose(controllers_[i]);
          controllers_.erase(controllers_.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
      // An unplugged pad must not leave a button or the stick held.
      for (Uint8 b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (const char* n = PadButton(b)) in.SetButton(n, false);
      stick_ = {};
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const char* n = PadButton(e.cbutton.button)) in.SetButton(n, e.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    case SDL_CONTROLLERAXISMOTION: {
      // The axis runs from -32768 to 32767, so the lowest value would land just below -1 without
      // the clamp.
      float v = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = v;
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = v;
      return;
    }
    case SDL_SENSORUPDATE:
      // SDL reports the reaction to gravity in m/s^2; the game wants gravity itself in g.
      sensor_ = Vec3{-e.sensor.data[0], -e.sensor.data[1], -e.sensor.data[2]} / SDL_STANDARD_GRAVITY;
      return;
    default:
      return;
  }
}

void InputMapper::FinishEvents(Input& in) {
  // The frame's last move has no later event to push it out.
  FlushMove(in);
  auto held = [&in](Key a, Key b) { return in.GetKey(a) || in.GetKey(b); };
  // Opposite keys cancel to 0, and the stick then shows through on that axis.
  float h = (held(Key::Right, Key::D) ? 1.0f : 0.0f) - (held(Key::Left, Key::A) ? 1.0f : 0.0f);
  float v = (held(Key::Up, Key::W) ? 1.0f : 0.0f) - (held(Key::Down, Key::S) ? 1.0f : 0.0f);
  Vec2 s = ApplyDeadZone(stick_);
  // SDL's stick y grows downward; "Vertical" is positive up.
  in.SetAxis("Horizontal", h != 0.0f ? h : s.x);
  in.SetAxis("Vertical", v != 0.0f ? v : -s.y);

  std::vector<Touch> touches;
  touches.reserve(fingers_.size());
  for (const Finger& f : fingers_) touches.push_back(f.touch);
  in.SetTouches(std::move(touches));

  // The last reading stays in force between sensor events, and once one has arrived the mouse is
  // no longer used for tilt. With neither, the acceleration is left as it was.
  if (sensor_) {
    in.SetAcceleration(*sensor_);
  } else if (mouseSeen_) {
    // The mouse offset from the window centre stands in for the tilt of a phone lying face up.
    Vec2 half = drawable_ * 0.5f;
    // On a 1280x720 drawable a mouse at (960, 180) gives x = 320 / 640 = 0.5 and y = 180 / 360 =
    // 0.5.
    float x = Clamp((mouseUi_.x - half.x) / half.x, -1.0f, 1.0f);
    float y = Clamp(-(mouseUi_.y - half.y) / half.y, -1.0f, 1.0f);
    in.SetAcceleration({x, y, -1.0f});
  }
}

void InputMapper::EndFrame() {
  // Removal comes before the loop below; the other way round, a finger that the loop has just
  // turned to Ended would vanish before the game saw it.
  std::erase_if(fingers_, [](const Finger& f) {
    return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
  });
  for (Finger& f : fingers_) {
    f.touch.deltaPosition = {};
    if (f.endPending) {
      f.endPending = false;
      f.touch.phase = TouchPhase::Ended;
    } else {
      f.touch.phase = TouchPhase::Stationary;
    }
  }
}

// The held move is dropped, not delivered. The cancelled fingers stay in fingers_, so a
// FinishEvents in the same frame publishes them again, and EndFrame then removes them.
void InputMapper::ReleaseAll(Input& in) {
  for (Finger& f : fingers_) {
    f.touch.phase = TouchPhase::Canceled;
    f.endPending = false;
  }
  std::vector<Touch> touches;
  for (const Finger& f : fingers_) touches.push_back(f.touch);
  stick_ = {};
  pendingMove_.reset();
  in.Reset();
  // Fingers read Canceled for one frame so held on-screen buttons let go.
  in.SetTouches(std::move(touches));
}

// Several requests between two calls count as one.
bool InputMapper::TakeFullscreenToggle() {
  bool t = fullscreenToggle_;
  fullscreenToggle_ = false;
  return t;
}

}  // namespace platform::desktop
