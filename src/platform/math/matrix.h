#pragma once

#include "platform/math/quaternion.h"

namespace platform {

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};

/// Column-major 4x4 matrix acting on column vectors (m[col * 4 + row]).
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  static Mat4 Translate(Vec3 t);
  static Mat4 Scale(Vec3 s);
  static Mat4 Rotate(Quat q);
  /// Translation * rotation * scale.
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  /// Left-handed perspective (view looks along +Z) into OpenGL clip space, z in [-1, 1].
  static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
  /// Left-handed orthographic box of half-height size into OpenGL clip space.
  static Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }
  Mat4 operator*(const Mat4& o) const;
  Vec4 operator*(Vec4 v) const;
  Vec3 MultiplyPoint(Vec3 p) const;   ///< with perspective divide
  Vec3 MultiplyPoint3x4(Vec3 p) const;  ///< affine, no divide
  Vec3 MultiplyVector(Vec3 v) const;
  /// General inverse; identity for a singular matrix.
  Mat4 Inverse() const;
};

}  // namespace platform
