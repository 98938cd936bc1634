/*
 * Builds flat-shaded meshes as loose triangles, each with three vertices of its own that share one
 * normal and one colour. Primitives work in local coordinates and pass through Triangle, which
 * applies the current transform and calls Emit, so stored vertices are already in the mesh's final
 * space. Closed shapes state which way is outward and let the winding be corrected. A mark is a
 * triangle index; the whole-mesh operations edit or copy what was added since it. Build copies the
 * result into a mesh, and CachedMesh does so once per name.
 */
#include "content/kit/mesh_builder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>

#include "content/kit/cache.h"
#include "content/kit/hash.h"

namespace content::kit {

using platform::Mat4;
using platform::Vertex;
using platform::kPi;

namespace {

// Determinant of the rotation and scale part. A negative value means the transform mirrors, which
// reverses the winding of triangles.
float Determinant3(const Mat4& m) {
  return m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
         m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
         m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
}

// rz holds the radius in x and the z position in y. The radius reaches the corners, not the flat
// sides: with 4 segments, corners sit at 45°, 135°, 225° and 315°, so a square of side 2 needs a
// radius of about 1.414.
Vec3 RingPoint(Vec2 rz, int j, int segments) {
  // Half a step of phase puts a flat side at the bottom of low prisms (a square box for 4).
  float a = (static_cast<float>(j) + 0.5f) * 2.0f * kPi / static_cast<float>(segments);
  return {rz.x * std::cos(a), rz.x * std::sin(a), rz.y};
}

// Shoelace sum, positive for counter-clockwise order: the unit square (0,0), (1,0), (1,1), (0,1)
// gives 1.
float SignedArea(std::span<const Vec2> poly) {
  float area = 0.0f;
  for (size_t i = 0; i < poly.size(); ++i) {
    Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
    area += p.x * q.y - q.x * p.y;
  }
  return area * 0.5f;
}

float Cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so an ear that merely
// touches another corner is refused.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross2(b - a, p - a) >= 0.0f && Cross2(c - b, p - b) >= 0.0f && Cross2(a - c, p - c) >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon; falls back to a fan if it gets stuck.
std::vector<std::array<int, 3>> Triangulate(std::span<const Vec2> poly) {
  std::vector<std::array<int, 3>> tris;
  std::vector<int> left(poly.size());
  for (size_t i = 0; i < poly.size(); ++i) left[i] = static_cast<int>(i);
  size_t guard = 0;
  // Each round clips one ear or leaves the loop, so n corners shrink to 3 in at most n - 3 rounds.
  while (left.size() > 3 && guard < poly.size() * poly.size()) {
    ++guard;
    bool clipped = false;
    for (size_t i = 0; i < left.size(); ++i) {
      int ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
      Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
      // Zero is rejected too, as a straight corner would clip off an empty triangle.
      if (Cross2(b - a, c - b) <= 0.0f) continue;  // reflex corner
      bool blocked = false;
      for (int k : left) {
        if (k == ia || k == ib || k == ic) continue;
        if (InTriangle(poly[k], a, b, c)) { blocked = true; break; }
      }
      if (blocked) continue;
      tris.push_back({ia, ib, ic});
      left.erase(left.begin() + static_cast<long>(i));
      clipped = true;
      // Removing a corner changes the angles of its neighbours, so the search restarts from the
      // first one.
      break;
    }
    if (!clipped) break;
  }
  // Emits the last three corners as one triangle, or fans whatever is left when no ear was found.
  // A square gives one ear plus one triangle here; fewer than three corners give nothing.
  for (size_t i = 1; i + 1 < left.size(); ++i) tris.push_back({left[0], left[i], left[i + 1]});
  return tris;
}

}  // namespace

// [SECTION] transform stack

MeshBuilder::MeshBuilder() = default;

void MeshBuilder::Push() { stack_.push_back(current_); }

// A Pop without a matching Push is ignored. The mirror flag is not kept on the stack, so it is
// worked out again from the restored matrix.
void MeshBuilder::Pop() {
  if (stack_.empty()) return;
  current_ = stack_.back();
  stack_.pop_back();
  mirrored_ = Determinant3(current_) < 0.0f;
}

// Multiplying on the right makes the newest transform act first on the points, so each call works
// in the frame set up by those before it. Translate then Rotate spins a shape about its own origin
// and then moves it.
void MeshBuilder::Translate(Vec3 t) { current_ = current_ * Mat4::Translate(t); }
void MeshBuilder::Rotate(Quat q) { current_ = current_ * Mat4::Rotate(q); }

void MeshBuilder::Scale(Vec3 s) {
  current_ = current_ * Mat4::Scale(s);
  // Only a scale can change handedness here: (-1, 1, 1) mirrors, while (-1, -1, 1) does not.
  // Translate and Rotate leave the flag alone.
  mirrored_ = Determinant3(current_) < 0.0f;
}

MeshBuilder::Frame::Frame(MeshBuilder& b, Vec3 t, Quat r, Vec3 s) : builder_(b) {
  b.Push();
  // In this order points are scaled first, then rotated, then moved to t.
  b.Translate(t);
  b.Rotate(r);
  b.Scale(s);
}

// [SECTION] emission

void MeshBuilder::Emit(Vec3 a, Vec3 b, Vec3 c, Color color) {
  // Corners arrive already transformed, and their order decides which side the normal points to.
  Vec3 n = Vec3::Cross(b - a, c - a);
  float len = n.Magnitude();
  // The cross product's length is the edge lengths times the sine of the angle between them, so
  // this drops slivers at any size, not just small triangles. Cone tips and poles rely on it to
  // discard the empty half of a quad. Callers cannot assume that every request adds a triangle.
  if (len <= 1e-6f * (b - a).Magnitude() * (c - a).Magnitude() || len == 0.0f) return;
  n = n / len;
  vertices_.push_back({a, n, color});
  vertices_.push_back({b, n, color});
  vertices_.push_back({c, n, color});
}

void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Color color) {
  Vec3 wa = current_.MultiplyPoint3x4(a), wb = current_.MultiplyPoint3x4(b), wc = current_.MultiplyPoint3x4(c);
  // Under a mirroring transform the order is swapped back, so faces still point outward.
  if (mirrored_) std::swap(wb, wc);
  Emit(wa, wb, wc, color);
}

void MeshBuilder::Oriented(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, Color color) {
  // Compared in local space, before the transform; Triangle deals with mirroring afterwards. Only
  // the sign matters, so outward need not be unit length.
  if (Vec3::Dot(Vec3::Cross(b - a, c - a), outward) < 0.0f) std::swap(b, c);
  Triangle(a, b, c, color);
}

// Corners must run around the outline in either direction. Swapping b and d reverses that
// direction while keeping the a-c diagonal as the split.
void MeshBuilder::OrientedQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Color color) {
  // The diagonals' cross product stays valid when one corner pair coincides (cone tips, poles).
  if (Vec3::Dot(Vec3::Cross(c - a, d - b), outward) < 0.0f) std::swap(b, d);
  Triangle(a, b, c, color);
  Triangle(a, c, d, color);
}

// Keeps the caller's winding: the face points along cross(b - a, c - a), with no outward hint to
// correct it.
void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
  Triangle(a, b, c, color);
  Triangle(a, c, d, color);
}

void MeshBuilder::DoubleSidedQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
  Quad(a, b, c, d, color);
  // The same corners walked backwards, giving the rear its own vertices and opposite normals.
  Quad(a, d, c, b, color);
}

void MeshBuilder::Plane(Vec3 center, Vec2 size, Color color) {
  // size.y is the extent along z, as the plane lies flat.
  float hx = size.x * 0.5f, hz = size.y * 0.5f;
  OrientedQuad(center + Vec3{-hx, 0, -hz}, center + Vec3{hx, 0, -hz}, center + Vec3{hx, 0, hz},
               center + Vec3{-hx, 0, hz}, Vec3::Up(), color);
}

// [SECTION] closed primitives

void MeshBuilder::TaperedBox(Vec3 center, Vec3 size, Vec2 frontSize, Vec2 frontOffset, Color color) {
  // Corner index bits: x (1), y (2), z (4).
  std::array<Vec3, 8> p;
  // The back face at -z uses size, and the front face at +z uses frontSize shifted by frontOffset.
  for (int i = 0; i < 8; ++i) {
    bool front = (i & 4) != 0;
    float hx = (front ? frontSize.x : size.x) * 0.5f, hy = (front ? frontSize.y : size.y) * 0.5f;
    Vec2 off = front ? frontOffset : Vec2{};
    p[i] = center + Vec3{off.x + ((i & 1) ? hx : -hx), off.y + ((i & 2) ? hy : -hy), (front ? 0.5f : -0.5f) * size.z};
  }
  // The mean of the corners lies inside the solid, so the direction from it to a face centre
  // points outward. That lets the face table list corners around each outline without a consistent
  // winding.
  Vec3 mid{};
  for (const Vec3& v : p) mid += v / 8.0f;
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  for (const auto& f : kFaces) {
    Vec3 fc = (p[f[0]] + p[f[1]] + p[f[2]] + p[f[3]]) / 4.0f;
    OrientedQuad(p[f[0]], p[f[1]], p[f[2]], p[f[3]], fc - mid, color);
  }
}

void MeshBuilder::Box(Vec3 center, Vec3 size, Color color) { TaperedBox(center, size, {size.x, size.y}, {}, color); }

void MeshBuilder::Wedge(Vec3 center, Vec3 size, Color color, float noseHeight) {
  float fh = size.y * platform::Clamp01(noseHeight);
  // Lowers the nose so the underside stays flat. With a height of 2 and noseHeight 0.25, the nose
  // is 0.5 tall and shifted by -0.75, spanning -1 to -0.5 and level with the back's bottom edge.
  TaperedBox(center, size, {size.x, fh}, {0.0f, -(size.y - fh) * 0.5f}, color);
}

void MeshBuilder::LatheBand(Vec2 p0, Vec2 p1, Vec2 outward, int segments, Color color) {
  for (int j = 0; j < segments; ++j) {
    // Angle of the facet's middle: its corners sit at j + 0.5 and j + 1.5 steps.
    float am = (static_cast<float>(j) + 1.0f) * 2.0f * kPi / static_cast<float>(segments);
    Vec3 out{outward.x * std::cos(am), outward.x * std::sin(am), outward.y};
    OrientedQuad(RingPoint(p0, j, segments), RingPoint(p0, j + 1, segments), RingPoint(p1, j + 1, segments),
                 RingPoint(p1, j, segments), out, color);
  }
}

void MeshBuilder::LatheCap(Vec2 p, int segments, float facing, Color color) {
  Vec3 first = RingPoint(p, 0, segments);
  // Fans from the first corner, which works because the ring is convex; it takes segments - 2
  // triangles.
  for (int j = 1; j + 1 < segments; ++j)
    Oriented(first, RingPoint(p, j, segments), RingPoint(p, j + 1, segments), {0, 0, facing}, color);
}

void MeshBuilder::Lathe(std::span<const Vec2> profile, int segments, Color color, Caps caps) {
  if (profile.size() < 2) return;
  segments = std::max(segments, 3);
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    Vec2 p0 = profile[i], p1 = profile[i + 1];
    // The profile step turned a quarter, which points away from the axis only when the profile
    // runs from back to front. From (1, 0) to (1, 2) it gives (2, 0); the reverse order would give
    // (-2, 0) and turn the side inside out.
    LatheBand(p0, p1, {p1.y - p0.y, -(p1.x - p0.x)}, segments, color);
  }
  // An end that already closes to a point needs no cap.
  constexpr float kTiny = 1e-6f;
  if ((caps == Caps::Back || caps == Caps::Both) && profile.front().x > kTiny)
    LatheCap(profile.front(), segments, -1.0f, color);
  if ((caps == Caps::Front || caps == Caps::Both) && profile.back().x > kTiny)
    LatheCap(profile.back(), segments, 1.0f, color);
}

void MeshBuilder::TruncatedCone(Vec3 center, float backRadius, float frontRadius, float length, int segments,
                                Color color, Caps caps) {
  // z goes into the profile and only x and y into the transform, since the lathe turns around the
  // local z axis.
  Vec2 profile[2] = {{backRadius, center.z - length * 0.5f}, {frontRadius, center.z + length * 0.5f}};
  Push();
  Translate({center.x, center.y, 0.0f});
  Lathe(profile, segments, color, caps);
  Pop();
}

void MeshBuilder::Cylinder(Vec3 center, float radius, float length, int segments, Color color, Caps caps) {
  TruncatedCone(center, radius, radius, length, segments, color, caps);
}

void MeshBuilder::Cone(Vec3 center, float radius, float length, int segments, Color color, bool cap) {
  TruncatedCone(center, radius, 0.0f, length, segments, color, cap ? Caps::Back : Caps::None);
}

void MeshBuilder::CylinderBetween(Vec3 a, Vec3 b, float radius, int segments, Color color, Caps caps) {
  Vec3 d = b - a;
  float len = d.Magnitude();
  // Points this close have no usable direction, so nothing is drawn.
  if (len <= 1e-6f) return;
  // Centres the frame between the points and turns +z onto the line from a to b, so Caps::Back
  // lies at a and Caps::Front at b.
  Frame f = At((a + b) * 0.5f, Quat::FromToRotation(Vec3::Forward(), d / len));
  Cylinder({}, radius, len, segments, color, caps);
}

void MeshBuilder::UvSphere(Vec3 center, float radius, int segments, int rings, Color color) {
  rings = std::max(rings, 2);
  std::vector<Vec2> profile;
  for (int i = 0; i <= rings; ++i) {
    float phi = kPi * static_cast<float>(i) / static_cast<float>(rings);
    // Exact zero radius at the poles keeps them closed.
    float r = (i == 0 || i == rings) ? 0.0f : radius * std::sin(phi);
    // Starts at the -z pole and ends at +z, the order Lathe needs for outward faces.
    profile.push_back({r, -radius * std::cos(phi)});
  }
  Frame f = At(center);
  Lathe(profile, segments, color, Caps::None);
}

void MeshBuilder::Icosphere(Vec3 center, float radius, int subdivisions, Color color) {
  const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
  std::vector<Vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                         {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (Vec3& p : v) p = p.Normalized();
  std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                           {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                           {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                           {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  // Each subdivision quadruples the 20 starting faces (80, 320 and so on), so the limit of 5 caps
  // the sphere at 20480 triangles.
  subdivisions = std::clamp(subdivisions, 0, 5);
  for (int s = 0; s < subdivisions; ++s) {
    std::map<std::pair<int, int>, int> midpoints;
    auto mid = [&](int a, int b) {
      // The ordered pair gives an edge the same key from both neighbouring faces, so they share
      // one midpoint instead of creating two.
      auto key = std::minmax(a, b);
      auto it = midpoints.find(key);
      if (it != midpoints.end()) return it->second;
      // Normalizing pushes the midpoint out onto the unit sphere; without it, subdividing would
      // only split the flat faces.
      v.push_back(((v[a] + v[b]) * 0.5f).Normalized());
      int idx = static_cast<int>(v.size()) - 1;
      midpoints.emplace(key, idx);
      return idx;
    };
    std::vector<std::array<int, 3>> next;
    next.reserve(faces.size() * 4);
    for (const auto& f : faces) {
      int ab = mid(f[0], f[1]), bc = mid(f[1], f[2]), ca = mid(f[2], f[0]);
      // Three corner triangles followed by the middle one.
      next.push_back({f[0], ab, ca});
      next.push_back({f[1], bc, ab});
      next.push_back({f[2], ca, bc});
      next.push_back({ab, bc, ca});
    }
    faces = std::move(next);
  }
  for (const auto& f : faces) {
    Vec3 a = center + v[f[0]] * radius, b = center + v[f[1]] * radius, c = center + v[f[2]] * radius;
    Oriented(a, b, c, v[f[0]] + v[f[1]] + v[f[2]], color);
  }
}

void MeshBuilder::Torus(Vec3 center, float majorRadius, float minorRadius, int segments, int sides, Color color) {
  segments = std::max(segments, 3);
  sides = std::max(sides, 3);
  Frame f = At(center);
  for (int i = 0; i < sides; ++i) {
    float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
    float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
    float am = (a0 + a1) * 0.5f;
    Vec2 p0{majorRadius + minorRadius * std::cos(a0), minorRadius * std::sin(a0)};
    Vec2 p1{majorRadius + minorRadius * std::cos(a1), minorRadius * std::sin(a1)};
    // Outward points away from the tube's centre. On the inner side, at 180°, that is (-1, 0),
    // towards the main axis.
    LatheBand(p0, p1, {std::cos(am), std::sin(am)}, segments, color);
  }
}

void MeshBuilder::Extrude(std::span<const Vec2> polygon, float depth, Color color, float frontScale) {
  if (polygon.size() < 3) return;
  std::vector<Vec2> poly(polygon.begin(), polygon.end());
  // Both the ear clipping and the side directions below expect counter-clockwise order.
  if (SignedArea(poly) < 0.0f) std::reverse(poly.begin(), poly.end());
  float zb = -depth * 0.5f, zf = depth * 0.5f;
  auto back = [&](int i) { return Vec3{poly[i].x, poly[i].y, zb}; };
  // The front scales towards the local origin, not the polygon's middle. A scale of 0 draws it to
  // a point, and Emit then drops the front cap.
  auto front = [&](int i) { return Vec3{poly[i].x * frontScale, poly[i].y * frontScale, zf}; };
  int n = static_cast<int>(poly.size());
  for (int i = 0; i < n; ++i) {
    int k = (i + 1) % n;
    Vec2 e = poly[k] - poly[i];
    // For a counter-clockwise outline the right-hand side of an edge is outside: the bottom edge
    // (1, 0) gives (0, -1).
    OrientedQuad(back(i), back(k), front(k), front(i), {e.y, -e.x, 0.0f}, color);
  }
  for (const auto& t : Triangulate(poly)) {
    Oriented(back(t[0]), back(t[1]), back(t[2]), Vec3::Back(), color);
    Oriented(front(t[0]), front(t[1]), front(t[2]), Vec3::Forward(), color);
  }
}

void MeshBuilder::Asteroid(Vec3 center, float radius, int subdivisions, float roughness, uint32_t seed, Color color) {
  size_t mark = Mark();
  Icosphere(center, radius, subdivisions, color);
  // Jitter needs corners shared by several faces to have identical coordinates, which the indexed
  // sphere provides. Roughness 0.2 places them between 0.8 and 1.2 of the radius.
  Jitter(mark, center, roughness, seed);
  // The altered seed keeps the shading pattern from following the bumps.
  Facet(mark, 0.12f, seed ^ 0x5bd1e995u);
}

// [SECTION] open surfaces

void MeshBuilder::HeightField(Vec3 center, Vec2 size, int cells, const std::function<float(float, float)>& height,
                              Color low, Color high, float minHeight, float maxHeight) {
  cells = std::max(cells, 1);
  // Corners outnumber cells by one per side: 5 cells take 6×6 corners and give up to 50 triangles.
  int n = cells + 1;
  std::vector<Vec3> p(static_cast<size_t>(n) * static_cast<size_t>(n));
  for (int iz = 0; iz < n; ++iz)
    for (int ix = 0; ix < n; ++ix) {
      float x = (static_cast<float>(ix) / static_cast<float>(cells) - 0.5f) * size.x;
      float z = (static_cast<float>(iz) / static_cast<float>(cells) - 0.5f) * size.y;
      // The height function gets x and z relative to the centre, and its result is added to
      // center.y.
      p[static_cast<size_t>(iz * n + ix)] = center + Vec3{x, height(x, z), z};
    }
  float span = maxHeight - minHeight;
  auto shade = [&](Vec3 a, Vec3 b, Vec3 c) {
    float h = (a.y + b.y + c.y) / 3.0f - center.y;
    // Each triangle is coloured by its mean height above the centre. An empty height range uses
    // low throughout.
    return Color::Lerp(low, high, span > 0.0f ? (h - minHeight) / span : 0.0f);
  };
  for (int iz = 0; iz < cells; ++iz)
    for (int ix = 0; ix < cells; ++ix) {
      Vec3 a = p[static_cast<size_t>(iz * n + ix)], b = p[static_cast<size_t>(iz * n + ix + 1)];
      Vec3 c = p[static_cast<size_t>((iz + 1) * n + ix + 1)], d = p[static_cast<size_t>((iz + 1) * n + ix)];
      Oriented(a, b, c, Vec3::Up(), shade(a, b, c));
      Oriented(a, c, d, Vec3::Up(), shade(a, c, d));
    }
}

// [SECTION] whole-mesh operations

void MeshBuilder::RecomputeNormals(size_t mark) {
  // Needed after vertices move, because the stored normals still describe the old faces.
  for (size_t t = mark; t < triangleCount(); ++t) {
    Vertex* v = &vertices_[t * 3];
    Vec3 n = Vec3::Cross(v[1].position - v[0].position, v[2].position - v[0].position).Normalized();
    v[0].normal = v[1].normal = v[2].normal = n;
  }
}

void MeshBuilder::MirrorSince(size_t mark, Axis axis) {
  Vec3 flip{axis == Axis::X ? -1.0f : 1.0f, axis == Axis::Y ? -1.0f : 1.0f, axis == Axis::Z ? -1.0f : 1.0f};
  // Vertices are stored already transformed, so the reflection goes back to local space, flips
  // there and returns. The mirror plane therefore passes through the current frame's origin, and
  // the current transform must be invertible.
  Mat4 reflect = current_ * Mat4::Scale(flip) * current_.Inverse();
  // Fixed before the loop because Emit appends to the same list; a live count would keep mirroring
  // the copies. The originals stay, leaving both halves.
  size_t end = triangleCount();
  for (size_t t = mark; t < end; ++t) {
    Vec3 a = reflect.MultiplyPoint3x4(vertices_[t * 3].position);
    Vec3 b = reflect.MultiplyPoint3x4(vertices_[t * 3 + 1].position);
    Vec3 c = reflect.MultiplyPoint3x4(vertices_[t * 3 + 2].position);
    Emit(a, c, b, vertices_[t * 3].color);  // a reflection reverses the turn of every face
  }
}

void MeshBuilder::Jitter(size_t mark, Vec3 center, float amount, uint32_t seed) {
  Vec3 c = current_.MultiplyPoint3x4(center);
  for (size_t i = mark * 3; i < vertices_.size(); ++i) {
    Vec3& p = vertices_[i].position;
    // Hashing the exact coordinates moves every copy of a shared corner by the same factor.
    uint32_t h = HashFloats(seed, p.x, p.y, p.z);
    // Moves the corner along the line from the centre: an amount of 0.1 scales its distance by 0.9
    // to 1.1.
    p = c + (p - c) * (1.0f + amount * UnitSigned(h));
  }
  RecomputeNormals(mark);
}

void MeshBuilder::Facet(size_t mark, float variation, uint32_t seed) {
  for (size_t t = mark; t < triangleCount(); ++t) {
    // Numbered from the mark, so a shape gets the same pattern whatever was built before it. A
    // variation of 0.12 gives factors from 0.88 to 1.12, shared by the triangle's three vertices.
    float f = 1.0f + variation * UnitSigned(Hash32(seed, static_cast<uint32_t>(t - mark)));
    for (int k = 0; k < 3; ++k) {
      Color& col = vertices_[t * 3 + static_cast<size_t>(k)].color;
      col = {platform::Clamp01(col.r * f), platform::Clamp01(col.g * f), platform::Clamp01(col.b * f), col.a};
    }
  }
}

void MeshBuilder::Recolor(size_t mark, const std::function<Color(Vec3, Color)>& paint) {
  for (size_t t = mark; t < triangleCount(); ++t) {
    Vertex* v = &vertices_[t * 3];
    // The callback sees the triangle's centre in final space, not in the current local frame, and
    // returns one colour for the whole face.
    Color c = paint((v[0].position + v[1].position + v[2].position) / 3.0f, v[0].color);
    v[0].color = v[1].color = v[2].color = c;
  }
}

void MeshBuilder::FlipSince(size_t mark) {
  for (size_t t = mark; t < triangleCount(); ++t) {
    // Winding and stored normals must change together, or culling and lighting would disagree
    // about the front.
    std::swap(vertices_[t * 3 + 1], vertices_[t * 3 + 2]);
    for (size_t k = 0; k < 3; ++k) vertices_[t * 3 + k].normal = -vertices_[t * 3 + k].normal;
  }
}

void MeshBuilder::Append(const platform::Mesh& mesh) {
  // Triangles go through the current transform and get fresh flat normals and their first vertex's
  // colour, so smooth shading in the source is lost. An incomplete last triple is skipped.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vertex& a = mesh.vertices[mesh.indices[i]];
    Triangle(a.position, mesh.vertices[mesh.indices[i + 1]].position, mesh.vertices[mesh.indices[i + 2]].position,
             a.color);
  }
}

// [SECTION] output

platform::MeshRef MeshBuilder::Build(std::string name) const {
  auto mesh = std::make_shared<platform::Mesh>(std::move(name));
  mesh->vertices = vertices_;
  mesh->indices.resize(vertices_.size());
  // No vertices are shared, so the indices simply count up. The builder is left unchanged and can
  // go on adding.
  for (size_t i = 0; i < vertices_.size(); ++i) mesh->indices[i] = static_cast<uint32_t>(i);
  mesh->RecalculateBounds();
  return mesh;
}

// Resets the transforms along with the geometry; marks taken earlier no longer apply.
void MeshBuilder::Clear() {
  vertices_.clear();
  stack_.clear();
  current_ = Mat4::Identity();
  mirrored_ = false;
}

namespace {
NamedCache<const platform::Mesh>& MeshCache() {
  // Created on first use, so it is ready even when called during static initialization.
  static NamedCache<const platform::Mesh> cache;
  return cache;
}
}  // namespace

size_t CachedMeshCount() { return MeshCache().size(); }

// Later requests build again and return a new pointer, different from those still held.
void ClearCachedMeshes() { MeshCache().Clear(); }

// The name alone is the key: a second call with the same name returns the first mesh and never
// runs its own build. Building happens under the cache's lock, so other threads wait. The
// recursive mutex lets build request other cached meshes, but asking for its own name would
// recurse without end.
platform::MeshRef CachedMesh(std::string_view name, const std::function<void(MeshBuilder&)>& build) {
  return MeshCache().Get(name, [&] {
    MeshBuilder b;
    build(b);
    return b.Build(std::string(name));
  });
}

}  // namespace content::kit
