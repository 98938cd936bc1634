/*
 * Builds planets and atmosphere shells and checks them as closed, correctly wound meshes before
 * looking at colour or facing. The sign of the enclosed volume tells the two apart: positive for a
 * planet seen from outside, negative for a shell seen from within. Planet colours must repeat for
 * the same seed and change with another.
 */
#include "content/kit/shapes.h"

#include <gtest/gtest.h>

#include "content/mesh_checks.h"

#include <set>
#include <tuple>

using namespace content::kit;
using content_test::ExpectClosed;
using content_test::ExpectValid;
using content_test::SignedVolume;

namespace {

// Rounds channels to 8-bit steps, so shades that differ only by float noise count as one in the
// set.
auto ColorKey(Color c) { return std::make_tuple(std::lround(c.r * 255), std::lround(c.g * 255), std::lround(c.b * 255)); }

TEST(Shapes, PlanetsArePaintedWorldsThatRepeatBySeed) {
  auto world = [](PlanetKind kind, uint32_t seed) {
    MeshBuilder b;
    Planet(b, {0, 0, 0}, 50, 3, kind, seed);
    return b.Build("planet");
  };
  auto ocean = world(PlanetKind::Ocean, 4);
  ExpectValid(*ocean);
  ExpectClosed(*ocean);
  EXPECT_GT(SignedVolume(*ocean), 0.0f);
  int sea = 0, land = 0;
  std::set<std::tuple<long, long, long>> shades;
  for (size_t i = 0; i < ocean->vertices.size(); i += 3) {
    Color c = ocean->vertices[i].color;
    shades.insert(ColorKey(c));
    if (c.b > c.g && c.b > c.r) ++sea;
    if (c.g > c.b && c.g > c.r) ++land;
  }
  EXPECT_GT(shades.size(), 50u);  // painted, not one flat colour
  EXPECT_GT(sea, 100);
  EXPECT_GT(land, 50);
  auto again = world(PlanetKind::Ocean, 4), other = world(PlanetKind::Ocean, 5);
  bool same = true, differs = false;
  // Indexing all three meshes by one size relies on the seed changing colours but not the vertex
  // count.
  for (size_t i = 0; i < ocean->vertices.size(); ++i) {
    same &= ocean->vertices[i].color == again->vertices[i].color;
    differs |= !(ocean->vertices[i].color == other->vertices[i].color);
  }
  EXPECT_TRUE(same);
  EXPECT_TRUE(differs);
  // A desert has no seas.
  auto desert = world(PlanetKind::Desert, 4);
  for (size_t i = 0; i < desert->vertices.size(); i += 3)
    ASSERT_GE(desert->vertices[i].color.r, desert->vertices[i].color.b);
}

TEST(Shapes, AtmosphereShellFacesInwardAroundThePlanet) {
  MeshBuilder b;
  AtmosphereShell(b, {0, 0, 0}, 50, 2);
  auto shell = b.Build("air");
  ExpectValid(*shell);
  ExpectClosed(*shell);
  EXPECT_LT(SignedVolume(*shell), 0.0f);  // seen from inside
  EXPECT_GT(shell->boundingRadius(), 50.0f * 1.05f);
  for (size_t i = 0; i < shell->vertices.size(); i += 3) {
    const auto& v = shell->vertices[i];
    // The shell is centred on the origin, so a vertex position doubles as its outward direction.
    ASSERT_LT(Vec3::Dot(v.normal, v.position), 0.0f);
  }
}

}  // namespace
