#pragma once

#include <string_view>

#include "platform/gui/draw_list.h"
#include "platform/gui/skin.h"
#include "platform/math.h"

namespace platform {

enum class GuiEvent { Repaint, MouseDown, MouseUp, MouseDrag };

/// The immediate-mode interface of one world. Components call it from OnGUI; coordinates are
/// interface pixels with y down from the top-left. The world runs one pass per pointer event
/// (controls react, nothing is drawn) and then one repaint pass that records the draw list.
class Gui {
 public:
  // [SECTION] state the passes set (reset to defaults before each pass)
  GuiSkinRef skin;                    ///< null: the default skin
  Color color = Color::White();       ///< tint of everything drawn
  Color backgroundColor = Color::White();
  Color contentColor = Color::White();
  Mat4 matrix;                        ///< interface transform
  bool enabled = true;                ///< false: controls draw but do not react
  int depth = 0;

  // [SECTION] controls
  void Label(Rect r, std::string_view text, const GuiStyle* style = nullptr);
  void Label(Rect r, const TextureRef& image, const GuiStyle* style = nullptr);
  void Box(Rect r, std::string_view text, const GuiStyle* style = nullptr);
  void Box(Rect r, const TextureRef& image, const GuiStyle* style = nullptr);
  /// True once per press-and-release inside r.
  bool Button(Rect r, std::string_view text, const GuiStyle* style = nullptr);
  bool Button(Rect r, const TextureRef& image, const GuiStyle* style = nullptr);
  /// Button with the skin's custom style of that name (the plain button style if absent).
  bool Button(Rect r, std::string_view text, std::string_view styleName);
  /// True while held down inside r.
  bool RepeatButton(Rect r, std::string_view text, const GuiStyle* style = nullptr);
  void DrawTexture(Rect r, const TextureRef& image, ScaleMode mode = ScaleMode::StretchToFill,
                   bool alphaBlend = true, float imageAspect = 0.0f);
  void DrawTextureWithTexCoords(Rect r, const TextureRef& image, Rect uv, bool alphaBlend = true);
  float HorizontalSlider(Rect r, float value, float lo, float hi);
  /// Pre-multiplies the matrix by a rotation of angleDeg about a pivot in interface pixels.
  void RotateAroundPivot(float angleDeg, Vec2 pivot);
  /// The skin in force (the set one, or the default).
  GuiSkin& CurrentSkin();

  Vec2 screenSize() const { return screenSize_; }
  GuiEvent currentEvent() const { return event_; }
  bool repainting() const { return event_ == GuiEvent::Repaint; }

  // [SECTION] engine side
  void SetScreenSize(Vec2 s) { screenSize_ = s; }
  void BeginPass(GuiEvent e, Vec2 pointer);
  void EndPass();
  void BeginFrame() { drawList_.Clear(); }
  const DrawList& drawList() const { return drawList_; }
  DrawList& drawList() { return drawList_; }

 private:
  bool ButtonLogic(Rect r, bool repeat);
  void Emit(DrawCommand::Kind kind, Rect r, std::string_view text, const TextureRef& image,
            const GuiStyle& style, bool interactive);
  const GuiStyle& Pick(const GuiStyle* style, const GuiStyle& fallback);
  bool Hit(Rect r) const;

  Vec2 screenSize_{1024, 600};
  GuiEvent event_ = GuiEvent::Repaint;
  Vec2 pointer_;
  bool pointerHeld_ = false;
  bool eventUsed_ = false;
  int nextId_ = 0;
  int hotId_ = 0;
  int lastId_ = 0;
  DrawList drawList_;
  GuiSkinRef defaultSkin_;
};

}  // namespace platform
