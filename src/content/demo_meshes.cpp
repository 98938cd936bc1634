/*
 * Generates low-poly meshes in code: a fighter and its nozzles, a bolt, a planet, a halo ring and
 * an asteroid. Most builders collect triangles in a local FlatMesh, whose Build moves them into a
 * shared mesh. Triangles never share vertices there, so a face keeps its own normal and hard
 * edges. Asteroid instead takes a finished Planet and rewrites its vertices, relying on that
 * layout of three vertices per face. The shapes depend on the arguments alone, so the same seed
 * gives the same mesh.
 */
#include "content/demo_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

namespace content::demo {

using platform::Color;
using platform::MeshRef;
using platform::Vec3;

namespace {

float HashNoise(Vec3 p, unsigned seed) {
  // Sum of a few rotated sines: smooth enough for continents, no tables needed.
  float s = static_cast<float>(seed % 97) * 0.37f;
  // The three terms are weighted 1, 0.5 and 0.25, so the result stays within -1.75 to 1.75. The
  // seed counts modulo 97: seeds 1 and 98 give the same pattern.
  float v = std::sin(p.x * 3.1f + s) * std::sin(p.y * 2.7f + 1.3f * s) * std::sin(p.z * 3.4f + 0.7f);
  v += 0.5f * std::sin(p.x * 6.3f - p.z * 4.1f + s) * std::sin(p.y * 5.7f + 2.1f);
  v += 0.25f * std::sin(p.x * 11.0f + p.y * 9.0f - s) * std::sin(p.z * 12.0f + 0.4f * s);
  return v;
}

// Alpha is kept and nothing is clamped, so a factor above 1 brightens, as the canopy glass does
// with 1.3.
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

// The order of the corners decides which way the normal points, so callers must wind faces
// consistently or go through TriAway.
void FlatMesh::Tri(Vec3 a, Vec3 b, Vec3 c, Color color) {
  Vec3 n = Vec3::Cross(b - a, c - a).Normalized();
  vertices_.push_back({a, n, color});
  vertices_.push_back({b, n, color});
  vertices_.push_back({c, n, color});
}

// The normal is flat as above, but the corner colours differ and blend across the face; HaloRing
// fades its edges this way.
void FlatMesh::Tri(Vec3 a, Color ca, Vec3 b, Color cb, Vec3 c, Color cc) {
  Vec3 n = Vec3::Cross(b - a, c - a).Normalized();
  vertices_.push_back({a, n, ca});
  vertices_.push_back({b, n, cb});
  vertices_.push_back({c, n, cc});
}

// Turns a face outward whatever order its corners come in. For (0,0,1), (1,0,1), (0,1,1) and an
// inside point at the origin, the cross product is (0,0,1) and the dot product is 1, so the order
// stays; with the last two corners exchanged it is -1 and they are swapped back. This holds for
// convex parts with the point truly inside. The length of n is irrelevant since only the sign is
// used.
void FlatMesh::TriAway(Vec3 a, Vec3 b, Vec3 c, Color color, Vec3 inside) {
  Vec3 n = Vec3::Cross(b - a, c - a);
  if (Vec3::Dot(n, (a + b + c) / 3.0f - inside) < 0.0f) std::swap(b, c);
  Tri(a, b, c, color);
}

// Splits along the a-c diagonal, so the corners must follow the outline in order and should lie in
// one plane.
void FlatMesh::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
  Tri(a, b, c, color);
  Tri(a, c, d, color);
}

// Emits the face again with reversed order, giving the back its own opposite normal. Thin fins
// without volume need this to be visible and lit from both sides.
void FlatMesh::TwoSided(Vec3 a, Vec3 b, Vec3 c, Color color) {
  Tri(a, b, c, color);
  Tri(a, c, b, color);
}

MeshRef FlatMesh::Build(const char* name) {
  auto m = std::make_shared<platform::Mesh>(name);
  m->vertices = std::move(vertices_);
  m->indices.resize(m->vertices.size());
  for (uint32_t i = 0; i < m->indices.size(); ++i) m->indices[i] = i;
  m->RecalculateBounds();
  // A moved-from vector is valid but its contents are unspecified, so the clear makes the builder
  // start empty if it is used again.
  vertices_.clear();
  return m;
}

Livery PlayerLivery() {
  return {Color::Hex(0xD9D4CC), Color::Hex(0xE0542C), Color::Hex(0x1E3A52), Color::Hex(0x3A3F47)};
}

Livery EnemyLivery() {
  return {Color::Hex(0x5A6270), Color::Hex(0x7CD64A), Color::Hex(0x2A1A10), Color::Hex(0x2B2E33)};
}

MeshRef Fighter(const Livery& l) {
  FlatMesh m;
  // Hull: nose, a middle ring and a rear ring (top, right, bottom, left), closed by the engine face.
  // Every part is convex, so each face is simply turned away from a point inside its part.
  Vec3 nose{0, -0.05f, 4.6f};
  Vec3 mid[4] = {{0, 0.75f, 0.6f}, {0.95f, 0.05f, 0.3f}, {0, -0.55f, 0.4f}, {-0.95f, 0.05f, 0.3f}};
  Vec3 rear[4] = {{0, 0.95f, -3.0f}, {1.15f, 0.1f, -3.0f}, {0, -0.6f, -3.0f}, {-1.15f, 0.1f, -3.0f}};
  Vec3 core{0, 0.1f, 0.0f};
  Color noseTop = l.hull, noseSide = Shade(l.hull, 0.92f);
  m.TriAway(nose, mid[3], mid[0], noseTop, core);
  m.TriAway(nose, mid[0], mid[1], noseTop, core);
  m.TriAway(nose, mid[1], mid[2], noseSide, core);
  m.TriAway(nose, mid[2], mid[3], noseSide, core);
  for (int i = 0; i < 4; ++i) {
    // Wraps around so that the last hull strip joins corner 3 to corner 0. Strips 0 and 3 are the
    // upper ones; 1 and 2 face down and are darkened to 85 percent.
    int j = (i + 1) % 4;
    // The upper right face carries the accent stripe.
    Color c = i == 0 ? l.accent : (i == 3 ? l.hull : Shade(l.hull, 0.85f));
    m.TriAway(mid[i], rear[i], rear[j], c, core);
    m.TriAway(mid[i], rear[j], mid[j], c, core);
  }
  m.TriAway(rear[0], rear[1], rear[2], l.engine, core);
  m.TriAway(rear[0], rear[2], rear[3], l.engine, core);

  // Swept wings: thin wedges with the accent on the tips.
  for (float side : {1.0f, -1.0f}) {
    Vec3 rootF{0.85f * side, 0.05f, 0.6f}, rootR{1.05f * side, 0.1f, -2.7f};
    Vec3 tipF{4.3f * side, -0.15f, -1.7f}, tipR{4.5f * side, -0.15f, -2.9f};
    Vec3 ridge{1.5f * side, 0.32f, -1.4f};
    Vec3 under{1.5f * side, -0.12f, -1.4f};
    // The mean of the six corners lies within the wedge. It is taken per side because mirroring x
    // reverses the winding, and TriAway then corrects the faces so both wings can share one list.
    Vec3 inside = (rootF + rootR + tipF + tipR + ridge + under) / 6.0f;
    m.TriAway(rootF, ridge, tipF, l.hull, inside);
    m.TriAway(ridge, rootR, tipR, Shade(l.hull, 0.95f), inside);
    m.TriAway(ridge, tipR, tipF, l.accent, inside);
    m.TriAway(rootF, tipF, under, Shade(l.hull, 0.7f), inside);
    m.TriAway(under, tipF, tipR, Shade(l.hull, 0.65f), inside);
    m.TriAway(under, tipR, rootR, Shade(l.hull, 0.6f), inside);
    // Wing-tip fin.
    m.TwoSided({4.4f * side, -0.15f, -1.9f}, {4.45f * side, 0.75f, -2.7f}, {4.5f * side, -0.15f, -2.9f}, l.accent);
  }

  // Canopy: a low faceted bubble on the spine.
  Vec3 cf{0, 0.7f, 1.5f}, cl{-0.42f, 0.62f, 0.1f}, cr{0.42f, 0.62f, 0.1f}, cb{0, 0.86f, -1.0f}, ct{0, 1.18f, 0.2f};
  Vec3 bubble{0, 0.7f, 0.2f};
  // Four faces form the bubble and none closes it underneath, where it sits on the hull.
  m.TriAway(cf, cl, ct, l.glass, bubble);
  m.TriAway(cf, ct, cr, Shade(l.glass, 1.3f), bubble);
  m.TriAway(ct, cl, cb, Shade(l.glass, 0.8f), bubble);
  m.TriAway(ct, cb, cr, l.glass, bubble);

  // Dorsal fin.
  m.TwoSided({0, 0.9f, -1.6f}, {0, 2.0f, -3.1f}, {0, 0.95f, -3.0f}, l.hull);
  return m.Build("demo_fighter");
}

MeshRef FighterNozzles() {
  FlatMesh m;
  // Two nozzle faces just behind the engine block.
  for (float x : {-0.5f, 0.5f}) {
    // The rear hull face is at z -3.0; the offset of 0.05 keeps the discs from lying in the same
    // plane as it.
    Vec3 c{x, 0.15f, -3.05f};
    const int n = 6;
    for (int i = 0; i < n; ++i) {
      float a0 = 2.0f * platform::kPi * i / n, a1 = 2.0f * platform::kPi * (i + 1) / n;
      Vec3 p0 = c + Vec3{std::cos(a0) * 0.34f, std::sin(a0) * 0.34f, 0};
      Vec3 p1 = c + Vec3{std::cos(a1) * 0.34f, std::sin(a1) * 0.34f, 0};
      // The later angle comes first, which makes the normal point along -Z, out of the back of the
      // ship.
      m.Tri(c, p1, p0, Color::White());
    }
  }
  return m.Build("demo_nozzles");
}

MeshRef Bolt() {
  FlatMesh m;
  Vec3 front{0, 0, 0.5f}, back{0, 0, -0.5f};
  // The ring sits at z 0.2, nearer the front tip, which gives a blunt head and a long tail. The
  // bolt is one unit long in all.
  Vec3 ring[4] = {{0, 0.05f, 0.2f}, {0.05f, 0, 0.2f}, {0, -0.05f, 0.2f}, {-0.05f, 0, 0.2f}};
  for (int i = 0; i < 4; ++i) {
    int j = (i + 1) % 4;
    m.TriAway(front, ring[j], ring[i], Color::White(), {0, 0, 0.1f});
    m.TriAway(back, ring[i], ring[j], Color::White(), {0, 0, 0.1f});
  }
  return m.Build("demo_bolt");
}

MeshRef Planet(int subdivisions, unsigned seed) {
  // The golden ratio places twelve points as the corners of a regular icosahedron, which the next
  // loop scales onto the unit sphere.
  const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
  std::vector<Vec3> v = {{-1, t, 0}, {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                         {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  for (Vec3& p : v) p = p.Normalized();
  std::vector<std::array<int, 3>> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                       {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                       {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                       {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  // A pass turns one triangle into four: 20 faces become 80 after one pass and 320 after two. Zero
  // leaves the plain icosahedron.
  for (int s = 0; s < subdivisions; ++s) {
    std::map<std::pair<int, int>, int> mids;
    auto mid = [&](int a, int b) {
      // Ordering the pair makes edge (3, 7) and edge (7, 3) one key, so two neighbouring faces get
      // the same midpoint index. Normalizing the midpoint lifts it from the chord onto the sphere.
      auto key = std::minmax(a, b);
      auto it = mids.find(key);
      if (it != mids.end()) return it->second;
      v.push_back(((v[static_cast<size_t>(a)] + v[static_cast<size_t>(b)]) * 0.5f).Normalized());
      int id = static_cast<int>(v.size()) - 1;
      mids[key] = id;
      return id;
    };
    std::vector<std::array<int, 3>> next;
    for (auto& tri : f) {
      int a = mid(tri[0], tri[1]), b = mid(tri[1], tri[2]), c = mid(tri[2], tri[0]);
      // Three corner triangles and the middle one, listed so that they keep the parent's winding;
      // the final faces go through plain Tri, which does not correct it.
      next.push_back({tri[0], a, c});
      next.push_back({tri[1], b, a});
      next.push_back({tri[2], c, b});
      next.push_back({a, b, c});
    }
    f = std::move(next);
  }
  Color deep = Color::Hex(0x143A6B), shallow = Color::Hex(0x2A6F9E), sand = Color::Hex(0xB8A56A),
        green = Color::Hex(0x4E7F3A), hills = Color::Hex(0x6B6A45), ice = Color::Hex(0xE8EEF2);
  FlatMesh m;
  for (auto& tri : f) {
    Vec3 a = v[static_cast<size_t>(tri[0])], b = v[static_cast<size_t>(tri[1])], c = v[static_cast<size_t>(tri[2])];
    Vec3 centre = ((a + b + c) / 3.0f).Normalized();
    float h = HashNoise(centre, seed);
    // One height at the face centre colours the whole face: -0.3 is deep water, 0 shallow, 0.08
    // sand, 0.2 green and 0.5 hills.
    Color col = h < -0.25f ? deep : (h < 0.05f ? shallow : (h < 0.12f ? sand : (h < 0.45f ? green : hills)));
    // Ice overrides land and sea alike. The height shifts its edge, so the cap is not cut along a
    // straight latitude: at h = 0.5 it begins at 0.89, at h = -0.5 at 0.83.
    if (std::fabs(centre.y) > 0.86f + 0.06f * h) col = ice;
    // Land stands a little proud of the sea, which breaks the silhouette into facets.
    float lift = h > 0.05f ? 1.0f + 0.012f * h : 1.0f;
    // A corner rises only if its own height also counts as land, so the shoreline corners of a
    // land face stay at sea radius.
    Vec3 pa = a * (HashNoise(a, seed) > 0.05f ? lift : 1.0f), pb = b * (HashNoise(b, seed) > 0.05f ? lift : 1.0f),
         pc = c * (HashNoise(c, seed) > 0.05f ? lift : 1.0f);
    m.Tri(pa, pb, pc, col);
  }
  return m.Build("demo_planet");
}

MeshRef HaloRing(float inner, float middle, float outer, Color color, int segments, float lopsided) {
  FlatMesh m;
  // Keeps the ring's colour and drops just the alpha, so the fade towards the edges does not drift
  // to black.
  Color clear{color.r, color.g, color.b, 0.0f};
  auto lit = [&](float angle) {
    // At the top, where the sine is 1, k is 1 and the ring has full alpha. At the bottom k is 1 -
    // lopsided, and squaring it sharpens the contrast: 0.5 leaves a quarter of the alpha, while 0
    // gives an even ring.
    float k = 1.0f - lopsided * (0.5f - 0.5f * std::sin(angle));
    return Color{color.r, color.g, color.b, color.a * k * k};
  };
  for (int i = 0; i < segments; ++i) {
    float a0 = 2.0f * platform::kPi * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = 2.0f * platform::kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
    Vec3 d0{std::cos(a0), std::sin(a0), 0}, d1{std::cos(a1), std::sin(a1), 0};
    Color m0 = lit(a0), m1 = lit(a1);
    // Angles grow counter-clockwise seen from -Z, so inner-then-outer at the later angle faces -Z.
    m.Tri(d0 * inner, clear, d1 * inner, clear, d1 * middle, m1);
    m.Tri(d0 * inner, clear, d1 * middle, m1, d0 * middle, m0);
    m.Tri(d0 * middle, m0, d1 * middle, m1, d1 * outer, clear);
    m.Tri(d0 * middle, m0, d1 * outer, clear, d0 * outer, clear);
  }
  return m.Build("demo_halo");
}

MeshRef Asteroid(unsigned seed) {
  // One subdivision gives 80 faces with 240 separate vertices; the planet's colours are replaced
  // below.
  MeshRef base = Planet(1, seed);
  auto rock = std::make_shared<platform::Mesh>("demo_asteroid");
  rock->vertices = base->vertices;
  Color stone = Color::Hex(0x6E6259);
  // Steps face by face. Writing the test as i + 2 avoids an unsigned underflow on an empty list
  // and skips an incomplete last group.
  for (size_t i = 0; i + 2 < rock->vertices.size(); i += 3) {
    // Squash and dent each face, then give it its own normal and a stone colour with some variation.
    Vec3 p[3];
    for (int k = 0; k < 3; ++k) {
      Vec3 q = rock->vertices[i + static_cast<size_t>(k)].position;
      // The dent depends on position and seed alone, so copies of a corner at the same place in
      // neighbouring faces move together. The factor stays between 0.615 and 1.385.
      float dent = 1.0f + 0.22f * HashNoise(q * 1.7f, seed + 5);
      p[k] = Vec3{q.x * 1.3f, q.y * 0.8f, q.z} * dent;
    }
    // Has to follow the denting, since the planet's normals no longer fit the moved corners.
    Vec3 n = Vec3::Cross(p[1] - p[0], p[2] - p[0]).Normalized();
    float k = 0.8f + 0.2f * HashNoise(p[0] * 3.0f, seed);
    for (int j = 0; j < 3; ++j) rock->vertices[i + static_cast<size_t>(j)] = {p[j], n, Shade(stone, k)};
  }
  // The vertex count is unchanged, so the planet's indices remain valid, but the bounds must be
  // computed anew for the squashed shape.
  rock->indices = base->indices;
  rock->RecalculateBounds();
  return rock;
}

}  // namespace content::demo
