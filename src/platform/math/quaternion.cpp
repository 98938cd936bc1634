/*
 * Builds, blends and decomposes rotations held as quaternions, taking and returning degrees while
 * the trigonometry runs in radians. A zero axis or direction yields the identity instead of a
 * division by zero. RotateTowards measures the gap with Angle and covers part of it with Slerp,
 * which hands nearly equal rotations to Lerp.
 */
#include "platform/math/quaternion.h"

#include <algorithm>

namespace platform {

namespace {

float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // A tiny negative such as -1e-6 plus 360 rounds to 360.0f, which must become 0.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

}  // namespace

Quat Quat::AngleAxis(float angleDeg, Vec3 axis) {
  Vec3 n = axis.Normalized();
  if (n.SqrMagnitude() == 0.0f) return Identity();
  float h = angleDeg * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Vec3 Quat::EulerAngles() const {
  // R = Ry * Rx * Rz; read x from R12, then y and z from the remaining terms.
  Vec3 xa = *this * Vec3::Right();
  Vec3 ya = *this * Vec3::Up();
  Vec3 za = *this * Vec3::Forward();
  float r12 = za.y, r10 = xa.y, r11 = ya.y, r02 = za.x, r22 = za.z, r00 = xa.x, r20 = xa.z;
  float sx = std::clamp(-r12, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(r02, r22);
    ez = std::atan2(r10, r11);
  } else {
    // With x at 90 or 270 degrees, y and z turn about the same axis, so z is fixed at 0 and y
    // carries the whole turn.
    ey = std::atan2(-r20, r00);
    ez = 0.0f;
  }
  return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.Normalized(), b = to.Normalized();
  if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
  float d = Vec3::Dot(a, b);
  if (d > 0.999999f) return Identity();
  if (d < -0.999999f) {
    Vec3 axis = Vec3::Cross(Vec3::Right(), a);
    if (axis.SqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vec3 c = Vec3::Cross(a, b);
  // The parts are sin(angle) and 1 + cos(angle), which normalise to the half angle's sine and
  // cosine: 90 degrees gives 1 and 1, then 0.707 each.
  return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float d = Dot(a, b);
  if (d < 0.0f) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  if (d > 0.9995f) return Lerp(a, b, t);
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .Normalized();
}

float Quat::Angle(Quat a, Quat b) {
  float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = Angle(from, to);
  // Angle gives exactly 0 for nearly equal rotations, which would otherwise divide by zero below.
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace platform
