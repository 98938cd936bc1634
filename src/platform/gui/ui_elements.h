#pragma once

#include <functional>
#include <string>

#include "platform/gui/draw_list.h"
#include "platform/math.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"

namespace platform {

class World;

/// Where an authored interface object sits: anchors are fractions of the screen (y down from
/// the top-left), offsets are pixels added to the anchored corners.
struct UiAnchor {
  Vec2 anchorMin{0, 0};
  Vec2 anchorMax{0, 0};
  Vec2 offsetMin{0, 0};
  Vec2 offsetMax{100, 100};
  Rect Resolve(Vec2 screen) const;
  /// Fixed pixel rectangle from the top-left corner.
  static UiAnchor Pixels(Rect r) { return {{0, 0}, {0, 0}, {r.x, r.y}, {r.xMax(), r.yMax()}}; }
  /// Rectangle given as fractions of the screen.
  static UiAnchor Fraction(Rect r) { return {{r.x, r.y}, {r.xMax(), r.yMax()}, {0, 0}, {0, 0}}; }
};

/// Base of authored interface objects, drawn under the immediate-mode pass.
class UiElement : public Component {
 public:
  UiAnchor anchor;
  int sortOrder = 0;
  bool raycastTarget = true;
  Rect ScreenRect() const;
  virtual void Draw(DrawList& out) const = 0;
};

class UiImage : public UiElement {
 public:
  TextureRef texture;
  Color color = Color::White();
  ScaleMode scaleMode = ScaleMode::StretchToFill;
  UiImage() { raycastTarget = false; }
  void Draw(DrawList& out) const override;
};

class UiText : public UiElement {
 public:
  std::string text;
  int fontSize = 18;
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::MiddleCenter;
  UiText() { raycastTarget = false; }
  void Draw(DrawList& out) const override;
};

/// A touch button: press, release and click (release inside) callbacks, one finger at a time.
class UiButton : public UiElement {
 public:
  TextureRef texture;
  std::string text;
  int fontSize = 18;
  Color color = Color::White();
  Color pressedColor{0.7f, 0.85f, 1.0f, 1.0f};
  bool interactable = true;
  std::function<void()> onPress, onRelease, onClick;
  bool pressed() const { return finger_ >= 0; }
  void Draw(DrawList& out) const override;
  void OnDisable() override;

 private:
  friend void PointerToElements(World&);
  int finger_ = -1;
};

class UiSlider : public UiElement {
 public:
  float value = 0.0f, minValue = 0.0f, maxValue = 1.0f;
  bool wholeNumbers = false;
  Color color = Color::White();
  std::function<void(float)> onValueChanged;
  /// Sets the value from a pointer x in pixels.
  void SetFromPointer(float x);
  void Draw(DrawList& out) const override;
  int finger = -1;
};

namespace ui {
/// Routes this frame's touches to authored buttons and sliders (topmost first).
void ProcessPointers(World& world);
/// Appends every active authored element to the draw list, lowest sortOrder first.
void Draw(World& world, DrawList& out);
}  // namespace ui

}  // namespace platform
