#pragma once

#include <cstdint>

#include "platform/math.h"

namespace platform {

/// Seedable generator (xoshiro128**). One per world so a seeded headless run repeats.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  /// Integer in the half-open range [a, b); a when b <= a.
  int Range(int a, int b);
  /// Real in the closed range [a, b].
  float Range(float a, float b);
  /// Real in [0, 1].
  float Value();
  Vec3 InsideUnitSphere();
  Vec3 OnUnitSphere();
  Vec2 InsideUnitCircle();
  Quat Rotation();

 private:
  uint32_t s_[4] = {};
};

}  // namespace platform
