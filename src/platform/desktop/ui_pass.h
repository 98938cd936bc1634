#pragma once

#include <string>
#include <vector>

#include "platform/desktop/font.h"
#include "platform/desktop/gl_util.h"
#include "platform/gui/draw_list.h"

namespace platform::desktop {

/// Draws the interface's draw list in screen pixels (y down) over the 3D view: flat and nine-slice
/// backgrounds, textures with their uv and tint, TrueType labels, sliders, each through its matrix.
class UiPass {
 public:
  /// Loads the fonts and builds the program; needs a current GL context. False with error filled on failure.
  bool Init(std::string& error);
  ~UiPass();
  /// Records every command of list, then draws them into the bound framebuffer of size screen.
  void Draw(const DrawList& list, Vec2 screen, TextureCache& textures);
  /// A progress bar near the bottom of the screen (background scene loads).
  void DrawProgress(float progress, Vec2 screen);
  /// Milliseconds spent laying out commands (not in GL calls), summed over Draw calls.
  double cpuMs = 0.0;
  /// Draw calls of the last Draw.
  int drawCalls() const { return calls_; }
  Fonts& fonts() { return fonts_; }

 private:
  struct Batch {
    GLuint texture;
    bool blend;
    size_t first, count;
  };
  void Command(const DrawCommand& c, TextureCache& textures);
  void Quad(Rect r, Rect uv, Color color, const Mat4& m, GLuint texture, bool blend = true);
  void Fill(Rect r, Color color, const Mat4& m) { Quad(r, {0, 0, 1, 1}, color, m, white_); }
  void Frame(Rect r, float width, Color color, const Mat4& m);
  void NineSlice(Rect r, const Texture& t, int border, Color color, const Mat4& m, GLuint texture);
  void Text(Rect r, const std::string& text, int size, FontStyle style, TextAnchor align, bool wrap, Vec2 offset,
            Color color, const Mat4& m);
  void Flush(Vec2 screen);

  Fonts fonts_;
  TextLayout layout_;
  GLuint program_ = 0, vao_ = 0, vbo_ = 0, white_ = 0;
  GLint uScreen_ = -1, uTex_ = -1;
  std::vector<float> verts_;
  std::vector<Batch> batches_;
  int calls_ = 0;
};

}  // namespace platform::desktop
