#pragma once

#include <cmath>

#include "platform/math/vector.h"

namespace platform {

/// Unit quaternion (x, y, z, w). Euler angles apply about Z, then X, then Y, in degrees.
struct Quat {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quat&) const = default;

  static constexpr Quat Identity() { return {}; }
  /// Rotation of angleDeg degrees about axis (need not be unit length).
  static Quat AngleAxis(float angleDeg, Vec3 axis);
  /// Rotation about Z by z, then X by x, then Y by y (degrees).
  static inline Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
  /// Rotation whose +Z looks along forward and whose +Y is as close to up as possible.
  static inline Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  /// Shortest rotation that turns direction from into direction to.
  static Quat FromToRotation(Vec3 from, Vec3 to);
  /// Normalised linear blend, t clamped to [0, 1], along the shorter arc.
  static inline Quat Lerp(Quat a, Quat b, float t);
  /// Spherical blend, t clamped to [0, 1], along the shorter arc.
  static Quat Slerp(Quat a, Quat b, float t);
  /// Rotates from toward to by at most maxDegrees.
  static Quat RotateTowards(Quat from, Quat to, float maxDegrees);
  /// Angle in degrees between two rotations.
  static float Angle(Quat a, Quat b);
  static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

  Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const {
    float a = x, b = y, c = z, d = w;
#if defined(__SSE__)
    // Kept as four lone floats: packed into one register, a quaternion handed over in two halves
    // went through the stack and stalled the load that read it back whole.
    __asm__("" : "+x"(a), "+x"(b), "+x"(c), "+x"(d));
#endif
    float l = std::sqrt(a * a + b * b + c * c + d * d);
    if (l < 1e-9f) return Identity();
    return {a / l, b / l, c / l, d / l};
  }
  /// Euler angles in degrees, each in [0, 360).
  Vec3 EulerAngles() const;

  Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vec3 operator*(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = Vec3::Cross(q, v) * 2.0f;
    return v + t * w + Vec3::Cross(q, t);
  }
};

// [SECTION] inline: a craft's physics step calls these several times; out of line they cost a
// call each and give up the folding of constant axes (only folds that keep every bit).

namespace detail {

/// Sine and cosine of an angle in radians, always from the C library at run time: with a
/// constant angle the compiler would fold them with its own rounding, so the angle is hidden
/// from it. Inline: a craft's step asks for two, and a call of our own around the library's
/// cost as much again.
[[gnu::always_inline]] inline void SinCos(float radians, float* sine, float* cosine) {
#if defined(__SSE__)
  __asm__("" : "+x"(radians));
#else
  __asm__("" : "+r"(radians));
#endif
  *sine = std::sin(radians);
  *cosine = std::cos(radians);
}

// AngleAxis about a unit axis given as components: the same products AngleAxis forms (an axis of
// length 1 normalises to itself), without normalising it; a zero angle skips the sine and cosine,
// which are exactly the angle and 1 there.
inline Quat UnitAxisTurn(float angleDeg, float ax, float ay, float az) {
  float h = angleDeg * kDeg2Rad * 0.5f;
  if (h == 0.0f) return {ax * h, ay * h, az * h, 1.0f};
  float s, c;
  SinCos(h, &s, &c);
  return {ax * s, ay * s, az * s, c};
}

inline Quat FromBasis(Vec3 xa, Vec3 ya, Vec3 za) {
  // Columns are the rotated axes; standard matrix-to-quaternion.
  float m00 = xa.x, m01 = ya.x, m02 = za.x;
  float m10 = xa.y, m11 = ya.y, m12 = za.y;
  float m20 = xa.z, m21 = ya.z, m22 = za.z;
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

}  // namespace detail

inline Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  return detail::UnitAxisTurn(yDeg, 0.0f, 1.0f, 0.0f) * detail::UnitAxisTurn(xDeg, 1.0f, 0.0f, 0.0f) *
         detail::UnitAxisTurn(zDeg, 0.0f, 0.0f, 1.0f);
}

// Always inline: left to itself the compiler calls it, and a craft's step pays the call and the
// spills around it.
[[gnu::always_inline]] inline Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) return Identity();
  Vec3 r = Vec3::Cross(up, f);
  if (r.SqrMagnitude() < 1e-10f) {
    // Forward parallel to up: pick any perpendicular right axis.
    r = Vec3::Cross(std::fabs(f.y) < 0.9f ? Vec3::Up() : Vec3::Forward(), f);
  }
  r = r.Normalized();
  Vec3 u = Vec3::Cross(f, r);
  return detail::FromBasis(r, u, f);
}

inline Quat Quat::Lerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
              a.w + (b.w - a.w) * t}.Normalized();
}

}  // namespace platform
