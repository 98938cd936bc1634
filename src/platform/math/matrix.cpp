/*
 * Builds and applies 4x4 transforms for column vectors, with translation in the last column. In a
 * product the right-hand matrix acts first. The builders set only the entries that differ from a
 * default Mat4, so they rely on that default being the identity. Both projections map the near
 * plane to z = -1 and the far plane to 1, looking along +z.
 */
#include "platform/math/matrix.h"

namespace platform {

Mat4 Mat4::Translate(Vec3 t) {
  Mat4 r;
  r.At(0, 3) = t.x; r.At(1, 3) = t.y; r.At(2, 3) = t.z;
  return r;
}

Mat4 Mat4::Scale(Vec3 s) {
  Mat4 r;
  r.At(0, 0) = s.x; r.At(1, 1) = s.y; r.At(2, 2) = s.z;
  return r;
}

// The columns are the rotated axes: a matrix sends the x axis to its first column, so rotating the
// three axes with q gives the whole rotation.
Mat4 Mat4::Rotate(Quat q) {
  Mat4 r;
  Vec3 xa = q * Vec3::Right(), ya = q * Vec3::Up(), za = q * Vec3::Forward();
  r.At(0, 0) = xa.x; r.At(1, 0) = xa.y; r.At(2, 0) = xa.z;
  r.At(0, 1) = ya.x; r.At(1, 1) = ya.y; r.At(2, 1) = ya.z;
  r.At(0, 2) = za.x; r.At(1, 2) = za.y; r.At(2, 2) = za.z;
  return r;
}

// Equals Translate(t) * Rotate(q) * Scale(s) without the two products: scaling first means
// multiplying each rotation column by its own factor. Points are scaled, then rotated, then moved.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
  Mat4 r = Rotate(q);
  for (int row = 0; row < 3; ++row) {
    r.At(row, 0) *= s.x; r.At(row, 1) *= s.y; r.At(row, 2) *= s.z;
  }
  r.At(0, 3) = t.x; r.At(1, 3) = t.y; r.At(2, 3) = t.z;
  return r;
}

// Needs a nonzero aspect and zNear different from zFar. With planes 1 and 3 the depth row is 2z -
// 3: z = 1 gives -1 over w = 1, and z = 3 gives 3 over w = 3, so the planes land on -1 and 1.
Mat4 Mat4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
  Mat4 r;
  float f = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
  r.At(0, 0) = f / aspect;
  r.At(1, 1) = f;
  r.At(2, 2) = (zFar + zNear) / (zFar - zNear);
  r.At(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
  // Copies z into w, so dividing by w shrinks distant things; the identity's 1 in the corner must
  // go, or w would be z + 1.
  r.At(3, 2) = 1.0f;
  r.At(3, 3) = 0.0f;
  return r;
}

// Maps each range onto -1 to 1: with left 0 and right 1024, x is scaled by 2/1024 and shifted by
// -1, so 512 lands on 0. Swapping bottom and top flips y. Opposite bounds must differ, since each
// pair's difference is a divisor.
Mat4 Mat4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Mat4 r;
  r.At(0, 0) = 2.0f / (right - left);
  r.At(1, 1) = 2.0f / (top - bottom);
  r.At(2, 2) = 2.0f / (zFar - zNear);
  r.At(0, 3) = -(right + left) / (right - left);
  r.At(1, 3) = -(top + bottom) / (top - bottom);
  r.At(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  // Filled separately, so an assignment such as a = a * b never reads entries it has already
  // overwritten.
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
      r.At(row, c) = s;
    }
  return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
  return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z + At(0, 3) * v.w,
          At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z + At(1, 3) * v.w,
          At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z + At(2, 3) * v.w,
          At(3, 0) * v.x + At(3, 1) * v.y + At(3, 2) * v.z + At(3, 3) * v.w};
}

// Divides by w, as projections need. With the planes 1 and 3 from Perspective, a point at z = 2
// gives depth 1 and w = 2, so 0.5. A w of zero is replaced by 1, leaving the result undivided.
Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  Vec4 r = *this * Vec4{p.x, p.y, p.z, 1.0f};
  float w = r.w != 0.0f ? r.w : 1.0f;
  return {r.x / w, r.y / w, r.z / w};
}

// Skips the divide, which is right only while the last row is 0, 0, 0, 1, as in the results of
// TRS.
Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
  Vec4 r = *this * Vec4{p.x, p.y, p.z, 1.0f};
  return {r.x, r.y, r.z};
}

// With w = 0 the translation column drops out, so directions turn and scale but do not move.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
  Vec4 r = *this * Vec4{v.x, v.y, v.z, 0.0f};
  return {r.x, r.y, r.z};
}

// Inverts through cofactors: inv receives the transposed cofactor matrix, which divided by the
// determinant is the inverse. The signs and index patterns depend on each other, so change them
// only as a set.
Mat4 Mat4::Inverse() const {
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands the determinant along four entries of the source, reusing the cofactors just computed.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // A matrix that is singular or nearly so yields a default Mat4, with no error reported. Small
  // scales can reach this limit: a uniform scale of 1e-5 has determinant 1e-15 and still inverts,
  // but 1e-7 gives 1e-21 and does not.
  if (std::fabs(det) < 1e-20f) return r;
  float s = 1.0f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * s;
  return r;
}

}  // namespace platform
