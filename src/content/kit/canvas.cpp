/*
 * Draws anti-aliased shapes into a float buffer of premultiplied colour and turns the result into
 * a texture. A shape call converts its geometry to pixels and hands Shade a padded box plus a
 * signed distance function. Shade asks the Paint for a colour in drawing units, and Composite
 * blends it using the current opacity and blend mode. Scale, origin, opacity and blend are read at
 * each draw, so changing them affects later shapes only. Pixel undoes the premultiplication, and
 * ToTexture reads the image through it.
 */
#include "content/kit/canvas.h"

#include <algorithm>
#include <cmath>

#include "content/kit/hash.h"

namespace content::kit {

using platform::Clamp01;
using platform::kDeg2Rad;

namespace {

// Projects p onto the segment and clamps to its ends, which is what makes line ends round. For a =
// (0, 0), b = (10, 0), p = (13, 4), t is 1.3, clamped to 1, and the distance is 5. A zero-length
// segment acts as a point.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = Vec2::Dot(ab, ab);
  float t = len2 > 0.0f ? Clamp01(Vec2::Dot(p - a, ab) / len2) : 0.0f;
  return Vec2::Distance(p, a + ab * t);
}

// Negative inside, zero on the edge. The radius is capped at half the shorter side. For a 10×10
// box with radius 2, the centre gives q = (-3, -3) and a distance of -3 - 2 = -5.
float RoundRectDistance(Vec2 p, Rect r, float radius) {
  Vec2 c = r.center();
  Vec2 half{r.width * 0.5f, r.height * 0.5f};
  radius = std::min({radius, half.x, half.y});
  Vec2 q{std::fabs(p.x - c.x) - (half.x - radius), std::fabs(p.y - c.y) - (half.y - radius)};
  Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Reads pts[0], so the span must not be empty; the polygon and polyline callers return early on
// short input.
Rect Bounds(std::span<const Vec2> pts, float pad) {
  float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
  for (Vec2 p : pts) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
}

Rect Around(Vec2 c, float r) { return {c.x - r, c.y - r, 2 * r, 2 * r}; }

}  // namespace

// [SECTION] paint

Paint::Paint(Color c) {
  stops_[0] = {0.0f, c};
  stopCount_ = 1;
}

// Stops past the fourth are dropped. They are kept in the given order, and Ramp expects t to
// ascend.
Paint Paint::Linear(Vec2 from, Vec2 to, std::initializer_list<Stop> stops) {
  Paint p;
  p.kind_ = Kind::Linear;
  p.a_ = from;
  p.b_ = to;
  for (const Stop& s : stops)
    if (p.stopCount_ < 4) p.stops_[static_cast<size_t>(p.stopCount_++)] = s;
  return p;
}

Paint Paint::Radial(Vec2 center, float radius, std::initializer_list<Stop> stops) {
  Paint p = Linear(center, center, stops);
  p.kind_ = Kind::Radial;
  // At divides by this radius, so a zero or negative one becomes 1.
  p.radius_ = radius > 0.0f ? radius : 1.0f;
  return p;
}

Paint Paint::Shader(std::function<Color(Vec2)> shader) {
  Paint p;
  p.kind_ = Kind::Shader;
  p.shader_ = std::move(shader);
  return p;
}

// Finds the first stop at or beyond t and blends from the one before it. With stops at 0 and 0.5,
// t = 0.25 lands halfway between them. Two stops sharing one t make a hard colour step.
Color Paint::Ramp(float t) const {
  if (stopCount_ <= 0) return Color::Clear();
  if (t <= stops_[0].t) return stops_[0].color;
  for (int i = 1; i < stopCount_; ++i) {
    const Stop& lo = stops_[static_cast<size_t>(i - 1)];
    const Stop& hi = stops_[static_cast<size_t>(i)];
    if (t <= hi.t) return Color::Lerp(lo.color, hi.color, hi.t > lo.t ? (t - lo.t) / (hi.t - lo.t) : 1.0f);
  }
  return stops_[static_cast<size_t>(stopCount_ - 1)].color;
}

Color Paint::At(Vec2 p) const {
  switch (kind_) {
    case Kind::Solid: return stops_[0].color;
    case Kind::Linear: {
      Vec2 d = b_ - a_;
      float len2 = Vec2::Dot(d, d);
      // Position along the axis only: from (0, 0) to (10, 0), the point (2.5, 7) gives 25 / 100 =
      // 0.25. Coinciding ends use t = 0 instead of dividing by zero.
      return Ramp(len2 > 0.0f ? Vec2::Dot(p - a_, d) / len2 : 0.0f);
    }
    case Kind::Radial: return Ramp(Vec2::Distance(p, a_) / radius_);
    case Kind::Shader: return shader_ ? shader_(p) : Color::Clear();
  }
  return Color::Clear();
}

// [SECTION] canvas

Canvas::Canvas(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      px_(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color::Clear()) {}

void Canvas::SetScale(float pixelsPerUnit, Vec2 originPixels) {
  // ToUnits and Fill divide by the scale, so it must stay positive.
  scale_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
  origin_ = originPixels;
}

void Canvas::Clear(Color c) {
  // Written premultiplied to match the rest of the buffer; opacity and blend play no part.
  Color pre{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
  std::fill(px_.begin(), px_.end(), pre);
}

// src is straight colour while the buffer is premultiplied, so src is multiplied by a here.
// Half-transparent white over a clear pixel stores 0.5 in all four channels.
void Canvas::Composite(size_t i, Color src, float coverage) {
  float a = Clamp01(src.a * coverage * opacity);
  if (a <= 0.0f) return;
  Color& d = px_[i];
  switch (blend) {
    case Blend::Over:
      d = {src.r * a + d.r * (1 - a), src.g * a + d.g * (1 - a), src.b * a + d.b * (1 - a), a + d.a * (1 - a)};
      break;
    case Blend::Add:
      // Alpha rises along with colour, so light also shows on an empty canvas. The caps below
      // matter for channels above 1: red 2 at a = 0.25 on a clear pixel adds 0.5, then drops to
      // the alpha, 0.25.
      d = {std::min(d.r + src.r * a, 1.0f), std::min(d.g + src.g * a, 1.0f), std::min(d.b + src.b * a, 1.0f),
           std::min(d.a + a, 1.0f)};
      // Premultiplied colour never exceeds its alpha.
      d.r = std::min(d.r, d.a);
      d.g = std::min(d.g, d.a);
      d.b = std::min(d.b, d.a);
      break;
    case Blend::Erase:
      // Only the paint's alpha counts here; its colour is ignored.
      d = d * (1 - a);
      break;
  }
}

void Canvas::Shade(Rect box, const std::function<float(Vec2)>& distancePx, const Paint& paint) {
  Vec2 p0 = ToPx({box.x, box.y}), p1 = ToPx({box.xMax(), box.yMax()});
  // Takes min and max of both corners, then adds a pixel on each side for the soft edge. Clipping
  // to the canvas leaves an empty loop when the box lies wholly outside.
  int x0 = std::max(0, static_cast<int>(std::floor(std::min(p0.x, p1.x))) - 1);
  int y0 = std::max(0, static_cast<int>(std::floor(std::min(p0.y, p1.y))) - 1);
  int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(p0.x, p1.x))) + 1);
  int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max(p0.y, p1.y))) + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      Vec2 c{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      // Distance is measured at the pixel centre and the edge is one pixel wide: -0.5 or less is
      // full coverage, 0 is half, 0.5 or more is none.
      float coverage = Clamp01(0.5f - distancePx(c));
      if (coverage <= 0.0f) continue;
      Composite(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x), paint.At(ToUnits(c)),
                coverage);
    }
}

void Canvas::Fill(const Paint& paint) {
  // Maps the pixel grid back to drawing units, so the canvas is covered under any scale or origin.
  // Border pixel centres lie 0.5 inside the rectangle, which is just enough for full coverage.
  FillRect({ToUnits({0, 0}).x, ToUnits({0, 0}).y, static_cast<float>(width_) / scale_,
            static_cast<float>(height_) / scale_},
           paint);
}

void Canvas::FillRect(Rect r, const Paint& paint) { FillRoundRect(r, 0.0f, paint); }

void Canvas::FillRoundRect(Rect r, float radius, const Paint& paint) {
  Rect px{ToPx({r.x, r.y}).x, ToPx({r.x, r.y}).y, r.width * scale_, r.height * scale_};
  float rad = radius * scale_;
  Shade(r, [&](Vec2 p) { return RoundRectDistance(p, px, rad); }, paint);
}

void Canvas::StrokeRoundRect(Rect r, float radius, float width, const Paint& paint) {
  Rect px{ToPx({r.x, r.y}).x, ToPx({r.x, r.y}).y, r.width * scale_, r.height * scale_};
  float rad = radius * scale_, half = width * scale_ * 0.5f;
  Rect box{r.x - width, r.y - width, r.width + 2 * width, r.height + 2 * width};
  // The absolute distance turns the filled shape into a band around its edge. At a width of 4
  // pixels, a point 1 pixel off the edge gives -1 (painted) and one 3 pixels off gives 1 (empty).
  Shade(box, [&](Vec2 p) { return std::fabs(RoundRectDistance(p, px, rad)) - half; }, paint);
}

void Canvas::FillCircle(Vec2 center, float radius, const Paint& paint) {
  Vec2 c = ToPx(center);
  float r = radius * scale_;
  Shade(Around(center, radius), [&](Vec2 p) { return Vec2::Distance(p, c) - r; }, paint);
}

void Canvas::FillEllipse(Vec2 center, Vec2 radii, const Paint& paint) {
  Vec2 c = ToPx(center);
  Vec2 r = radii * scale_;
  // The smaller radius turns the unitless distance below back into pixels. Both radii must be
  // nonzero, since the distance divides by them.
  float k = std::min(r.x, r.y);
  Rect box{center.x - radii.x, center.y - radii.y, 2 * radii.x, 2 * radii.y};
  // Scaled circle distance: exact on the axes, close enough elsewhere for sprite edges.
  Shade(box, [&](Vec2 p) { return (Vec2{(p.x - c.x) / r.x, (p.y - c.y) / r.y}.Length() - 1.0f) * k; }, paint);
}

void Canvas::StrokeCircle(Vec2 center, float radius, float width, const Paint& paint) {
  Vec2 c = ToPx(center);
  float r = radius * scale_, half = width * scale_ * 0.5f;
  Shade(Around(center, radius + width), [&](Vec2 p) { return std::fabs(Vec2::Distance(p, c) - r) - half; }, paint);
}

void Canvas::Arc(Vec2 center, float radius, float width, float fromDeg, float toDeg, const Paint& paint) {
  if (toDeg < fromDeg) std::swap(fromDeg, toDeg);
  float sweep = toDeg - fromDeg;
  // A full turn has no ends to cut, so it is drawn as a plain ring.
  if (sweep >= 360.0f) {
    StrokeCircle(center, radius, width, paint);
    return;
  }
  Vec2 c = ToPx(center);
  float r = radius * scale_, half = width * scale_ * 0.5f;
  float a0 = fromDeg * kDeg2Rad, a1 = toDeg * kDeg2Rad;
  Vec2 n0{-std::sin(a0), std::cos(a0)}, n1{std::sin(a1), -std::cos(a1)};  // both point into the arc
  bool narrow = sweep <= 180.0f;
  Shade(Around(center, radius + width), [&](Vec2 p) {
    Vec2 d = p - c;
    float ring = std::fabs(d.Length() - r) - half;
    float e0 = -Vec2::Dot(d, n0), e1 = -Vec2::Dot(d, n1);
    // Each end is a half-plane, negative on the arc's side. Up to 180° the arc is where both agree
    // (max); beyond that it is where either holds (min). For 0° to 270°, a point at 45° is outside
    // the second half-plane but belongs to the arc, and max would lose it.
    float wedge = narrow ? std::max(e0, e1) : std::min(e0, e1);
    return std::max(ring, wedge);
  }, paint);
}

void Canvas::Line(Vec2 a, Vec2 b, float width, const Paint& paint) {
  Vec2 pa = ToPx(a), pb = ToPx(b);
  float half = width * scale_ * 0.5f;
  const Vec2 ends[] = {a, b};
  Shade(Bounds(ends, width), [&](Vec2 p) { return SegmentDistance(p, pa, pb) - half; }, paint);
}

void Canvas::Polyline(std::span<const Vec2> points, float width, const Paint& paint, bool closed) {
  if (points.size() < 2) return;
  std::vector<Vec2> px;
  for (Vec2 p : points) px.push_back(ToPx(p));
  float half = width * scale_ * 0.5f;
  // A closed line has one more segment, which the modulo below wraps to the first point: three
  // points give 3 segments closed, 2 open.
  size_t segs = closed ? px.size() : px.size() - 1;
  // One pass over the union, so joints are not painted twice.
  Shade(Bounds(points, width), [&](Vec2 p) {
    float d = 1e9f;
    for (size_t i = 0; i < segs; ++i) d = std::min(d, SegmentDistance(p, px[i], px[(i + 1) % px.size()]));
    return d - half;
  }, paint);
}

void Canvas::FillPolygon(std::span<const Vec2> points, const Paint& paint) {
  if (points.size() < 3) return;
  std::vector<Vec2> px;
  for (Vec2 p : points) px.push_back(ToPx(p));
  // Pads by one pixel expressed in drawing units, leaving room for the soft edge.
  Shade(Bounds(points, 1.0f / scale_), [&](Vec2 p) {
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = px.size() - 1; i < px.size(); j = i++) {
      Vec2 a = px[i], b = px[j];
      d = std::min(d, SegmentDistance(p, a, b));
      // Even-odd test: each edge crossed by a ray towards +x flips the state. The uneven
      // comparison counts a corner shared by two edges once, and it skips horizontal edges before
      // the division by b.y - a.y.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -d : d;
  }, paint);
}

void Canvas::Glow(Vec2 center, float radius, Color color, float falloff) {
  Vec2 c = ToPx(center);
  float r = radius * scale_;
  if (r <= 0.0f) return;
  // The shader receives drawing units, so the point goes back to pixels to match c and r. At half
  // the radius with falloff 2, alpha is a quarter of the colour's.
  Paint paint = Paint::Shader([&, this](Vec2 u) {
    float t = Clamp01(1.0f - Vec2::Distance(ToPx(u), c) / r);
    return Color{color.r, color.g, color.b, color.a * std::pow(t, falloff)};
  });
  Shade(Around(center, radius), [&](Vec2 p) { return Vec2::Distance(p, c) - r; }, paint);
}

void Canvas::Stars(Rect r, int count, uint32_t seed, float brightness) {
  for (int i = 0; i < count; ++i) {
    // Every star owns eight hash slots and uses four, so its draws never overlap another's.
    // Raising count adds stars without moving earlier ones.
    auto h = [&](uint32_t k) { return Unit(Hash32(seed, static_cast<uint32_t>(i) * 8u + k)); };
    Vec2 p{r.x + h(0) * r.width, r.y + h(1) * r.height};
    float mag = std::pow(h(2), 6.0f);  // most stars faint, a handful bright
    float tint = h(3);
    Color c =
        tint < 0.2f ? Color{0.75f, 0.85f, 1.0f, 1.0f} : (tint > 0.9f ? Color{1.0f, 0.86f, 0.7f, 1.0f} : Color::White());
    float a = Clamp01((0.25f + 0.75f * mag) * brightness);
    // Dividing by the scale keeps star radii between 0.5 and 1.8 pixels at any scale.
    float size = (0.5f + 1.3f * mag) / scale_;
    FillCircle(p, size, Color{c.r, c.g, c.b, a});
    // The sixth power makes this rare: the hash must exceed about 0.89, so roughly one star in
    // nine gets a halo.
    if (mag > 0.5f) {
      Glow(p, size * 6.0f, Color{c.r, c.g, c.b, 0.35f * a}, 2.5f);
    }
  }
}

Color Canvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  Color c = px_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  // A clear pixel has no colour to recover, and dividing by its alpha would fail.
  if (c.a <= 0.0f) return Color::Clear();
  return {Clamp01(c.r / c.a), Clamp01(c.g / c.a), Clamp01(c.b / c.a), c.a};
}

platform::TextureRef Canvas::ToTexture(std::string name, bool smooth) const {
  auto tex = std::make_shared<platform::Texture>(std::move(name), width_, height_);
  tex->smooth = smooth;
  std::vector<Color> straight(px_.size());
  std::vector<bool> known(px_.size());
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      size_t i = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
      straight[i] = Pixel(x, y);
      known[i] = straight[i].a >= 1.0f / 255.0f;
    }
  // Bleed edge colours a few pixels into the clear area.
  for (int pass = 0; pass < 4; ++pass) {
    // Pixels filled in this pass are marked in a copy, so they only feed the next one. Marking
    // them in place would smear colour along the scan direction; this way it spreads one pixel per
    // pass, four in all.
    std::vector<bool> next = known;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        size_t i = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
        if (known[i]) continue;
        float r = 0, g = 0, b = 0;
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
            size_t j = static_cast<size_t>(ny) * static_cast<size_t>(width_) + static_cast<size_t>(nx);
            if (!known[j]) continue;
            r += straight[j].r;
            g += straight[j].g;
            b += straight[j].b;
            ++n;
          }
        if (n == 0) continue;
        // Alpha stays as it was, so the visible image does not change.
        straight[i] = {r / static_cast<float>(n), g / static_cast<float>(n), b / static_cast<float>(n), straight[i].a};
        next[i] = true;
      }
    known.swap(next);
  }
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      tex->SetPixel(x, y, straight[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)]);
  return tex;
}

std::vector<Vec2> RegularPolygon(Vec2 center, float radius, int sides, float startDeg) {
  std::vector<Vec2> pts;
  for (int i = 0; i < sides; ++i) {
    // Angles grow clockwise because y points down. Four sides from -90° give top, right, bottom,
    // left. Zero or negative sides yield no points.
    float a = (startDeg + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) * kDeg2Rad;
    pts.push_back(center + Vec2{std::cos(a), std::sin(a)} * radius);
  }
  return pts;
}

}  // namespace content::kit
