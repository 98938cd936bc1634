#pragma once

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
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
  /// Rotation whose +Z looks along forward and whose +Y is as close to up as possible.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  /// Shortest rotation that turns direction from into direction to.
  static Quat FromToRotation(Vec3 from, Vec3 to);
  /// Normalised linear blend, t clamped to [0, 1], along the shorter arc.
  static Quat Lerp(Quat a, Quat b, float t);
  /// Spherical blend, t clamped to [0, 1], along the shorter arc.
  static Quat Slerp(Quat a, Quat b, float t);
  /// Rotates from toward to by at most maxDegrees.
  static Quat RotateTowards(Quat from, Quat to, float maxDegrees);
  /// Angle in degrees between two rotations.
  static float Angle(Quat a, Quat b);
  static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

  Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const;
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

}  // namespace platform
