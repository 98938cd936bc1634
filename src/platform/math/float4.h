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

/// Eight floats, and what comparing two of them gives. Any code may use them (the compiler then
/// works each as two Float4s); a function marked PLATFORM_WIDE_LANES does them in one instruction
/// and may only be called where HasWideLanes(). Lane by lane the floats are the same either way.
using Float8 = float __attribute__((vector_size(32)));
using Int8 = int32_t __attribute__((vector_size(32)));

/// Square root of each lane, for code written for either width: a Float8 as Sqrt of each half.
/// Written through a reference, since passing one by value outside wide code changes the
/// calling convention.
[[gnu::always_inline]] inline void SqrtLanes(const Float4& v, Float4& out) { out = Sqrt(v); }
[[gnu::always_inline]] inline void SqrtLanes(const Float8& v, Float8& out) {
  const Float4 low = Sqrt(__builtin_shufflevector(v, v, 0, 1, 2, 3));
  const Float4 high = Sqrt(__builtin_shufflevector(v, v, 4, 5, 6, 7));
  out = __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}

/// Whether any lane of a comparison of two Float8s holds.
[[gnu::always_inline]] inline bool AnyLane(const Int8& m) {
  return AnyLane(__builtin_shufflevector(m, m, 0, 1, 2, 3) | __builtin_shufflevector(m, m, 4, 5, 6, 7));
}

#if defined(__x86_64__) || defined(__i386__)
#define PLATFORM_WIDE_LANES [[gnu::target("avx")]]
#else
#define PLATFORM_WIDE_LANES
#endif

/// Whether this processor runs PLATFORM_WIDE_LANES code (on x86, AVX without FMA, so no
/// multiply and add is fused and every float stays as plain code makes it).
bool HasWideLanes();

}  // namespace platform
