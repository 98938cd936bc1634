#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/render/texture.h"

namespace platform {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold };

/// Look of one state of a control.
struct StyleState {
  TextureRef background;  ///< null: the style's flat fill colour
  Color textColor = Color::White();
  Color fill{0, 0, 0, 0};  ///< flat background when no texture is set
};

/// A named control style, like a CSS class for the immediate-mode pass.
struct GuiStyle {
  std::string name;
  StyleState normal, hover, active;
  int fontSize = 0;  ///< 0: the skin's default size
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  Vec2 contentOffset;
  bool wordWrap = false;
  int border = 0;  ///< nine-slice border of the background, pixels
};

/// A set of styles: box, button and label plus custom styles by name.
/// Skins are shared and mutable: the interface passes change font sizes and colours in place.
struct GuiSkin {
  std::string name;
  int defaultFontSize = 16;
  GuiStyle box, button, label;
  std::map<std::string, GuiStyle, std::less<>> custom;
  /// Custom style by name, or null.
  GuiStyle* FindStyle(std::string_view n);
  /// A skin with readable defaults (dark translucent boxes, framed buttons, white labels).
  static std::shared_ptr<GuiSkin> MakeDefault();
};

using GuiSkinRef = std::shared_ptr<GuiSkin>;

}  // namespace platform
