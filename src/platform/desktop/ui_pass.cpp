/*
 * Turns a list of interface commands into textured, coloured quads and draws them in list order.
 * Command breaks a command into fills, frames, sliced images and glyphs, which reach verts_ and
 * batches_ through Quad; Flush then uploads everything at once and issues one draw per batch.
 * Positions are in pixels with y pointing down, already transformed on the CPU. Flush draws into
 * whichever framebuffer and viewport are current and leaves both lists empty for the next user.
 */
#include "platform/desktop/ui_pass.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/stopwatch.h"

namespace platform::desktop {

namespace {

// Maps pixels to clip space with y flipped: on an 800 x 600 screen, (0,0) becomes (-1,1) and
// (800,600) becomes (1,-1).
const char* kVertex = R"(
layout(location = 0) in vec4 aPosUv;
layout(location = 1) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = vec4(aPosUv.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosUv.y / uScreen.y * 2.0, 0.0, 1.0);
  vUv = aPosUv.zw;
  vColor = aColor;
}
)";

const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
  oColor = texture(uTex, vUv) * vColor;
}
)";

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

bool IsIdentity(const Mat4& m) {
  static const Mat4 kId;
  for (int i = 0; i < 16; ++i)
    if (std::fabs(m.m[i] - kId.m[i]) > 1e-6f) return false;
  return true;
}

// The rect and uv that a scale mode gives an image of aspect `aspect` inside r (as the interface does).
void FitImage(Rect r, float aspect, ScaleMode mode, Rect& outRect, Rect& outUv) {
  outRect = r;
  outUv = {0, 0, 1, 1};
  // An empty rect or image has no usable ratio, so the stretched defaults stand and the divisions
  // below are skipped.
  if (r.height <= 0.0f || aspect <= 0.0f || mode == ScaleMode::StretchToFill) return;
  float rectAspect = r.width / r.height;
  if (mode == ScaleMode::ScaleToFit) {
    if (rectAspect > aspect) {
      // Fitting shrinks the rect: a square image in a 200 x 100 rect becomes 100 x 100, moved 50
      // to the right.
      float w = r.height * aspect;
      outRect = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    } else {
      float h = r.width / aspect;
      outRect = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
    }
  } else if (rectAspect > aspect) {
    // Filling crops the uv instead: the same square image keeps the whole rect and shows v from
    // 0.25 to 0.75.
    float v = aspect / rectAspect;
    outUv = {0, (1 - v) * 0.5f, 1, v};
  } else {
    float u = rectAspect / aspect;
    outUv = {(1 - u) * 0.5f, 0, u, 1};
  }
}

// Both helpers rely on the anchor values running left to right, then top to bottom: value 7 is row
// 2, column 1.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

bool UiPass::Init(std::string& error) {
  if (!fonts_.Load(error)) return false;
  program_ = BuildProgram(kVertex, kFragment, "", error);
  if (!program_) return false;
  uScreen_ = Uniform(program_, "uScreen");
  uTex_ = Uniform(program_, "uTex");
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  // Eight floats per vertex: position and uv, then colour. Quad writes this layout and divides by
  // 8 to count vertices.
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  // Sampling a white texel leaves the vertex colour unchanged, so flat colours can use the same
  // program as images.
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

UiPass::~UiPass() {
  if (white_) glDeleteTextures(1, &white_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

void UiPass::Quad(Rect r, Rect uv, Color c, const Mat4& m, GLuint texture, bool blend) {
  // A fully transparent quad changes nothing when blended, but with blending off it still
  // overwrites the target.
  if (c.a <= 0.0f && blend) return;
  // Merges with the last batch only. Joining an earlier batch of the same texture would move this
  // quad beneath whatever was drawn in between.
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().blend != blend)
    batches_.push_back({texture, blend, verts_.size() / 8, 0});
  Vec3 p[4] = {{r.x, r.y, 0}, {r.xMax(), r.y, 0}, {r.xMax(), r.yMax(), 0}, {r.x, r.yMax(), 0}};
  // Transforming here rather than in the shader lets quads with different matrices share a batch.
  for (Vec3& q : p) q = m.MultiplyPoint3x4(q);
  float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
  float t[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  for (int k : {0, 1, 2, 0, 2, 3})
    verts_.insert(verts_.end(), {p[k].x, p[k].y, t[k][0], t[k][1], c.r, c.g, c.b, c.a});
  batches_.back().count += 6;
}

void UiPass::Frame(Rect r, float w, Color c, const Mat4& m) {
  // Caps the line at half the rect so opposite edges cannot cross: width 3 on a 10 x 4 rect
  // becomes 2.
  w = std::min({w, r.width * 0.5f, r.height * 0.5f});
  if (w <= 0.0f) return;
  Fill({r.x, r.y, r.width, w}, c, m);
  Fill({r.x, r.yMax() - w, r.width, w}, c, m);
  // The side bars stop short of the top and bottom ones, since overlapping corners would look
  // denser in a translucent colour.
  Fill({r.x, r.y + w, w, r.height - 2 * w}, c, m);
  Fill({r.xMax() - w, r.y + w, w, r.height - 2 * w}, c, m);
}

void UiPass::NineSlice(Rect r, const Texture& t, int border, Color c, const Mat4& m, GLuint texture) {
  // On screen the border shrinks to fit a small rect, while the uv border stays whole, so the
  // corners are squeezed rather than cropped. A border of 16 in a rect 20 wide is drawn 10 wide;
  // on a texture 64 wide it still covers a quarter of u.
  float b = std::min({static_cast<float>(border), r.width * 0.5f, r.height * 0.5f});
  float bu = static_cast<float>(border) / static_cast<float>(t.width());
  float bv = static_cast<float>(border) / static_cast<float>(t.height());
  float xs[4] = {r.x, r.x + b, r.xMax() - b, r.xMax()};
  float ys[4] = {r.y, r.y + b, r.yMax() - b, r.yMax()};
  float us[4] = {0, bu, 1 - bu, 1};
  float vs[4] = {0, bv, 1 - bv, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      Quad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, c,
           m, texture);
}

void UiPass::Text(Rect r, const std::string& text, int size, FontStyle style, TextAnchor align, bool wrap, Vec2 offset,
                  Color color, const Mat4& m) {
  if (text.empty() || color.a <= 0.0f || size <= 0) return;
  const FontAtlas& atlas = fonts_.Get(style, size);
  // A width of 0 stands for no wrapping. layout_ is a shared scratch member, overwritten by the
  // next call to Text.
  fonts_.Layout(atlas, text, wrap ? r.width : 0.0f, layout_);
  int row = Row(align), col = Column(align);
  // Centred text taller than its rect spills equally above and below, because the offset goes
  // negative.
  float top = row == 0 ? r.y : (row == 1 ? r.y + (r.height - layout_.height) * 0.5f : r.yMax() - layout_.height);
  top += offset.y;
  // Untransformed text sits on whole pixels so it stays crisp.
  bool snap = IsIdentity(m);
  if (snap) top = std::round(top);
  for (const TextLayout::Line& line : layout_.lines) {
    float left = col == 0 ? r.x : (col == 1 ? r.x + (r.width - line.width) * 0.5f : r.xMax() - line.width);
    left += offset.x;
    if (snap) left = std::round(left);
    for (size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
      const GlyphQuad& q = layout_.glyphs[g];
      Quad({left + q.x0, top + q.y0, q.x1 - q.x0, q.y1 - q.y0}, {q.u0, q.v0, q.u1 - q.u0, q.v1 - q.v0}, color, m,
           atlas.texture);
    }
  }
}

void UiPass::Command(const DrawCommand& c, TextureCache& textures) {
  const Mat4& m = c.matrix;
  switch (c.kind) {
    case DrawCommand::Kind::Texture: {
      if (GLuint t = textures.Get(c.texture)) Quad(c.rect, c.uv, c.color, m, t, c.alphaBlend);
      return;
    }
    case DrawCommand::Kind::Image: {
      if (c.texture) {
        Rect r, uv;
        FitImage(c.rect, static_cast<float>(c.texture->width()) / static_cast<float>(c.texture->height()), c.scaleMode, r,
                 uv);
        Quad(r, uv, c.color, m, textures.Get(c.texture));
      } else {
        Fill(c.rect, c.fill, m);
      }
      return;
    }
    case DrawCommand::Kind::Text:
      Text(c.rect, c.text, c.fontSize, c.fontStyle, c.alignment, c.wordWrap, c.contentOffset, Mul(c.textColor, c.color), m);
      return;
    case DrawCommand::Kind::Slider: {
      Rect r = c.rect;
      // For a slider 20 high the track is 6 high, and the thumb is 9 wide and 18 high.
      float trackH = std::max(4.0f, r.height * 0.3f);
      Rect track{r.x, r.y + (r.height - trackH) * 0.5f, r.width, trackH};
      // A fill with zero alpha means none was chosen, so the default dark track is used.
      Color base = c.fill.a > 0.0f ? c.fill : Color{0.02f, 0.05f, 0.10f, 0.8f};
      Fill(track, Mul(base, c.color), m);
      Fill({track.x, track.y, track.width * Clamp01(c.value), track.height}, Mul({0.30f, 0.62f, 1.0f, 0.95f}, c.color), m);
      Frame(track, 1.0f, Mul({0.55f, 0.75f, 1.0f, 0.6f}, c.color), m);
      float thumbW = std::clamp(r.height * 0.45f, 6.0f, 18.0f);
      // The thumb's centre travels the full width, so at 0 and 1 half of the thumb hangs outside
      // the rect.
      float x = r.x + r.width * Clamp01(c.value);
      Rect thumb{x - thumbW * 0.5f, r.y + r.height * 0.05f, thumbW, r.height * 0.9f};
      Fill(thumb, Mul({0.86f, 0.93f, 1.0f, 1.0f}, c.color), m);
      return;
    }
    case DrawCommand::Kind::Box:
    case DrawCommand::Kind::Label:
    case DrawCommand::Kind::Button: {
      Color tint = c.color;
      // The pressed tint applies to textured buttons and also darkens their text, since tint is
      // used for both.
      if (c.kind == DrawCommand::Kind::Button && c.texture && c.pressed) tint = Mul(tint, {0.78f, 0.82f, 0.9f, 1.0f});
      if (c.texture) {
        GLuint t = textures.Get(c.texture);
        if (c.kind == DrawCommand::Kind::Label && c.text.empty()) {
          // Image content keeps its aspect inside the label.
          Rect r, uv;
          FitImage(c.rect, static_cast<float>(c.texture->width()) / static_cast<float>(c.texture->height()),
                   ScaleMode::ScaleToFit, r, uv);
          Quad(r, uv, tint, m, t);
        } else if (c.border > 0) {
          NineSlice(c.rect, *c.texture, c.border, tint, m, t);
        } else {
          Quad(c.rect, {0, 0, 1, 1}, tint, m, t);
        }
      } else if (c.fill.a > 0.0f) {
        // With neither a texture nor a visible fill, nothing but the text is drawn.
        Fill(c.rect, Mul(c.fill, tint), m);
        if (c.kind == DrawCommand::Kind::Button) {
          // Flat buttons get a light frame so they read as pressable.
          Color edge{std::min(1.0f, c.fill.r * 1.8f + 0.12f), std::min(1.0f, c.fill.g * 1.8f + 0.14f),
                     std::min(1.0f, c.fill.b * 1.6f + 0.18f), std::min(1.0f, c.fill.a + 0.1f)};
          // The border is a line width here, at least one pixel, whereas for textured controls it
          // is the slice size.
          Frame(c.rect, static_cast<float>(std::max(1, c.border)), Mul(edge, tint), m);
        }
      }
      // Text comes last so that it lies over the background quads.
      Text(c.rect, c.text, c.fontSize, c.fontStyle, c.alignment, c.wordWrap, c.contentOffset, Mul(c.textColor, tint), m);
      return;
    }
  }
}

void UiPass::Flush(Vec2 screen) {
  // Reset before the early return, so a frame without quads reports zero calls.
  calls_ = 0;
  if (verts_.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  glUniform2f(uScreen_, screen.x, screen.y);
  glUniform1i(uTex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  GLsizeiptr bytes = static_cast<GLsizeiptr>(verts_.size() * sizeof(float));
  // Passing null gives the buffer fresh storage, so the driver need not wait for draws still
  // reading the previous contents.
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, verts_.data());
  // Alpha uses its own factors so that coverage builds up properly: 0.5 over an opaque target
  // stays 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const Batch& b : batches_) {
    if (b.blend) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    ++calls_;
  }
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  // Batches index into verts_, so the two must be cleared together.
  verts_.clear();
  batches_.clear();
}

void UiPass::Draw(const DrawList& list, Vec2 screen, TextureCache& textures) {
  {
    Stopwatch watch(cpuMs);
    for (const DrawCommand& c : list.commands) Command(c, textures);
  }
  // Outside the timed scope, so the vertex upload and draws do not count as preparation time.
  Flush(screen);
}

void UiPass::DrawProgress(float progress, Vec2 screen) {
  static const Mat4 kId;
  // At 1920 x 1080 the bar is 768 x 13 with its corner at (576, 929), and the label size is 27.
  // Rounding keeps its edges on whole pixels.
  float w = std::round(screen.x * 0.4f), h = std::max(6.0f, std::round(screen.y * 0.012f));
  Rect bar{std::round((screen.x - w) * 0.5f), std::round(screen.y * 0.86f), w, h};
  Fill({bar.x - 2, bar.y - 2, bar.width + 4, bar.height + 4}, {0.02f, 0.05f, 0.1f, 0.85f}, kId);
  Fill({bar.x, bar.y, bar.width * Clamp01(progress), bar.height}, {0.35f, 0.7f, 1.0f, 1.0f}, kId);
  int size = std::max(12, static_cast<int>(screen.y / 40));
  Text({bar.x, bar.y - size * 1.8f, bar.width, size * 1.5f}, "Loading", size, FontStyle::Normal, TextAnchor::LowerCenter,
       false, {}, {0.8f, 0.9f, 1.0f, 1.0f}, kId);
  Flush(screen);
}

}  // namespace platform::desktop
