#pragma once

#include <string>
#include <vector>

#include "platform/gui/skin.h"
#include "platform/math.h"
#include "platform/render/texture.h"

namespace platform {

enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

/// One thing the interface drew this frame, in interface pixels (y down). The desktop host renders
/// the list over the 3D view; the headless host keeps it for tests.
struct DrawCommand {
  enum class Kind { Box, Label, Button, Texture, Image, Text, Slider } kind = Kind::Box;
  Rect rect;
  std::string text;
  TextureRef texture;       ///< box/button background or the drawn texture
  Rect uv{0, 0, 1, 1};      ///< texture sub-rectangle (normalised, y down)
  ScaleMode scaleMode = ScaleMode::StretchToFill;
  bool alphaBlend = true;
  Color color = Color::White();      ///< tint (GUI colour)
  Color fill{0, 0, 0, 0};            ///< flat background when there is no texture
  Color textColor = Color::White();
  int fontSize = 16;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  Vec2 contentOffset;
  bool wordWrap = false;
  int border = 0;
  Mat4 matrix;                       ///< interface transform (rotation about a pivot etc.)
  bool hover = false, pressed = false;
  float value = 0.0f;                ///< slider position 0..1
};

struct DrawList {
  std::vector<DrawCommand> commands;
  void Clear() { commands.clear(); }
  /// Commands whose text equals t (tests read what a player would see).
  std::vector<const DrawCommand*> FindText(const std::string& t) const;
  bool HasText(const std::string& t) const { return !FindText(t).empty(); }
  bool HasTextFragment(const std::string& fragment) const;
};

}  // namespace platform
