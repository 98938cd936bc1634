/*
 * Supplies the scalar helpers and the small 2D and 3D float vectors that the rotation, matrix and
 * physics code computes with. Vectors are plain values: arithmetic returns new ones, and only the
 * compound assignments change their operand. Operations that divide by a length check it first, so
 * zero vectors give a defined result, whereas the bare division operators leave a zero divisor to
 * the caller.
 */
#pragma once

#include <cmath>

namespace platform {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

/// Clamps t to [0, 1].
inline float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
/// Clamps v to [lo, hi].
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
/// Linear blend with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
/// Moves current toward target by at most maxDelta.
inline float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself avoids overshoot and rounding: from 9 toward 10 by 3 gives exactly
  // 10, not 12. A negative maxDelta never passes this test, so the value moves away from the
  // target.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

struct Vec2 {
  float x = 0.0f, y = 0.0f;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  // Lengths up to 1e-6 give the zero vector, so callers can test for zero to detect a missing
  // direction.
  Vec2 Normalized() const { float l = Length(); return l > 1e-6f ? *this / l : Vec2{}; }
  static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};

struct Vec3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // Exact comparison by component, with no tolerance: -0 equals 0, and a vector holding a NaN
  // differs even from itself.
  constexpr bool operator==(const Vec3&) const = default;
  // Indices are not checked: anything other than 0 or 1 reads z.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  // Needs no square root, so prefer it for comparisons, against a squared limit.
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  /// Unit vector in the same direction; zero for a (near) zero vector.
  Vec3 Normalized() const { float l = Magnitude(); return l > 1e-6f ? *this / l : Vec3{}; }

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Down() { return {0, -1, 0}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Left() { return {-1, 0, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Back() { return {0, 0, -1}; }

  static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, since swapping the arguments negates the result. Right cross Up gives Forward:
  // (1,0,0) and (0,1,0) give (0,0,1).
  static Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
  static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  /// Linear blend with t clamped to [0, 1].
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) { t = Clamp01(t); return a + (b - a) * t; }
  static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float len = d.Magnitude();
    // The second test keeps the division below away from a near-zero length when maxDelta is
    // smaller still or negative.
    if (len <= maxDelta || len < 1e-6f) return target;
    return current + d / len * maxDelta;
  }
  /// Unsigned angle between a and b in degrees.
  static float Angle(Vec3 a, Vec3 b) {
    float d = Dot(a.Normalized(), b.Normalized());
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN. A
    // zero vector normalises to zero, so its angle to anything comes out as 90 degrees.
    return std::acos(Clamp(d, -1.0f, 1.0f)) * kRad2Deg;
  }
  static Vec3 ClampMagnitude(Vec3 v, float maxLength) {
    float l = v.Magnitude();
    // Shortens without turning: (3,4,0) has length 5, so a limit of 2.5 scales it by 0.5 to
    // (1.5,2,0). Shorter vectors come back untouched.
    return l > maxLength && l > 0.0f ? v * (maxLength / l) : v;
  }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

}  // namespace platform
