/*
 * Turns colliders into posed, scaled shapes and answers closest-point and swept-sphere queries on
 * them. MakeShapeGeometry bakes scale into the sizes, so the queries deal only with position and
 * rotation. A sweep treats the moving sphere as a point and grows the target by its radius
 * instead, then hands the path to a sphere, box or capsule test. Times are fractions of the path,
 * and the output time is written only on a hit.
 */
#include "platform/physics/shape_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/scene/transform.h"

namespace platform {

namespace {

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Vec3 AxisVector(int axis) { return axis == 0 ? Vec3::Right() : (axis == 2 ? Vec3::Forward() : Vec3::Up()); }

// Smallest t in [0, 1] with |p0 + t d - c| <= radius.
bool RaySphere(Vec3 p0, Vec3 d, Vec3 c, float radius, float* t) {
  // Solves a t² + 2 b t + cc = 0 for the entry root. From x = -5 with d = 10 towards a unit sphere
  // at the origin, a = 100, b = -50, cc = 24, disc = 100, so hit = (50 - 10) / 100 = 0.4, which is
  // x = -1.
  Vec3 m = p0 - c;
  float cc = Vec3::Dot(m, m) - radius * radius;
  if (cc <= 0.0f) {
    *t = 0.0f;
    return true;
  }
  float a = Vec3::Dot(d, d);
  if (a < 1e-12f) return false;
  float b = Vec3::Dot(m, d);
  // The start is outside by now, so a path not heading towards the centre can't enter.
  if (b >= 0.0f) return false;
  float disc = b * b - a * cc;
  if (disc < 0.0f) return false;
  float hit = (-b - std::sqrt(disc)) / a;
  if (hit > 1.0f) return false;
  *t = std::max(0.0f, hit);
  return true;
}

// Segment p0 + t d against the box [-h, h], in the box's frame: the span of t inside it.
bool RayBox(Vec3 p0, Vec3 d, Vec3 h, float* tEnter, float* tExit) {
  // Starting from the whole path [0, 1], each axis narrows the span to its own slab. A start
  // inside the box therefore enters at 0.
  float tMin = 0.0f, tMax = 1.0f;
  for (int i = 0; i < 3; ++i) {
    float o = p0[i], dir = d[i], e = h[i];
    // A path parallel to this slab is inside it throughout or not at all, and dividing by dir
    // would blow up.
    if (std::fabs(dir) < 1e-12f) {
      if (o < -e || o > e) return false;
      continue;
    }
    float inv = 1.0f / dir;
    float t1 = (-e - o) * inv, t2 = (e - o) * inv;
    // A negative direction meets the +e face first.
    if (t1 > t2) std::swap(t1, t2);
    tMin = std::max(tMin, t1);
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return false;
  }
  *tEnter = tMin;
  *tExit = tMax;
  return true;
}

// A sphere of radius r moving along p0 + t d against the box [-h, h]. The box grown by r has
// square corners; from its entry, conservative advancement walks in to the rounded shape.
bool SweepBox(Vec3 p0, Vec3 d, Vec3 h, float r, float* t) {
  float tEnter = 0.0f, tExit = 0.0f;
  if (!RayBox(p0, d, h + Vec3{r, r, r}, &tEnter, &tExit)) return false;
  float len = d.Magnitude();
  // The steps may close in on the surface without landing on it, so a small gap counts as contact.
  // The relative term takes over once the largest half extent plus r passes 100.
  float tolerance = std::max(1e-4f, 1e-6f * (std::max(h.x, std::max(h.y, h.z)) + r));
  float at = tEnter;
  for (int i = 0; i < 32; ++i) {
    Vec3 c = p0 + d * at;
    Vec3 inside{Clamp(c.x, -h.x, h.x), Clamp(c.y, -h.y, h.y), Clamp(c.z, -h.z, h.z)};
    float gap = (c - inside).Magnitude() - r;
    if (gap <= tolerance) {
      *t = at;
      return true;
    }
    if (len < 1e-12f) return false;
    // The gap is the distance to the rounded box, so moving that far along the path can't jump
    // past its surface. Dividing by len turns the distance into path time.
    at += gap / len;
    if (at > tExit) return false;
  }
  return false;
}

// Segment p0 + t d against the capsule (a, b, radius).
bool RayCapsule(Vec3 p0, Vec3 d, Vec3 a, Vec3 b, float radius, float* t) {
  Vec3 axis = b - a;
  float len2 = Vec3::Dot(axis, axis);
  if (len2 < 1e-12f) return RaySphere(p0, d, a, radius, t);
  // Already inside: distance from p0 to the segment.
  float s0 = Clamp(Vec3::Dot(p0 - a, axis) / len2, 0.0f, 1.0f);
  if ((p0 - (a + axis * s0)).SqrMagnitude() <= radius * radius) {
    *t = 0.0f;
    return true;
  }
  // Any value above 1 means no hit yet.
  float best = 2.0f;
  // Cylinder side: remove the axis component and solve the 2D circle.
  Vec3 n = axis / std::sqrt(len2);
  Vec3 m = p0 - a;
  Vec3 dPerp = d - n * Vec3::Dot(d, n);
  Vec3 mPerp = m - n * Vec3::Dot(m, n);
  float qa = Vec3::Dot(dPerp, dPerp);
  if (qa > 1e-12f) {
    float qb = Vec3::Dot(mPerp, dPerp);
    float qc = Vec3::Dot(mPerp, mPerp) - radius * radius;
    float disc = qb * qb - qa * qc;
    if (disc >= 0.0f) {
      // Only the entry root matters. If the start lies inside the endless cylinder but beyond an
      // end, this root is negative and the path can get in only through a cap sphere.
      float hit = (-qb - std::sqrt(disc)) / qa;
      if (hit >= 0.0f && hit <= 1.0f) {
        float along = Vec3::Dot(m + d * hit, n);
        // The side counts only between the two cap centres; the sign test must come with the
        // squared one, which would also accept points behind a.
        if (along >= 0.0f && along * along <= len2) best = hit;
      }
    }
  }
  float hit = 0.0f;
  if (RaySphere(p0, d, a, radius, &hit)) best = std::min(best, hit);
  if (RaySphere(p0, d, b, radius, &hit)) best = std::min(best, hit);
  if (best > 1.0f) return false;
  *t = best;
  return true;
}

}  // namespace

void ShapeGeometry::Segment(Vec3* a, Vec3* b) const {
  // The two ends coincide for a sphere or box, since their offset stays zero.
  Vec3 offset = kind == Kind::Capsule ? rotation * (AxisVector(axis) * halfSegment) : Vec3{};
  *a = position - offset;
  *b = position + offset;
}

float ShapeGeometry::InnerRadius() const {
  if (kind == Kind::Box) return std::min(halfExtents.x, std::min(halfExtents.y, halfExtents.z));
  return radius;
}

Vec3 ShapeGeometry::BoundsExtents() const {
  if (kind == Kind::Sphere) return {radius, radius, radius};
  if (kind == Kind::Capsule) {
    Vec3 half = Abs(rotation * (AxisVector(axis) * halfSegment));
    return half + Vec3{radius, radius, radius};
  }
  // The box's reach along a world axis is the sum of its three rotated half edges there. A cube
  // with half extents of 1 turned 45° about Y gets 0.707 + 0.707 = 1.414 on X and Z, and still 1
  // on Y.
  Vec3 x = Abs(rotation * Vec3{halfExtents.x, 0, 0});
  Vec3 y = Abs(rotation * Vec3{0, halfExtents.y, 0});
  Vec3 z = Abs(rotation * Vec3{0, 0, halfExtents.z});
  return x + y + z;
}

ShapeGeometry MakeShapeGeometry(const Collider& collider, Vec3 objectPosition, Quat objectRotation, Vec3 scale) {
  ShapeGeometry g;
  Vec3 s = Abs(scale);
  // The centre offset takes the signed scale, so a mirrored object mirrors it too, while sizes use
  // the absolute scale s. A collider of none of the types below stays a sphere of radius 0 here.
  g.position = objectPosition + objectRotation * Vec3::Scale(scale, collider.center);
  g.rotation = objectRotation;
  // The scene's type tables answer without dynamic_cast's walk: a bolt's shape is made here.
  if (IsA<SphereCollider>(&collider)) {
    const auto* sphere = static_cast<const SphereCollider*>(&collider);
    g.kind = ShapeGeometry::Kind::Sphere;
    // A sphere can't become an ellipsoid, so the largest axis scale applies to the whole radius.
    g.radius = std::fabs(sphere->radius) * std::max(s.x, std::max(s.y, s.z));
  } else if (IsA<BoxCollider>(&collider)) {
    const auto* box = static_cast<const BoxCollider*>(&collider);
    g.kind = ShapeGeometry::Kind::Box;
    g.halfExtents = Abs(Vec3::Scale(box->size, s)) * 0.5f;
  } else if (IsA<CapsuleCollider>(&collider)) {
    const auto* capsule = static_cast<const CapsuleCollider*>(&collider);
    g.kind = ShapeGeometry::Kind::Capsule;
    // The clamp keeps the axis a valid index into s.
    g.axis = std::clamp(capsule->direction, 0, 2);
    float axisScale = s[g.axis];
    float crossScale = g.axis == 0 ? std::max(s.y, s.z) : (g.axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
    g.radius = std::fabs(capsule->radius) * crossScale;
    // The height includes both caps. At unit scale, height 2 and radius 0.5 leave 0.5; height 1
    // and radius 1 would go negative, so it becomes 0 and the capsule acts as a sphere.
    g.halfSegment = std::max(0.0f, std::fabs(capsule->height) * axisScale * 0.5f - g.radius);
  }
  return g;
}

ShapeGeometry MakeShapeGeometry(const Collider& collider) {
  const Transform* t = collider.transform();
  return MakeShapeGeometry(collider, t->position(), t->rotation(), t->lossyScale());
}

Vec3 ClosestPoint(const ShapeGeometry& g, Vec3 p) {
  switch (g.kind) {
    case ShapeGeometry::Kind::Sphere: {
      Vec3 d = p - g.position;
      float dist = d.Magnitude();
      // Points within the radius return first, so dist isn't zero in the division.
      return dist <= g.radius ? p : g.position + d * (g.radius / dist);
    }
    case ShapeGeometry::Kind::Box: {
      Vec3 local = g.rotation.Inverse() * (p - g.position);
      Vec3 h = g.halfExtents;
      Vec3 c{Clamp(local.x, -h.x, h.x), Clamp(local.y, -h.y, h.y), Clamp(local.z, -h.z, h.z)};
      // An inside point is handed back as given, without the rounding of a trip through local
      // space.
      return c == local ? p : g.position + g.rotation * c;
    }
    case ShapeGeometry::Kind::Capsule: {
      Vec3 a, b;
      g.Segment(&a, &b);
      Vec3 ab = b - a;
      float len2 = ab.SqrMagnitude();
      // A capsule without length has no direction to project on, so its centre serves as the axis
      // point.
      float s = len2 > 1e-12f ? Clamp(Vec3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
      Vec3 onAxis = a + ab * s;
      Vec3 d = p - onAxis;
      float dist = d.Magnitude();
      return dist <= g.radius ? p : onAxis + d * (g.radius / dist);
    }
  }
  return p;
}

bool SweepSphere(const ShapeGeometry& g, Vec3 p0, Vec3 p1, float r, float* t) {
  Vec3 d = p1 - p0;
  switch (g.kind) {
    case ShapeGeometry::Kind::Sphere:
      return RaySphere(p0, d, g.position, g.radius + r, t);
    case ShapeGeometry::Kind::Box: {
      Quat inv = g.rotation.Inverse();
      // The start is moved and rotated into the box's frame, the displacement only rotated.
      // Rotation keeps lengths, so t needs no conversion back.
      return SweepBox(inv * (p0 - g.position), inv * d, g.halfExtents, r, t);
    }
    case ShapeGeometry::Kind::Capsule: {
      Vec3 a, b;
      g.Segment(&a, &b);
      return RayCapsule(p0, d, a, b, g.radius + r, t);
    }
  }
  return false;
}

}  // namespace platform
