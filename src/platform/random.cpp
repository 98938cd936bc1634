/*
 * Expands a 64-bit seed into four state words and derives integers, reals, points and rotations
 * from one stream. Every draw advances the shared state, and the rejection loops use a varying
 * number of draws, so repeating a run needs the same seed and the same order of calls.
 */
#include "platform/random.h"

namespace platform {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t a = SplitMix(seed), b = SplitMix(seed);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  s_[3] = static_cast<uint32_t>(b >> 32);
  // An all-zero state would yield zeros forever.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::NextU32() {
  uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Widened first, because b - a can overflow an int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // For Range(3, 8) the span is 5, so a draw of 17 gives 3 + 2 = 5.
  return static_cast<int>(a + static_cast<int64_t>(NextU32() % span));
}

float Random::Value() { return static_cast<float>(NextU32()) / 4294967295.0f; }

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    // Rejecting the cube's corners keeps the points uniform.
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vec3 Random::OnUnitSphere() {
  for (;;) {
    Vec3 p = InsideUnitSphere();
    // Too short a vector would normalise poorly.
    if (p.SqrMagnitude() > 1e-4f) return p.Normalized();
  }
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (Vec2::Dot(p, p) <= 1.0f) return p;
  }
}

Quat Random::Rotation() {
  // Shoemake's uniform rotation.
  float u1 = Value(), u2 = Value() * 2.0f * kPi, u3 = Value() * 2.0f * kPi;
  // The squares of a and b sum to 1, giving a unit quaternion.
  float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
  return Quat{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.Normalized();
}

}  // namespace platform
