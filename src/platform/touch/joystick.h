#pragma once

#include <string>
#include <vector>

#include "platform/gui/ui_elements.h"
#include "platform/math.h"
#include "platform/render/texture.h"
#include "platform/scene/message.h"
#include "platform/scene/object.h"

namespace platform {

class GameObject;

/// What a joystick reports: its name and its two axis values, each -1..1 (x right, y up).
struct JoystickMove {
  std::string joystickName;
  Vec2 axis;
};

/// The on-screen joystick of the touch kit. A finger that lands inside the zone circle takes the
/// stick; while it stays down the knob follows it (held inside the zone) and every frame the
/// joystick sends "On_JoystickMove" to each receiver object; when the finger lifts (or the stick
/// is switched off) it sends "On_JoystickMoveEnd" once. Both messages carry the joystick's own
/// object as their argument; receivers turn it back into a JoystickMove with Read().
///
/// Positions are screen pixels: touches come y-up (the desktop host feeds the mouse as finger 0),
/// the base is placed like any authored element, its anchor kept to a square around the centre.
class Joystick : public UiElement {
 public:
  static constexpr const char* kMoveMessage = "On_JoystickMove";
  static constexpr const char* kMoveEndMessage = "On_JoystickMoveEnd";

  // [SECTION] settings (pixels; sized for a 600-pixel-high screen until the interface sets them)
  /// Reported name; the object's name when empty.
  std::string joystickName;
  /// Radius of the base: where a touch takes the stick and how far the knob travels (full deflection).
  float zoneRadius = 90.0f;
  /// Radius of the knob.
  float touchSize = 45.0f;
  /// Knob offsets shorter than this report 0 on both axes.
  float deadZone = 11.25f;
  /// false: hidden, takes no touches and lets go of a held stick.
  bool enable = true;
  /// Centre of the base as a fraction of the screen (y down from the top-left) plus a pixel offset.
  Vec2 screenPosition{0.15f, 0.72f};
  Vec2 pixelOffset{};

  // [SECTION] look (null textures draw flat circles in the tint)
  TextureRef baseTexture;
  TextureRef knobTexture;
  Color baseColor{1.0f, 1.0f, 1.0f, 0.25f};
  Color knobColor{1.0f, 1.0f, 1.0f, 0.6f};

  /// Objects the messages go to (missing ones are skipped).
  std::vector<Ref<GameObject>> receivers;

  Joystick();

  /// Adds a receiver once.
  void AddReceiver(GameObject* receiver);
  /// The reported name (joystickName, or the object's name).
  std::string Name() const;
  /// Current axis values (0 while idle or inside the dead zone).
  Vec2 axis() const { return axis_; }
  /// Knob offset from the centre in pixels, y up.
  Vec2 knobOffset() const { return knob_; }
  bool held() const { return finger_ >= 0; }
  /// Centre of the base in screen pixels, y up (the touches' space).
  Vec2 CentreScreen() const;

  /// Turns a joystick message argument back into the move; an empty name when it is not one.
  static JoystickMove Read(const MessageArg& arg);
  /// A disc texture (white, soft edge) for the flat look; made once and shared.
  static TextureRef DiscTexture();

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void Draw(DrawList& out) const override;

 private:
  void PlaceAnchor();
  void Track(Vec2 touchPosition);
  void Release();
  void Send(const char* message);

  int finger_ = -1;
  Vec2 knob_{};
  Vec2 axis_{};
};

}  // namespace platform
