#include "platform/math/quaternion.h"

#include <algorithm>

namespace platform {

namespace {

float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

Quat FromBasis(Vec3 xa, Vec3 ya, Vec3 za) {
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

// AngleAxis about a unit axis given as components: the same products AngleAxis forms (an axis of
// length 1 normalises to itself), without normalising it; a zero angle skips the sine and cosine,
// which are exactly the angle and 1 there.
Quat UnitAxisTurn(float angleDeg, float ax, float ay, float az) {
  float h = angleDeg * kDeg2Rad * 0.5f;
  if (h == 0.0f) return {ax * h, ay * h, az * h, 1.0f};
  float s = std::sin(h);
  return {ax * s, ay * s, az * s, std::cos(h)};
}

}  // namespace

Quat Quat::AngleAxis(float angleDeg, Vec3 axis) {
  Vec3 n = axis.Normalized();
  if (n.SqrMagnitude() == 0.0f) return Identity();
  float h = angleDeg * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  return UnitAxisTurn(yDeg, 0.0f, 1.0f, 0.0f) * UnitAxisTurn(xDeg, 1.0f, 0.0f, 0.0f) *
         UnitAxisTurn(zDeg, 0.0f, 0.0f, 1.0f);
}

Quat Quat::Normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-9f) return Identity();
  return {x / l, y / l, z / l, w / l};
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
    ey = std::atan2(-r20, r00);
    ez = 0.0f;
  }
  return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) return Identity();
  Vec3 r = Vec3::Cross(up, f);
  if (r.SqrMagnitude() < 1e-10f) {
    // Forward parallel to up: pick any perpendicular right axis.
    r = Vec3::Cross(std::fabs(f.y) < 0.9f ? Vec3::Up() : Vec3::Forward(), f);
  }
  r = r.Normalized();
  Vec3 u = Vec3::Cross(f, r);
  return FromBasis(r, u, f);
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
  return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
              a.w + (b.w - a.w) * t}.Normalized();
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
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace platform
