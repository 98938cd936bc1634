/*
 * Checks the mesh builder by measuring the meshes it produces. A table of solids is crossed with a
 * table of frames, and each pairing is built, tested for valid and closed geometry, and judged by
 * its signed volume, which is positive when the faces look outward. Further tests take single
 * operations such as mirroring, flipping, jitter, appending and the cache. A guard returned by At
 * must stay alive while parts are added in its frame.
 */
#include "content/kit/mesh_builder.h"

#include <gtest/gtest.h>

#include "content/mesh_checks.h"

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

using namespace content::kit;
using namespace content_test;
using platform::Mat4;
using platform::Mesh;
using platform::kPi;

namespace {

// For convex (and star-shaped) solids every face looks away from the centre.
void ExpectFacesAwayFrom(const Mesh& m, Vec3 center) {
  // The normal at a triangle's first corner stands for the whole face, as flat faces carry one
  // normal. A face looking inward gives a negative product; one edge-on to the centre gives zero
  // and fails as well.
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    Vec3 centroid = (Pos(m, t) + Pos(m, t + 1) + Pos(m, t + 2)) / 3.0f;
    ASSERT_GT(Vec3::Dot(m.vertices[m.indices[t]].normal, centroid - center), 0.0f) << "triangle " << t / 3;
  }
}

float PolygonArea(int n, float r) {
  return 0.5f * static_cast<float>(n) * r * r * std::sin(2.0f * kPi / static_cast<float>(n));
}

// A volume of 0 means that just the sign is checked and not the amount. The center is read only
// for star-shaped solids.
struct Solid {
  const char* name;
  std::function<void(MeshBuilder&)> build;
  Vec3 center;
  float volume;
  float tolerance;  // relative
  bool starShaped;
};

// A 3 by 1 bar with a 1 by 1 block on it has area 4, so a depth of 0.5 gives the volume 2. The
// second outline lists the same corners in the opposite direction and must still give an outward
// solid.
const Vec2 kLShape[] = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {0, 2}};
const Vec2 kLShapeReversed[] = {{0, 2}, {1, 2}, {1, 1}, {3, 1}, {3, 0}, {0, 0}};
const Vec2 kVase[] = {{0.6f, -1.0f}, {1.0f, -0.5f}, {0.4f, 0.2f}, {0.8f, 1.0f}};

// The tapered box has end areas 4 and 1 and 2.25 halfway, giving 3 / 6 * (4 + 1 + 9) = 7. The
// bevelled fin narrows from area 2 to 0.5 over a depth of 1, giving (2 + 0.5 + 1) / 3 = 1.17.
// Spheres and the torus get wider tolerances because flat facets only approximate the curved
// volume.
std::vector<Solid> Solids() {
  const Vec3 c{1, -2, 0.5f};
  return {
      {"box", [=](MeshBuilder& b) { b.Box(c, {1, 2, 3}, Color::White()); }, c, 6.0f, 1e-4f, true},
      {"tapered box", [=](MeshBuilder& b) { b.TaperedBox(c, {2, 2, 3}, {1, 1}, {0.2f, 0.3f}, Color::White()); }, c,
       3.0f / 6.0f * (4.0f + 1.0f + 4.0f * 2.25f), 1e-3f, true},
      {"pyramid nose", [=](MeshBuilder& b) { b.TaperedBox(c, {2, 2, 3}, {0, 0}, {}, Color::White()); }, c, 4.0f, 1e-3f,
       true},
      // The slope of a sharp wedge runs through its box centre: look from lower and further back.
      {"wedge", [=](MeshBuilder& b) { b.Wedge(c, {2, 1, 4}, Color::White()); }, c + Vec3{0, -0.25f, -1}, 4.0f, 1e-3f,
       true},
      {"blunt wedge", [=](MeshBuilder& b) { b.Wedge(c, {2, 1, 4}, Color::White(), 0.5f); }, c + Vec3{0, -0.25f, -1},
       6.0f, 1e-3f, true},
      {"cylinder", [=](MeshBuilder& b) { b.Cylinder(c, 1, 2, 8, Color::White()); }, c, PolygonArea(8, 1) * 2, 1e-3f,
       true},
      {"cone", [=](MeshBuilder& b) { b.Cone(c, 1, 3, 7, Color::White()); }, c, PolygonArea(7, 1), 1e-3f, true},
      {"truncated cone", [=](MeshBuilder& b) { b.TruncatedCone(c, 2, 1, 3, 6, Color::White()); }, c,
       (PolygonArea(6, 2) + PolygonArea(6, 1) + std::sqrt(PolygonArea(6, 2) * PolygonArea(6, 1))), 1e-3f, true},
      {"cylinder between", [](MeshBuilder& b) { b.CylinderBetween({0, 0, 0}, {3, 4, 0}, 0.5f, 6, Color::White()); },
       {1.5f, 2, 0}, PolygonArea(6, 0.5f) * 5, 1e-3f, true},
      {"uv sphere", [=](MeshBuilder& b) { b.UvSphere(c, 2, 10, 6, Color::White()); }, c, 4.0f / 3.0f * kPi * 8,
       0.2f, true},
      {"icosphere", [=](MeshBuilder& b) { b.Icosphere(c, 2, 2, Color::White()); }, c, 4.0f / 3.0f * kPi * 8, 0.05f,
       true},
      {"asteroid", [=](MeshBuilder& b) { b.Asteroid(c, 2, 2, 0.3f, 7, Color::White()); }, c,
       4.0f / 3.0f * kPi * 8, 0.35f, true},
      {"torus", [=](MeshBuilder& b) { b.Torus(c, 3, 1, 16, 8, Color::White()); }, c, 2 * kPi * kPi * 3, 0.15f, false},
      {"vase lathe", [](MeshBuilder& b) { b.Lathe(kVase, 9, Color::White()); }, {}, 0.0f, 0.0f, false},
      {"concave extrusion", [](MeshBuilder& b) { b.Extrude(kLShape, 0.5f, Color::White()); }, {}, 2.0f, 1e-4f, false},
      {"reversed extrusion", [](MeshBuilder& b) { b.Extrude(kLShapeReversed, 0.5f, Color::White()); }, {}, 2.0f,
       1e-4f, false},
      {"bevelled fin", [](MeshBuilder& b) {
         const Vec2 tri[] = {{-1, -1}, {1, -1}, {0, 1}};
         b.Extrude(tri, 1.0f, Color::White(), 0.5f);
       }, {0, -0.3f, 0}, 2.0f / 3.0f * (1.0f + 0.25f + 0.5f), 1e-3f, true},
  };
}

struct FrameCase {
  const char* name;
  Vec3 t;
  Quat r;
  Vec3 s;
};

// One negative scale axis reverses the winding, and the builder has to turn it back; two negative
// axes cancel out. The stretched and twice mirrored frames also change the volume.
const FrameCase kFrames[] = {
    {"identity", {}, Quat::Identity(), {1, 1, 1}},
    {"moved and turned", {4, -1, 2}, Quat::Euler(20, 35, -50), {1, 1, 1}},
    {"stretched", {0, 3, 0}, Quat::Euler(0, 90, 0), {2, 0.5f, 1.5f}},
    {"mirrored", {-2, 0, 1}, Quat::Euler(10, 0, 30), {-1, 1, 1}},
    {"mirrored twice", {}, Quat::Identity(), {-1, -2, 1}},
};

TEST(MeshBuilder, ClosedPrimitivesAreValidWatertightAndFaceOutward) {
  for (const FrameCase& f : kFrames) {
    for (const Solid& s : Solids()) {
      SCOPED_TRACE(std::string(s.name) + " / " + f.name);
      MeshBuilder b;
      b.Translate(f.t);
      b.Rotate(f.r);
      b.Scale(f.s);
      s.build(b);
      auto mesh = b.Build(s.name);
      ExpectValid(*mesh);
      ExpectClosed(*mesh);
      // Volume grows by the absolute determinant: the stretched frame has 2 * 0.5 * 1.5 = 1.5, so
      // the box goes from 6 to 9. The absolute value keeps the expectation positive for the
      // mirrored frame, whose mesh must still face outward.
      float det = std::fabs(f.s.x * f.s.y * f.s.z);
      float vol = SignedVolume(*mesh);
      EXPECT_GT(vol, 0.0f);
      if (s.volume > 0.0f) {
        EXPECT_NEAR(vol, s.volume * det, s.volume * det * s.tolerance);
      }
      if (s.starShaped) ExpectFacesAwayFrom(*mesh, b.transform().MultiplyPoint3x4(s.center));
    }
  }
}

TEST(MeshBuilder, TorusFacesPointAwayFromItsTube) {
  MeshBuilder b;
  b.Torus({}, 3, 1, 12, 6, Color::White());
  auto m = b.Build("ring");
  for (size_t t = 0; t < m->indices.size(); t += 3) {
    Vec3 centroid = (Pos(*m, t) + Pos(*m, t + 1) + Pos(*m, t + 2)) / 3.0f;
    // The nearest point on the tube's centre line, a circle of radius 3 in the xy plane: a
    // centroid at (4, 0, 0.2) gives (3, 0, 0). The ring's own centre would not do, because faces
    // around the hole look toward it.
    Vec3 tube = Vec3{centroid.x, centroid.y, 0}.Normalized() * 3.0f;
    ASSERT_GT(Vec3::Dot(m->vertices[m->indices[t]].normal, centroid - tube), 0.0f);
  }
}

TEST(MeshBuilder, FlatFacesKeepTheirOwnVerticesAndColours) {
  MeshBuilder b;
  b.Box({}, {1, 1, 1}, Color::Red());
  b.Icosphere({3, 0, 0}, 1, 1, Color::Blue());
  auto m = b.Build("pair");
  EXPECT_EQ(m->indices.size(), (12u + 80u) * 3u);
  EXPECT_EQ(m->vertices.size(), m->indices.size());  // no shared corners: normals stay flat
  EXPECT_EQ(m->vertices.front().color, Color::Red());
  EXPECT_EQ(m->vertices.back().color, Color::Blue());
  EXPECT_EQ(m->name(), "pair");
}

TEST(MeshBuilder, DegenerateInputsEmitNothing) {
  MeshBuilder b;
  b.Triangle({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, Color::White());
  b.Triangle({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, Color::White());
  const Vec2 line[] = {{0, 0}, {1, 0}};
  b.Extrude(line, 1, Color::White());
  b.CylinderBetween({1, 1, 1}, {1, 1, 1}, 1, 6, Color::White());
  EXPECT_EQ(b.triangleCount(), 0u);
}

TEST(MeshBuilder, TransformStackRestoresFrames) {
  MeshBuilder b;
  b.Translate({5, 0, 0});
  {
    // The guard f holds the pushed frame and drops it at the closing brace. If the frame leaked,
    // the second box would stay at height 2 and the lower y bound would be 1, not -0.5.
    auto f = b.At({0, 2, 0}, Quat::Euler(0, 90, 0), {2, 2, 2});
    b.Box({}, {1, 1, 1}, Color::White());
  }
  b.Box({}, {1, 1, 1}, Color::White());
  b.Pop();  // extra pops are ignored
  auto m = b.Build("stack");
  // The first box sits at (5, 2, 0) with size 2; the second back at (5, 0, 0) with size 1.
  EXPECT_NEAR(m->boundsMax().y, 3.0f, 1e-4f);
  EXPECT_NEAR(m->boundsMin().y, -0.5f, 1e-4f);
  EXPECT_NEAR(m->boundsMin().x, 4.0f, 1e-4f);
  EXPECT_NEAR(m->boundsMax().x, 6.0f, 1e-4f);
  EXPECT_NEAR(b.transform().MultiplyPoint3x4({}).x, 5.0f, 1e-5f);
}

// A left wing mirrored into a right wing: closed, outward, and exactly symmetric.
TEST(MeshBuilder, MirroredPartsKeepWindingAndSymmetry) {
  for (Axis axis : {Axis::X, Axis::Y}) {
    MeshBuilder b;
    b.Rotate(Quat::Euler(0, 0, 15));  // mirror plane follows the local frame
    b.Mirrored(
        [&] {
          auto f = b.At({-2, 0.3f, -0.5f}, Quat::Euler(0, -20, 5));
          b.Wedge({}, {3, 0.2f, 1.5f}, Color::White(), 0.3f);
          b.Cylinder({-1.4f, 0, 0}, 0.2f, 2, 6, Color::Red());
        },
        axis);
    auto m = b.Build("wings");
    ExpectValid(*m);
    ExpectClosed(*m);
    float half = 0.0f;
    {
      MeshBuilder one;
      one.Rotate(Quat::Euler(0, 0, 15));
      auto f = one.At({-2, 0.3f, -0.5f}, Quat::Euler(0, -20, 5));
      one.Wedge({}, {3, 0.2f, 1.5f}, Color::White(), 0.3f);
      one.Cylinder({-1.4f, 0, 0}, 0.2f, 2, 6, Color::Red());
      half = SignedVolume(*one.Build("one"));
    }
    EXPECT_NEAR(SignedVolume(*m), 2.0f * half, 1e-3f);
    // Every corner has its reflection in the mesh.
    Mat4 toLocal = b.transform().Inverse();
    std::vector<Vec3> corners;
    for (const auto& v : m->vertices) corners.push_back(toLocal.MultiplyPoint3x4(v.position));
    for (Vec3 p : corners) {
      Vec3 q = axis == Axis::X ? Vec3{-p.x, p.y, p.z} : Vec3{p.x, -p.y, p.z};
      float nearest = 1e9f;
      for (Vec3 o : corners) nearest = std::min(nearest, Vec3::Distance(o, q));
      ASSERT_LT(nearest, 1e-4f) << "missing mirror corner";
    }
  }
}

TEST(MeshBuilder, FlipTurnsShellsInsideOut) {
  MeshBuilder b;
  b.Icosphere({}, 1, 1, Color::White());
  float outside = SignedVolume(*b.Build("a"));
  // Build leaves the triangles in the builder, so the same shell can be turned and built again.
  // Starting from 0 takes in the whole shell.
  b.FlipSince(0);
  auto inside = b.Build("b");
  ExpectValid(*inside);
  ExpectClosed(*inside);
  EXPECT_NEAR(SignedVolume(*inside), -outside, 1e-5f);
}

TEST(MeshBuilder, JitterIsSeededAndMovesSharedCornersTogether) {
  auto rock = [](uint32_t seed) {
    MeshBuilder b;
    b.Asteroid({}, 1, 2, 0.25f, seed, Color::Hex(0x8a7f70));
    return b.Build("rock");
  };
  auto a = rock(11), again = rock(11), other = rock(12);
  ASSERT_EQ(a->vertices.size(), again->vertices.size());
  bool differs = false;
  // The same seed must repeat exactly, so there is no tolerance here; for the other seed one
  // corner that differs is enough.
  for (size_t i = 0; i < a->vertices.size(); ++i) {
    EXPECT_EQ(a->vertices[i].position, again->vertices[i].position);
    EXPECT_EQ(a->vertices[i].color, again->vertices[i].color);
    differs |= !(a->vertices[i].position == other->vertices[i].position);
  }
  EXPECT_TRUE(differs);
  // Bumps stay within the requested roughness.
  for (const auto& v : a->vertices) {
    EXPECT_GE(v.position.Magnitude(), 0.75f - 1e-4f);
    EXPECT_LE(v.position.Magnitude(), 1.25f + 1e-4f);
  }
  // Faces are shaded apart, not one flat colour.
  EXPECT_FALSE(a->vertices[0].color == a->vertices[3].color && a->vertices[3].color == a->vertices[6].color);
}

TEST(MeshBuilder, HeightFieldFacesUpAndShadesByHeight) {
  MeshBuilder b;
  b.HeightField({0, -1, 0}, {10, 10}, 8, [](float x, float z) { return 0.3f * std::sin(x) * std::cos(z); },
                Color::Black(), Color::White(), -0.3f, 0.3f);
  auto m = b.Build("ground");
  ExpectValid(*m);
  EXPECT_EQ(m->indices.size(), 8u * 8u * 6u);
  float darkest = 1.0f, brightest = 0.0f;
  for (const auto& v : m->vertices) {
    ASSERT_GT(v.normal.y, 0.0f);
    darkest = std::min(darkest, v.color.r);
    brightest = std::max(brightest, v.color.r);
  }
  EXPECT_LT(darkest, 0.4f);
  EXPECT_GT(brightest, 0.6f);
}

TEST(MeshBuilder, AppendPlacesAnotherMeshInTheCurrentFrame) {
  MeshBuilder part;
  part.Box({}, {1, 1, 1}, Color::Green());
  auto box = part.Build("box");
  MeshBuilder b;
  // This frame mirrors x, so Append has to reverse the winding for the volume to stay at +1 and
  // not become -1.
  auto f = b.At({10, 0, 0}, Quat::Identity(), {-1, 1, 1});
  b.Append(*box);
  auto m = b.Build("placed");
  ExpectClosed(*m);
  EXPECT_NEAR(SignedVolume(*m), 1.0f, 1e-4f);
  EXPECT_NEAR(m->boundsMin().x, 9.5f, 1e-5f);
  EXPECT_EQ(m->vertices[0].color, Color::Green());
}

TEST(MeshBuilder, CachedMeshBuildsOncePerName) {
  int builds = 0;
  auto make = [&](MeshBuilder& b) {
    ++builds;
    b.Box({}, {1, 1, 1}, Color::White());
  };
  // The name is the key: the third call passes the same function under a new name and builds
  // again. Two builds for three calls also require that neither name was in the cache before.
  auto a = CachedMesh("kit_test_box", make), b = CachedMesh("kit_test_box", make);
  auto c = CachedMesh("kit_test_other", make);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(builds, 2);
}

}  // namespace
