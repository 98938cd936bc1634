#pragma once

#include "platform/math.h"
#include "platform/scene/component.h"

namespace platform {

class Rigidbody;
class GameObject;

/// A collision shape on an object. Solid colliders block; triggers only report enter and exit.
/// A collider without a Rigidbody on its object or an ancestor is static scenery.
class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{};  ///< offset in the object's local space

  /// The body this collider belongs to (own object or nearest ancestor), or null.
  Rigidbody* attachedRigidbody() const;
  /// World-space bounding box centre and half extents (queries, gizmos).
  Vec3 boundsCenter() const;
  Vec3 boundsExtents() const;
  /// Closest point on the collider to a world point (the point itself when inside).
  Vec3 ClosestPoint(Vec3 worldPoint) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  struct Shape;  ///< backend state, owned by the physics world
  Shape* shape() const { return shape_; }
  /// Tells the physics world the shape's size changed.
  void MarkDirty();

 protected:
  friend class PhysicsWorld;
  Shape* shape_ = nullptr;
};

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;
};

class BoxCollider final : public Collider {
 public:
  Vec3 size{1, 1, 1};
};

/// Capsule along one local axis (0 = X, 1 = Y, 2 = Z); height includes the caps.
class CapsuleCollider final : public Collider {
 public:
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
  Vec3 relativeVelocity{};
};

}  // namespace platform
