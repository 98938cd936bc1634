/*
 * Runs an immediate-mode interface in passes: BeginPass sets the event and resets the caller's
 * state, the controls then run, and EndPass closes the press. Interactive controls take ids in
 * call order, and the id of the pressed one is kept between passes to match a release with its
 * press. Callers must therefore issue those controls in the same order in each pass. Only the
 * repaint pass appends draw commands, which copy the tint and matrix in force at that moment.
 */
#include "platform/gui/gui.h"

#include <algorithm>

namespace platform {

// The default skin is built on first need and then kept; a skin set by the caller lasts only until
// the next BeginPass.
GuiSkin& Gui::CurrentSkin() {
  if (skin) return *skin;
  if (!defaultSkin_) defaultSkin_ = GuiSkin::MakeDefault();
  return *defaultSkin_;
}

// Leaves hotId_ and pointerHeld_ from the last pass alone apart from marking a new press, since a
// press spans several passes. Ids restart so the first control gets 1, which leaves 0 to mean that
// nothing is pressed.
void Gui::BeginPass(GuiEvent e, Vec2 pointer) {
  event_ = e;
  pointer_ = pointer;
  if (e == GuiEvent::MouseDown) pointerHeld_ = true;
  eventUsed_ = false;
  nextId_ = 0;
  skin.reset();
  color = backgroundColor = contentColor = Color::White();
  matrix = Mat4::Identity();
  enabled = true;
  depth = 0;
}

// The press is cleared here and not in BeginPass, because the pressed control must still find its
// id in hotId_ during the MouseUp pass.
void Gui::EndPass() {
  if (event_ == GuiEvent::MouseUp) {
    pointerHeld_ = false;
    hotId_ = 0;  // a release outside every control ends the press too
  }
  lastId_ = nextId_;
}

const GuiStyle& Gui::Pick(const GuiStyle* style, const GuiStyle& fallback) { return style ? *style : fallback; }

bool Gui::Hit(Rect r) const {
  // Undo the interface matrix so rotated or scaled controls hit where they are drawn.
  Vec3 local = matrix.Inverse().MultiplyPoint3x4({pointer_.x, pointer_.y, 0.0f});
  return r.Contains({local.x, local.y});
}

bool Gui::ButtonLogic(Rect r, bool repeat) {
  // The id is taken even when disabled; otherwise toggling one control would shift the ids of
  // those after it and break a press in progress.
  int id = ++nextId_;
  if (!enabled) return false;
  switch (event_) {
    case GuiEvent::MouseDown:
      // Where controls overlap, the one called first takes the press.
      if (!eventUsed_ && Hit(r)) {
        hotId_ = id;
        eventUsed_ = true;
        return repeat;
      }
      return false;
    case GuiEvent::MouseUp:
      // The pressed control consumes the release wherever the pointer is, but a click counts only
      // if it is still inside, so sliding off cancels it.
      if (hotId_ == id) {
        hotId_ = 0;
        eventUsed_ = true;
        return !repeat && Hit(r);
      }
      return false;
    case GuiEvent::Repaint:
    case GuiEvent::MouseDrag:
      // A held repeat button pauses while the pointer is outside and resumes when it returns.
      return repeat && hotId_ == id && pointerHeld_ && Hit(r);
  }
  return false;
}

void Gui::Emit(DrawCommand::Kind kind, Rect r, std::string_view text, const TextureRef& image,
               const GuiStyle& style, bool interactive) {
  if (!repainting()) return;
  DrawCommand c;
  c.kind = kind;
  c.rect = r;
  c.text = std::string(text);
  c.matrix = matrix;
  c.color = color;
  bool hover = interactive && Hit(r);
  // nextId_ is still the id ButtonLogic just took, so Emit must run before another control takes
  // one. A pressed button keeps its active look even when the pointer slides off.
  bool pressed = interactive && hotId_ == nextId_ && pointerHeld_;
  const StyleState& st = pressed ? style.active : (hover ? style.hover : style.normal);
  const StyleState& base = style.normal;
  // An explicit image wins over the style's backgrounds. A hover or active state with neither
  // texture nor visible fill borrows both from normal, while its text colour is used as it stands.
  c.texture = image ? image : (st.background ? st.background : base.background);
  c.fill = st.background || st.fill.a > 0.0f ? st.fill : base.fill;
  c.textColor = Color{st.textColor.r * contentColor.r, st.textColor.g * contentColor.g,
                      st.textColor.b * contentColor.b, st.textColor.a * contentColor.a};
  c.fontSize = style.fontSize > 0 ? style.fontSize : CurrentSkin().defaultFontSize;
  c.fontStyle = style.fontStyle;
  c.alignment = style.alignment;
  c.contentOffset = style.contentOffset;
  c.wordWrap = style.wordWrap;
  c.border = style.border;
  c.hover = hover;
  c.pressed = pressed;
  drawList_.commands.push_back(std::move(c));
}

// Labels and boxes take no id, so they can come and go between passes without disturbing a press.
void Gui::Label(Rect r, std::string_view text, const GuiStyle* style) {
  Emit(DrawCommand::Kind::Label, r, text, nullptr, Pick(style, CurrentSkin().label), false);
}

void Gui::Label(Rect r, const TextureRef& image, const GuiStyle* style) {
  Emit(DrawCommand::Kind::Label, r, {}, image, Pick(style, CurrentSkin().label), false);
}

void Gui::Box(Rect r, std::string_view text, const GuiStyle* style) {
  Emit(DrawCommand::Kind::Box, r, text, nullptr, Pick(style, CurrentSkin().box), false);
}

void Gui::Box(Rect r, const TextureRef& image, const GuiStyle* style) {
  Emit(DrawCommand::Kind::Box, r, {}, image, Pick(style, CurrentSkin().box), false);
}

bool Gui::Button(Rect r, std::string_view text, const GuiStyle* style) {
  bool clicked = ButtonLogic(r, false);
  Emit(DrawCommand::Kind::Button, r, text, nullptr, Pick(style, CurrentSkin().button), true);
  return clicked;
}

bool Gui::Button(Rect r, const TextureRef& image, const GuiStyle* style) {
  bool clicked = ButtonLogic(r, false);
  Emit(DrawCommand::Kind::Button, r, {}, image, Pick(style, CurrentSkin().button), true);
  return clicked;
}

bool Gui::Button(Rect r, std::string_view text, std::string_view styleName) {
  GuiStyle* s = CurrentSkin().FindStyle(styleName);
  return Button(r, text, s);
}

// Returns true in the MouseDown pass and again in later drag and repaint passes, so one press can
// report several times within a frame.
bool Gui::RepeatButton(Rect r, std::string_view text, const GuiStyle* style) {
  bool held = ButtonLogic(r, true);
  Emit(DrawCommand::Kind::Button, r, text, nullptr, Pick(style, CurrentSkin().button), true);
  return held;
}

void Gui::DrawTexture(Rect r, const TextureRef& image, ScaleMode mode, bool alphaBlend, float imageAspect) {
  if (!repainting() || !image) return;
  DrawCommand c;
  c.kind = DrawCommand::Kind::Texture;
  c.texture = image;
  c.scaleMode = mode;
  c.alphaBlend = alphaBlend;
  c.color = color;
  c.matrix = matrix;
  float aspect = imageAspect > 0.0f ? imageAspect : static_cast<float>(image->width()) / static_cast<float>(image->height());
  // A rect without height takes the image's aspect, which avoids a division by zero.
  float rectAspect = r.height > 0.0f ? r.width / r.height : aspect;
  c.rect = r;
  if (mode == ScaleMode::ScaleToFit) {
    // Letterbox: shrink the rect to the image's aspect, centred.
    if (rectAspect > aspect) {
      // A square image in a 200 x 100 rect gets w = 100 and moves right by 50.
      float w = r.height * aspect;
      c.rect = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    } else {
      float h = r.width / aspect;
      c.rect = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
    }
  } else if (mode == ScaleMode::ScaleAndCrop) {
    // Fill the rect and crop the image's overflow through the texture coordinates.
    if (rectAspect > aspect) {
      // A square image over a 200 x 100 rect gets v = 0.5, so uv starts at 0.25 and shows the
      // middle half of its height.
      float v = aspect / rectAspect;
      c.uv = {0, (1 - v) * 0.5f, 1, v};
    } else {
      float u = rectAspect / aspect;
      c.uv = {(1 - u) * 0.5f, 0, u, 1};
    }
  }
  drawList_.commands.push_back(std::move(c));
}

void Gui::DrawTextureWithTexCoords(Rect r, const TextureRef& image, Rect uv, bool alphaBlend) {
  if (!repainting() || !image) return;
  DrawCommand c;
  c.kind = DrawCommand::Kind::Texture;
  c.rect = r;
  c.texture = image;
  c.uv = uv;
  c.alphaBlend = alphaBlend;
  c.color = color;
  c.matrix = matrix;
  drawList_.commands.push_back(std::move(c));
}

// Returns the new value while dragged and otherwise the one passed in, unclamped, so the caller
// must store the result.
float Gui::HorizontalSlider(Rect r, float value, float lo, float hi) {
  int id = ++nextId_;
  if (enabled) {
    if (event_ == GuiEvent::MouseDown && !eventUsed_ && Hit(r)) {
      hotId_ = id;
      eventUsed_ = true;
    }
    // Also runs in the pass that captured the press, so the value jumps to the pointer at once.
    // With r.x = 100, width 200 and the pointer at 150, t is 0.25, and a 0..10 range gives 2.5.
    // Dragging past an end holds that end's value.
    if (hotId_ == id && event_ != GuiEvent::Repaint && r.width > 0.0f) {
      Vec3 local = matrix.Inverse().MultiplyPoint3x4({pointer_.x, pointer_.y, 0.0f});
      float t = Clamp01((local.x - r.x) / r.width);
      value = lo + (hi - lo) * t;
      if (event_ == GuiEvent::MouseUp) hotId_ = 0;
    }
  }
  if (repainting()) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Slider;
    c.rect = r;
    c.color = color;
    c.matrix = matrix;
    // An empty range would divide by zero, so it draws at 0.
    c.value = hi != lo ? Clamp01((value - lo) / (hi - lo)) : 0.0f;
    c.fill = CurrentSkin().box.normal.fill;
    drawList_.commands.push_back(std::move(c));
  }
  return value;
}

void Gui::RotateAroundPivot(float angleDeg, Vec2 pivot) {
  // Interface y points down, so a positive angle turns clockwise on screen.
  Mat4 r = Mat4::Translate({pivot.x, pivot.y, 0}) * Mat4::Rotate(Quat::AngleAxis(angleDeg, Vec3::Forward())) *
           Mat4::Translate({-pivot.x, -pivot.y, 0});
  // Multiplying on the left applies the rotation after the existing transform, so the pivot is not
  // moved by it. Hit uses this matrix too, so the call belongs in event passes as well as in
  // repaint.
  matrix = r * matrix;
}

}  // namespace platform
