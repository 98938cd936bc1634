/*
 * Turns one finger inside a round screen zone into an axis from -1 to 1 and reports it to receiver
 * objects by message. Update drives it: a touch that begins in the zone claims the stick, later
 * frames find that finger again and send moves, and Release sends the end message before clearing
 * the state. Receivers pass the message argument to Read to get the name and axis. Touches are
 * y-up and drawing is y-down, so CentreScreen and Draw each convert.
 */
#include "platform/touch/joystick.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <variant>

#include "platform/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace platform {

Joystick::Joystick() = default;

// Null and repeated receivers are dropped; a second entry would get each message twice.
void Joystick::AddReceiver(GameObject* receiver) {
  if (!receiver) return;
  for (const Ref<GameObject>& r : receivers)
    if (r == receiver) return;
  receivers.emplace_back(receiver);
}

std::string Joystick::Name() const { return joystickName.empty() && gameObject() ? gameObject()->name() : joystickName; }

// Flips the y-down interface position into touch space: on a 600-high screen, y 0.75 with offset
// -50 is 400 down, so 200 up.
Vec2 Joystick::CentreScreen() const {
  Vec2 screen = world()->screenSize();
  Vec2 ui{screenPosition.x * screen.x + pixelOffset.x, screenPosition.y * screen.y + pixelOffset.y};
  return {ui.x, screen.y - ui.y};
}

// A wrong argument type, an empty reference or an object without a stick gives a default move.
JoystickMove Joystick::Read(const MessageArg& arg) {
  const auto* ref = std::get_if<Ref<GameObject>>(&arg);
  if (!ref || !*ref) return {};
  const Joystick* stick = (*ref)->GetComponent<Joystick>();
  if (!stick) return {};
  return {stick->Name(), stick->axis_};
}

TextureRef Joystick::DiscTexture() {
  static const TextureRef disc = [] {
    constexpr int kSize = 64;
    auto t = std::make_shared<Texture>("joystick_disc", kSize, kSize);
    const float c = (kSize - 1) * 0.5f;
    const float r = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // The centre is 31.5 and the radius 32, so pixel (0, 31) lies about 31.5 away and gets
        // alpha 0.33, while the corners clamp to 0.
        float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c));
        // One and a half pixels of soft edge keeps the rim smooth when scaled.
        float a = Clamp01((r - d) / 1.5f);
        t->SetPixel(x, y, {1.0f, 1.0f, 1.0f, a});
      }
    return TextureRef(std::move(t));
  }();
  return disc;
}

void Joystick::Awake() { PlaceAnchor(); }

void Joystick::PlaceAnchor() {
  anchor.anchorMin = screenPosition;
  anchor.anchorMax = screenPosition;
  anchor.offsetMin = pixelOffset - Vec2{zoneRadius, zoneRadius};
  anchor.offsetMax = pixelOffset + Vec2{zoneRadius, zoneRadius};
}

void Joystick::Update() {
  PlaceAnchor();
  if (!enable) {
    if (held()) Release();
    return;
  }
  const std::vector<Touch>& touches = input().touches();
  if (held()) {
    auto it = std::find_if(touches.begin(), touches.end(), [this](const Touch& t) { return t.fingerId == finger_; });
    // The finger can vanish without an Ended phase; releasing here keeps the stick from staying
    // held.
    if (it == touches.end()) {
      Release();
      return;
    }
    // Tracked before the phase check, so the end message carries the final position.
    Track(it->position);
    if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) Release();
    else Send(kMoveMessage);
    return;
  }
  const Vec2 centre = CentreScreen();
  for (const Touch& t : touches) {
    // Only a touch that begins inside counts; a finger sliding in from outside is ignored.
    if (t.phase != TouchPhase::Began || Vec2::Distance(t.position, centre) > zoneRadius) continue;
    finger_ = t.fingerId;
    Track(t.position);
    Send(kMoveMessage);
    return;
  }
}

void Joystick::OnDisable() {
  if (held()) Release();
}

// With radius 100, a touch 150 to the right puts the knob at 100 and the axis at 1. An offset of
// (30, 40) has length 50 and gives (0.3, 0.4), but a dead zone of 60 zeroes the axis while the
// knob still moves. A radius of 0 never reaches the division.
void Joystick::Track(Vec2 touchPosition) {
  Vec2 offset = touchPosition - CentreScreen();
  float length = offset.Length();
  if (zoneRadius > 0.0f && length > zoneRadius) offset = offset * (zoneRadius / length);
  knob_ = offset;
  if (zoneRadius <= 0.0f || length < deadZone) {
    axis_ = {};
    return;
  }
  axis_ = {Clamp(offset.x / zoneRadius, -1.0f, 1.0f), Clamp(offset.y / zoneRadius, -1.0f, 1.0f)};
}

void Joystick::Release() {
  // The end message still carries the values the stick had when it was let go.
  Send(kMoveEndMessage);
  finger_ = -1;
  knob_ = {};
  axis_ = {};
}

void Joystick::Send(const char* message) {
  if (!gameObject()) return;
  const MessageArg self = Ref<GameObject>(gameObject());
  // A receiver may change the list while handling the message.
  const std::vector<Ref<GameObject>> targets = receivers;
  for (const Ref<GameObject>& r : targets)
    if (GameObject* o = r.Get()) o->SendMessage(message, self);
}

void Joystick::Draw(DrawList& out) const {
  if (!enable) return;
  Vec2 screen = world()->screenSize();
  Vec2 centre{screenPosition.x * screen.x + pixelOffset.x, screenPosition.y * screen.y + pixelOffset.y};
  auto disc = [&out](Vec2 c, float radius, const TextureRef& texture, Color color) {
    DrawCommand d;
    d.kind = DrawCommand::Kind::Image;
    d.rect = {c.x - radius, c.y - radius, radius * 2.0f, radius * 2.0f};
    d.texture = texture ? texture : DiscTexture();
    d.color = color;
    d.fill = Color::Clear();
    out.commands.push_back(std::move(d));
  };
  disc(centre, zoneRadius, baseTexture, baseColor);
  // Knob offsets are y-up like the touches; the interface is y-down.
  disc({centre.x + knob_.x, centre.y - knob_.y}, touchSize, knobTexture, knobColor);
}

}  // namespace platform
