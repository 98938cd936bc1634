#pragma once

#include "platform/math.h"
#include "platform/scene/component.h"

namespace platform {

class Rigidbody;
class GameObject;

/// A collision shape on an object. Solid colliders block; triggers only report enter and exit.
/// A collider without a Rigidbody on its object or an ancestor is static scenery; it still
/// follows its transform when a script moves it. Sizes scale with the transform's lossy scale.
/// Fields may change at any time: the physics world picks the change up at its next step.
class Collider : public Component {
 public:
  // A collider's own fields (a sphere's radius too) start a cache line, so a bolt's step reads
  // one line of them rather than two: after the component's base they would straddle one.
  alignas(64) bool isTrigger = false;
  Vec3 center{};  ///< offset in the object's local space

  /// The enabled body this collider belongs to (own object or nearest ancestor), or null.
  Rigidbody* attachedRigidbody() const;
  /// World-space bounding box centre at the transform's current pose (queries, gizmos).
  Vec3 boundsCenter() const;
  /// World-space bounding box half extents at the transform's current pose.
  Vec3 boundsExtents() const;
  /// Closest point on the collider to a world point (the point itself when inside).
  Vec3 ClosestPoint(Vec3 worldPoint) const;

  /// Registration with the world's physics follows enable and disable.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  struct Shape;  ///< backend state, owned by the physics world
  /// Backend state while registered, else null.
  Shape* shape() const { return shape_; }
  /// Tells the physics world the shape's size changed, before its next step notices.
  void MarkDirty();

 protected:
  friend class PhysicsWorld;
  Shape* shape_ = nullptr;
};

// Each has a constructor of its own, so a new one is not zeroed before its initialisers run (as
// make_unique does for a type without one): every shot makes a sphere.
class SphereCollider final : public Collider {
 public:
  SphereCollider() {}
  float radius = 0.5f;
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() {}
  Vec3 size{1, 1, 1};
};

/// Capsule along one local axis (0 = X, 1 = Y, 2 = Z); height includes the caps.
class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() {}
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
};

/// What a collision hook receives: the other side and the contact.
struct Collision {
  GameObject* gameObject = nullptr;  ///< the other object (its rigidbody's object when it has one)
  Collider* collider = nullptr;      ///< the other collider
  Rigidbody* rigidbody = nullptr;    ///< the other body, or null for static scenery
  Vec3 point{};                      ///< a contact point, world space
  Vec3 normal{};                     ///< from the other toward us
  Vec3 relativeVelocity{};           ///< our velocity minus the other's, going into the step
};

}  // namespace platform
