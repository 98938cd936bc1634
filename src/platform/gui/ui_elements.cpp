/*
 * Lays out authored interface elements, records them as draw commands and routes touches to them.
 * Both passes start from one list sorted by sortOrder: drawing walks it forward, and a new touch
 * walks it backward, so the element drawn last is asked first. A pressed button or slider keeps
 * the finger's id, and later phases of that touch reach it by id, wherever the finger has moved.
 */
#include "platform/gui/ui_elements.h"

#include <algorithm>

#include "platform/scene/world.h"

namespace platform {

// Each edge is a fraction of the screen plus pixels. On a screen 1024 wide, x anchors of 0.5 with
// offsets -50 and 50 give edges 462 and 562, a width of 100.
Rect UiAnchor::Resolve(Vec2 screen) const {
  float x0 = anchorMin.x * screen.x + offsetMin.x, y0 = anchorMin.y * screen.y + offsetMin.y;
  float x1 = anchorMax.x * screen.x + offsetMax.x, y1 = anchorMax.y * screen.y + offsetMax.y;
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect UiElement::ScreenRect() const { return anchor.Resolve(world()->screenSize()); }

void UiImage::Draw(DrawList& out) const {
  if (!texture && color.a <= 0.0f) return;
  DrawCommand c;
  c.kind = DrawCommand::Kind::Image;
  c.rect = ScreenRect();
  c.texture = texture;
  c.fill = texture ? Color::Clear() : color;
  c.color = color;
  c.scaleMode = scaleMode;
  out.commands.push_back(std::move(c));
}

void UiText::Draw(DrawList& out) const {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Text;
  c.rect = ScreenRect();
  c.text = text;
  c.fontSize = fontSize;
  c.textColor = color;
  c.alignment = alignment;
  out.commands.push_back(std::move(c));
}

void UiButton::Draw(DrawList& out) const {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Button;
  c.rect = ScreenRect();
  c.texture = texture;
  c.text = text;
  c.fontSize = fontSize;
  c.color = pressed() ? pressedColor : color;
  c.fill = texture ? Color::Clear() : Color{0.06f, 0.16f, 0.28f, 0.7f};
  c.alignment = TextAnchor::MiddleCenter;
  c.pressed = pressed();
  out.commands.push_back(std::move(c));
}

// A button disabled while held still reports its release, but no click. The finger is cleared
// first, so pressed() is already false inside the callback.
void UiButton::OnDisable() {
  if (finger_ >= 0) {
    finger_ = -1;
    if (onRelease) onRelease();
  }
}

// With the rect at x 100, width 200 and a range of 0 to 10, a pointer at 150 gives 2.5, or 3 with
// wholeNumbers. Pointers past either end clamp to it, and the callback runs only when the value
// changes.
void UiSlider::SetFromPointer(float x) {
  Rect r = ScreenRect();
  if (r.width <= 0.0f) return;
  float v = minValue + (maxValue - minValue) * Clamp01((x - r.x) / r.width);
  if (wholeNumbers) v = std::round(v);
  if (v != value) {
    value = v;
    if (onValueChanged) onValueChanged(value);
  }
}

void UiSlider::Draw(DrawList& out) const {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Slider;
  c.rect = ScreenRect();
  c.color = color;
  c.fill = {0.06f, 0.16f, 0.28f, 0.8f};
  // An empty range records 0 instead of dividing by zero.
  c.value = maxValue != minValue ? Clamp01((value - minValue) / (maxValue - minValue)) : 0.0f;
  out.commands.push_back(std::move(c));
}

namespace {
std::vector<UiElement*> ActiveElements(World& world) {
  std::vector<UiElement*> els;
  for (const Ref<Component>& r : world.uiElements())
    if (Component* c = r.Get(); c && c->isActiveAndEnabled()) els.push_back(static_cast<UiElement*>(c));
  // The stable sort keeps the world's order among elements with equal sortOrder, so drawing and
  // touch agree on which is on top.
  std::stable_sort(els.begin(), els.end(), [](UiElement* a, UiElement* b) { return a->sortOrder < b->sortOrder; });
  return els;
}
}  // namespace

void PointerToElements(World& world) {
  const Input& in = world.input;
  float h = world.screenSize().y;
  bool any = false;
  for (const Touch& t : in.touches()) any = any || t.phase != TouchPhase::Stationary;
  if (!any) return;
  std::vector<UiElement*> els = ActiveElements(world);
  for (const Touch& t : in.touches()) {
    // Touches measure y up from the bottom and rects down from the top: at height 600, a touch at
    // y 590 becomes 10.
    Vec2 p{t.position.x, h - t.position.y};
    if (t.phase == TouchPhase::Began) {
      for (auto it = els.rbegin(); it != els.rend(); ++it) {
        UiElement* e = *it;
        if (!e->raycastTarget || !e->ScreenRect().Contains(p)) continue;
        Ref<UiElement> alive(e);
        if (auto* b = dynamic_cast<UiButton*>(e)) {
          if (b->interactable && b->finger_ < 0) {
            b->finger_ = t.fingerId;
            if (b->onPress) b->onPress();
          }
        } else if (auto* s = dynamic_cast<UiSlider*>(e)) {
          s->finger = t.fingerId;
          s->SetFromPointer(p.x);
        }
        // The topmost target ends the search even if it ignores the touch, so a button that is not
        // interactable still shields what lies beneath.
        break;
      }
      continue;
    }
    for (UiElement* e : els) {
      Ref<UiElement> alive(e);
      if (!alive) continue;
      if (auto* b = dynamic_cast<UiButton*>(e); b && b->finger_ == t.fingerId) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
          // Cleared before the callbacks, so if onRelease disables the button, OnDisable does not
          // report a second release.
          b->finger_ = -1;
          // Tested before onRelease runs, since that callback may move or destroy the button;
          // alive is checked again before the click for the same reason.
          bool inside = t.phase == TouchPhase::Ended && b->ScreenRect().Contains(p);
          if (b->onRelease) b->onRelease();
          if (alive && inside && b->onClick) b->onClick();
        }
      } else if (auto* s = dynamic_cast<UiSlider*>(e); s && s->finger == t.fingerId) {
        s->SetFromPointer(p.x);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) s->finger = -1;
      }
    }
  }
}

namespace ui {

void ProcessPointers(World& world) { PointerToElements(world); }

void Draw(World& world, DrawList& out) {
  for (UiElement* e : ActiveElements(world)) e->Draw(out);
}

}  // namespace ui
}  // namespace platform
