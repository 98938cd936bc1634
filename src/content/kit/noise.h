#pragma once

#include <cmath>
#include <cstdint>

#include "content/kit/hash.h"

namespace content::kit {

/// Hermite step: 0 below lo, 1 above hi, smooth in between.
inline float SmoothStep(float lo, float hi, float x) {
  float t = (x - lo) / (hi - lo);
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return t * t * (3.0f - 2.0f * t);
}

/// Smooth value noise in [0, 1] on a unit lattice, seeded.
inline float ValueNoise(float x, float y, uint32_t seed) {
  float fx = std::floor(x), fy = std::floor(y);
  auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
  float tx = x - fx, ty = y - fy;
  tx = tx * tx * (3.0f - 2.0f * tx);
  ty = ty * ty * (3.0f - 2.0f * ty);
  auto at = [&](int32_t dx, int32_t dy) {
    return Unit(Hash32(Hash32(seed, static_cast<uint32_t>(ix + dx)), static_cast<uint32_t>(iy + dy)));
  };
  float a = at(0, 0), b = at(1, 0), c = at(0, 1), d = at(1, 1);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

/// Sums octaves of a noise (each about twice as fine and half as strong), normalised to [0, 1].
/// noise(frequency, seedOffset) samples one octave.
template <class Noise>
float Octaves(int octaves, Noise&& noise) {
  float sum = 0.0f, amp = 0.5f, norm = 0.0f, freq = 1.0f;
  for (int i = 0; i < octaves; ++i) {
    sum += noise(freq, static_cast<uint32_t>(i) * 1013u) * amp;
    norm += amp;
    freq *= 2.03f;
    amp *= 0.5f;
  }
  return norm > 0.0f ? sum / norm : 0.0f;
}

/// Fractal sum of octaves of value noise, in [0, 1].
inline float Fbm(float x, float y, uint32_t seed, int octaves = 4) {
  return Octaves(octaves, [&](float f, uint32_t s) { return ValueNoise(x * f, y * f, seed + s); });
}

/// Smooth value noise in [0, 1] on a unit 3D lattice, seeded (planet surfaces).
inline float ValueNoise3(float x, float y, float z, uint32_t seed) {
  float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
  auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy), iz = static_cast<int32_t>(fz);
  auto fade = [](float t) { return t * t * (3.0f - 2.0f * t); };
  float tx = fade(x - fx), ty = fade(y - fy), tz = fade(z - fz);
  auto at = [&](int32_t dx, int32_t dy, int32_t dz) {
    uint32_t h = Hash32(Hash32(Hash32(seed, static_cast<uint32_t>(ix + dx)), static_cast<uint32_t>(iy + dy)),
                        static_cast<uint32_t>(iz + dz));
    return Unit(h);
  };
  auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
  float x00 = lerp(at(0, 0, 0), at(1, 0, 0), tx), x10 = lerp(at(0, 1, 0), at(1, 1, 0), tx);
  float x01 = lerp(at(0, 0, 1), at(1, 0, 1), tx), x11 = lerp(at(0, 1, 1), at(1, 1, 1), tx);
  return lerp(lerp(x00, x10, ty), lerp(x01, x11, ty), tz);
}

/// Fractal sum of octaves of 3D value noise, in [0, 1].
inline float Fbm3(float x, float y, float z, uint32_t seed, int octaves = 4) {
  return Octaves(octaves, [&](float f, uint32_t s) { return ValueNoise3(x * f, y * f, z * f, seed + s); });
}

}  // namespace content::kit
