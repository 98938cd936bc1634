#pragma once

#include <bit>
#include <cstdint>

namespace content::kit {

/// Well-mixed 32-bit hash of a seed and a value (stateless noise for seeded content).
inline uint32_t Hash32(uint32_t seed, uint32_t v) {
  uint32_t h = seed * 0x9E3779B9u ^ (v + 0x7F4A7C15u + (seed << 6) + (seed >> 2));
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

/// Hash of exact float coordinates; -0 and +0 hash alike.
inline uint32_t HashFloats(uint32_t seed, float x, float y, float z) {
  uint32_t h = Hash32(seed, std::bit_cast<uint32_t>(x + 0.0f));
  h = Hash32(h, std::bit_cast<uint32_t>(y + 0.0f));
  return Hash32(h, std::bit_cast<uint32_t>(z + 0.0f));
}

/// Maps a hash to [0, 1].
inline float Unit(uint32_t h) { return static_cast<float>(h >> 8) / 16777215.0f; }
/// Maps a hash to [-1, 1].
inline float UnitSigned(uint32_t h) { return Unit(h) * 2.0f - 1.0f; }

}  // namespace content::kit
