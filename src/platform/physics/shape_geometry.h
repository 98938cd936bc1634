#pragma once

#include <cstdint>

#include "platform/math.h"

namespace platform {

class Collider;

/// A collider's shape posed in world space, sizes already scaled. Plain maths, no backend.
struct ShapeGeometry {
  enum class Kind : uint8_t { Sphere, Box, Capsule };
  Kind kind = Kind::Sphere;
  Vec3 position{};    ///< shape centre
  Quat rotation{};
  Vec3 halfExtents{};  ///< box
  float radius = 0.0f;      ///< sphere, capsule
  float halfSegment = 0.0f;  ///< capsule: half the distance between the cap centres
  int axis = 1;              ///< capsule: local axis of the segment

  /// World-space end points of the capsule's inner segment (both the centre for other shapes).
  void Segment(Vec3* a, Vec3* b) const;
  /// Radius of the largest sphere that fits inside (swept tests of moving shapes).
  float InnerRadius() const;
  /// Half extents of the world-space bounding box.
  Vec3 BoundsExtents() const;
};

/// The collider's size and offset at a world pose of its object (scale from scale).
ShapeGeometry MakeShapeGeometry(const Collider& collider, Vec3 objectPosition, Quat objectRotation, Vec3 scale);
/// The collider at its transform's current pose.
ShapeGeometry MakeShapeGeometry(const Collider& collider);

/// Closest point of the solid shape to p (p itself when inside).
Vec3 ClosestPoint(const ShapeGeometry& g, Vec3 p);

/// First time t in [0, 1] at which a sphere of radius r moving from p0 to p1 touches the shape
/// (0 when it starts touching); false when it never does.
bool SweepSphere(const ShapeGeometry& g, Vec3 p0, Vec3 p1, float r, float* t);

}  // namespace platform
