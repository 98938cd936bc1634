#pragma once

#include <cstdint>
#include <cstring>

namespace platform {

/// Four floats worked on at once: GCC and Clang vector types, so any target has them.
using Float4 = float __attribute__((vector_size(16)));

/// The four floats from p on; p need not be aligned.
inline Float4 LoadFloat4(const float* p) {
  Float4 r;
  std::memcpy(&r, p, sizeof(r));
  return r;
}

/// Whether any lane of a comparison of two Float4s holds: one test rather than four extractions.
template <class Mask>
bool AnyLane(const Mask& m) {
  static_assert(sizeof(Mask) == 2 * sizeof(uint64_t), "a comparison of two Float4s");
  uint64_t words[2];
  std::memcpy(words, &m, sizeof(words));
  return (words[0] | words[1]) != 0;
}

}  // namespace platform
