/*
 * Turns a camera into what the render passes need: pixel viewport, projection, rotation-only view
 * matrix and frustum planes. The camera's position stays out of the matrices, so points must have
 * it subtracted before they are projected or tested for visibility. The depth mode picks both the
 * projection and the near and far planes, which have to agree.
 */
#include "platform/desktop/view.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/scene/game_object.h"

namespace platform::desktop {

namespace {

// Clip-space depth 1 at the near plane and 0 at the far plane (with 0..1 clip control).
Mat4 ReversedPerspective(float fovYDeg, float aspect, float n, float f) {
  Mat4 r;
  float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
  r.At(0, 0) = t / aspect;
  r.At(1, 1) = t;
  // View space looks along +z and w takes z, so with n = 1 and f = 5, z = 1 gives depth 1, z = 3
  // about 0.17 and z = 5 gives 0.
  r.At(2, 2) = -n / (f - n);
  r.At(2, 3) = n * f / (f - n);
  r.At(3, 2) = 1.0f;
  r.At(3, 3) = 0.0f;
  return r;
}

// Depth falls linearly here: with n = 1 and f = 5, z = 3 gives 0.5.
Mat4 ReversedOrtho(float halfW, float halfH, float n, float f) {
  Mat4 r;
  r.At(0, 0) = 1.0f / halfW;
  r.At(1, 1) = 1.0f / halfH;
  r.At(2, 2) = -1.0f / (f - n);
  r.At(2, 3) = f / (f - n);
  return r;
}

// Scales the offset with the normal so plane tests yield world-unit distances; a zero normal is
// returned unchanged to avoid dividing by zero.
Vec4 Normalised(Vec4 p) {
  float l = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  return l > 0.0f ? Vec4{p.x / l, p.y / l, p.z / l, p.w / l} : p;
}

}  // namespace

ViewInfo MakeView(const Camera& c, int width, int height, DepthMode mode) {
  ViewInfo v;
  const Transform* t = c.transform();
  v.position = t->position();
  Quat q = t->rotation();
  v.right = q * Vec3::Right();
  v.up = q * Vec3::Up();
  v.forward = q * Vec3::Forward();
  v.viewRot = Mat4::Rotate(q.Inverse());
  v.nearClip = std::max(1e-4f, c.nearClipPlane);
  // Keeps far beyond near, because the reversed projections divide by f - n.
  v.farClip = std::max(v.nearClip * 1.001f, c.farClipPlane);
  v.orthographic = c.orthographic;

  int vx = static_cast<int>(std::lround(c.viewport.x * width));
  int vy = static_cast<int>(std::lround(c.viewport.y * height));
  // At least one pixel each way, so the aspect division below stays finite.
  int vw = std::max(1, static_cast<int>(std::lround(c.viewport.width * width)));
  int vh = std::max(1, static_cast<int>(std::lround(c.viewport.height * height)));
  v.viewport[0] = vx;
  v.viewport[1] = vy;
  v.viewport[2] = vw;
  v.viewport[3] = vh;
  float aspect = static_cast<float>(vw) / static_cast<float>(vh);
  if (c.orthographic && c.orthographicAspect > 0.0f) aspect = c.orthographicAspect;
  if (mode == DepthMode::Reversed) {
    v.proj = c.orthographic ? ReversedOrtho(c.orthographicSize * aspect, c.orthographicSize, v.nearClip, v.farClip)
                            : ReversedPerspective(c.fieldOfView, aspect, v.nearClip, v.farClip);
  } else {
    v.proj = c.ProjectionMatrix({static_cast<float>(width), static_cast<float>(height)});
    if (!c.orthographic) v.logDepthC = 2.0f / std::log2(v.farClip + 1.0f);
  }
  v.viewProj = v.proj * v.viewRot;
  v.pixelScale = static_cast<float>(height) / 720.0f;

  // Gribb-Hartmann planes from the rows of the combined matrix; near and far follow the depth range.
  const Mat4& m = v.viewProj;
  auto row = [&m](int r) { return Vec4{m.At(r, 0), m.At(r, 1), m.At(r, 2), m.At(r, 3)}; };
  Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  auto add = [](Vec4 a, Vec4 b) { return Vec4{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; };
  auto sub = [](Vec4 a, Vec4 b) { return Vec4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; };
  // Inside means -w <= x <= w, hence row 3 plus or minus row 0 for left and right; row 1 gives
  // bottom and top.
  v.planes[0] = Normalised(add(r3, r0));
  v.planes[1] = Normalised(sub(r3, r0));
  v.planes[2] = Normalised(add(r3, r1));
  v.planes[3] = Normalised(sub(r3, r1));
  if (mode == DepthMode::Reversed) {
    v.planes[4] = Normalised(sub(r3, r2));  // depth <= 1: the near plane
    v.planes[5] = Normalised(r2);           // depth >= 0: the far plane
  } else {
    // Here depth spans -w..w, so near needs row 3 as well.
    v.planes[4] = Normalised(add(r3, r2));
    v.planes[5] = Normalised(sub(r3, r2));
  }
  return v;
}

// Conservative: a sphere near a frustum corner can pass while lying outside.
bool SphereVisible(const ViewInfo& v, Vec3 c, float radius) {
  for (const Vec4& p : v.planes)
    if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
  return true;
}

}  // namespace platform::desktop
