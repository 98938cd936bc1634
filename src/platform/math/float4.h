#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace platform {

/// Four floats worked on at once: GCC and Clang vector types, so any target has them.
using Float4 = float __attribute__((vector_size(16)));
/// Four 32-bit integers: what comparing two Float4s gives (all bits set where it holds).
using Int4 = int32_t __attribute__((vector_size(16)));

/// The four floats from p on; p need not be aligned.
inline Float4 LoadFloat4(const float* p) {
  Float4 r;
  std::memcpy(&r, p, sizeof(r));
  return r;
}

/// Square root of each lane, correctly rounded like std::sqrt.
inline Float4 Sqrt(Float4 v) {
#if defined(__SSE__)
  return _mm_sqrt_ps(v);
#else
  return Float4{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

/// Whether any lane of a comparison of two Float4s holds: one test rather than four extractions.
template <class Mask>
bool AnyLane(const Mask& m) {
  static_assert(sizeof(Mask) == 2 * sizeof(uint64_t), "a comparison of two Float4s");
#if defined(__SSE__)
  return _mm_movemask_ps(reinterpret_cast<__m128>(m)) != 0;
#else
  uint64_t words[2];
  std::memcpy(words, &m, sizeof(words));
  return (words[0] | words[1]) != 0;
#endif
}

}  // namespace platform
