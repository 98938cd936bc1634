#pragma once

#include <cstdint>

namespace testing_support {

// Cheap repeatable numbers, so a churn test does the same every run.
struct Lcg {
  uint32_t s = 12345;
  explicit Lcg(uint32_t seed = 12345) : s(seed) {}
  uint32_t Next(uint32_t n) {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) % n;
  }
};

}  // namespace testing_support
