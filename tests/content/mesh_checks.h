#pragma once

// Checks of mesh validity shared by the content tests.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "platform/render/mesh.h"

namespace content_test {

using platform::Mesh;
using platform::Vec3;

using Key = std::tuple<long, long, long>;
inline Key Quantize(Vec3 p) {
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

inline Vec3 Pos(const Mesh& m, size_t i) { return m.vertices[m.indices[i]].position; }

// Index range, unit normals that agree with each face's winding, and tight bounds.
inline void ExpectValid(const Mesh& m) {
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
  Vec3 lo = Pos(m, 0), hi = lo;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    Vec3 a = Pos(m, t), b = Pos(m, t + 1), c = Pos(m, t + 2);
    Vec3 face = Vec3::Cross(b - a, c - a);
    ASSERT_GT(face.Magnitude(), 0.0f) << "degenerate triangle " << t / 3;
    for (size_t k = 0; k < 3; ++k) {
      Vec3 n = m.vertices[m.indices[t + k]].normal;
      ASSERT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
      ASSERT_GT(Vec3::Dot(n, face.Normalized()), 0.999f) << "normal disagrees with winding, triangle " << t / 3;
      Vec3 p = Pos(m, t + k);
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
  }
  EXPECT_EQ(m.boundsMin(), lo);
  EXPECT_EQ(m.boundsMax(), hi);
}

// Every directed edge meets its reverse exactly once: watertight and consistently wound.
inline void ExpectClosed(const Mesh& m) {
  std::map<std::pair<Key, Key>, int> edges;
  for (size_t t = 0; t < m.indices.size(); t += 3)
    for (size_t k = 0; k < 3; ++k) ++edges[{Quantize(Pos(m, t + k)), Quantize(Pos(m, t + (k + 1) % 3))}];
  for (const auto& [e, count] : edges) {
    ASSERT_EQ(count, 1) << "edge used twice in the same direction";
    auto rev = edges.find({e.second, e.first});
    ASSERT_TRUE(rev != edges.end()) << "open edge";
  }
}

// Divergence theorem: positive exactly when the faces point outward.
inline float SignedVolume(const Mesh& m) {
  double v = 0.0;
  for (size_t t = 0; t < m.indices.size(); t += 3)
    v += Vec3::Dot(Pos(m, t), Vec3::Cross(Pos(m, t + 1), Pos(m, t + 2)));
  return static_cast<float>(v / 6.0);
}

}  // namespace content_test
