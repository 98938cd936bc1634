#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render/texture.h"

namespace content::kit {

using platform::Color;
using platform::Rect;
using platform::Vec2;

/// One colour of a gradient at position t in [0, 1].
struct Stop {
  float t;
  Color color;
};

/// Where a fill takes its colour from: flat, a linear or radial gradient (up to four stops), or a
/// function of the drawing-space point.
class Paint {
 public:
  Paint(Color c);  // NOLINT(google-explicit-constructor): a colour is the common paint
  /// Flat colour from components, so a braced {r, g, b, a} reads as a paint.
  Paint(float r, float g, float b, float a = 1.0f) : Paint(Color{r, g, b, a}) {}
  /// Gradient from `from` (t = 0) to `to` (t = 1), clamped beyond.
  static Paint Linear(Vec2 from, Vec2 to, std::initializer_list<Stop> stops);
  /// Gradient from center (t = 0) out to radius (t = 1).
  static Paint Radial(Vec2 center, float radius, std::initializer_list<Stop> stops);
  /// Colour computed per pixel from its drawing-space position.
  static Paint Shader(std::function<Color(Vec2)> shader);
  /// The colour at a drawing-space point.
  Color At(Vec2 p) const;

 private:
  enum class Kind { Solid, Linear, Radial, Shader };
  Paint() = default;
  Color Ramp(float t) const;
  Kind kind_ = Kind::Solid;
  Vec2 a_, b_;
  float radius_ = 1.0f;
  std::array<Stop, 4> stops_{};
  int stopCount_ = 0;
  std::function<Color(Vec2)> shader_;
};

/// How a shape combines with what is already drawn.
enum class Blend {
  Over,   ///< normal painting
  Add,    ///< light: glows and flares
  Erase,  ///< cuts the shape's coverage out of the alpha
};

/// A small anti-aliased RGBA painter for procedural sprites. Shapes are filled by signed distance,
/// so edges get about one pixel of smooth coverage at any size. Coordinates are in drawing units
/// (pixels unless SetScale says otherwise), y down, angles in degrees clockwise from +X.
class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  /// Drawing units to pixels: pixel = origin + unit × pixelsPerUnit (icons drawn in a 0..100 box).
  void SetScale(float pixelsPerUnit, Vec2 originPixels = {});
  /// Resets to plain pixels.
  void ResetScale() { SetScale(1.0f); }
  Blend blend = Blend::Over;
  float opacity = 1.0f;  ///< multiplies the alpha of everything drawn

  /// Sets every pixel (no blending).
  void Clear(Color c = Color::Clear());
  /// Paints the whole canvas.
  void Fill(const Paint& paint);
  void FillRect(Rect r, const Paint& paint);
  void FillRoundRect(Rect r, float radius, const Paint& paint);
  /// Outline centred on the rectangle's edge.
  void StrokeRoundRect(Rect r, float radius, float width, const Paint& paint);
  void FillCircle(Vec2 center, float radius, const Paint& paint);
  void FillEllipse(Vec2 center, Vec2 radii, const Paint& paint);
  /// Ring of the given width centred on radius.
  void StrokeCircle(Vec2 center, float radius, float width, const Paint& paint);
  /// Part of a ring from fromDeg to toDeg (clockwise on screen), square ends.
  void Arc(Vec2 center, float radius, float width, float fromDeg, float toDeg, const Paint& paint);
  /// Segment with round ends.
  void Line(Vec2 a, Vec2 b, float width, const Paint& paint);
  /// Connected segments with round joints; closed joins the last point to the first.
  void Polyline(std::span<const Vec2> points, float width, const Paint& paint, bool closed = false);
  /// Any simple or self-crossing polygon (even-odd fill).
  void FillPolygon(std::span<const Vec2> points, const Paint& paint);
  /// Soft round light: alpha falls from the centre to zero at radius as (1 - d/r)^falloff.
  void Glow(Vec2 center, float radius, Color color, float falloff = 2.0f);
  /// Scatters count seeded stars over r: mostly faint dots, a few bright ones with a soft halo.
  void Stars(Rect r, int count, uint32_t seed, float brightness = 1.0f);

  /// Straight-alpha colour of a pixel.
  Color Pixel(int x, int y) const;
  /// The image as a texture; fully transparent pixels take their neighbours' colour so linear
  /// filtering shows no dark fringes.
  platform::TextureRef ToTexture(std::string name, bool smooth = true) const;

 private:
  // Fills the pixels of a drawing-space box by a signed distance in pixels (negative inside).
  void Shade(Rect box, const std::function<float(Vec2)>& distancePx, const Paint& paint);
  void Composite(size_t i, Color src, float coverage);
  Vec2 ToPx(Vec2 p) const { return origin_ + p * scale_; }
  Vec2 ToUnits(Vec2 px) const { return (px - origin_) / scale_; }

  int width_, height_;
  float scale_ = 1.0f;
  Vec2 origin_;
  std::vector<Color> px_;  // premultiplied
};

/// Points of a regular polygon (first corner at startDeg, clockwise on screen).
std::vector<Vec2> RegularPolygon(Vec2 center, float radius, int sides, float startDeg = -90.0f);

}  // namespace content::kit
