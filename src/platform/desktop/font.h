#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <epoxy/gl.h>

#include "platform/gui/skin.h"

namespace platform::desktop {

/// One glyph quad of laid-out text, in pixels relative to the text origin (y down), with atlas uv.
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

/// One face baked at one pixel size into an RGBA atlas (white, coverage in alpha).
struct FontAtlas {
  GLuint texture = 0;
  int width = 0, height = 0;
  float ascent = 0, descent = 0, lineHeight = 0;  ///< pixels; descent is negative
  struct Impl;
  std::shared_ptr<Impl> impl;
};

/// A laid-out block of text: lines with their widths and glyphs, positioned from the block's top-left.
struct TextLayout {
  struct Line {
    float width = 0;
    size_t firstGlyph = 0, glyphCount = 0;
  };
  std::vector<Line> lines;
  std::vector<GlyphQuad> glyphs;  ///< x relative to the line start, y relative to the block top
  float height = 0;
};

/// The interface fonts (DejaVu Sans regular and bold shipped beside the game), baked lazily per size.
class Fonts {
 public:
  /// No faces until Load.
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  /// Finds and reads the font files: beside the executable, then the build tree, then the system.
  bool Load(std::string& error);
  /// The atlas of a style at a pixel size (em size, clamped to 4..256).
  const FontAtlas& Get(FontStyle style, int pixelSize);
  /// Lays out UTF-8 text; wraps at spaces to wrapWidth when it is above 0; '\n' breaks lines.
  void Layout(const FontAtlas& atlas, std::string_view text, float wrapWidth, TextLayout& out) const;
  /// Where the font files were found (for the log).
  const std::string& source() const { return source_; }

 private:
  struct Face;
  std::unique_ptr<Face> faces_[2];
  std::map<std::pair<int, int>, FontAtlas> atlases_;
  std::string source_;
};

}  // namespace platform::desktop
