#pragma once

#include <memory>
#include <vector>

#include "platform/math.h"

namespace platform {

class World;
class Collider;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{};
  Vec3 normal{};
  float distance = 0.0f;
};

/// The world's rigid-body simulation (Bullet underneath; no Bullet type leaks out of here).
class PhysicsWorld {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Advances one fixed step of dt seconds: transforms into bodies, step, poses back.
  void Step(float dt);
  /// Delivers the last step's trigger and collision notifications to components.
  void DispatchContacts();

  Vec3 gravity{0, -9.81f, 0};
  /// Every enabled collider (solid or trigger) overlapping the sphere.
  std::vector<Collider*> OverlapSphere(Vec3 centre, float radius);
  /// First solid collider along the ray within maxDistance.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit = nullptr);
  /// Stops (or restores) contacts and trigger events between two colliders.
  void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);

  // Called by the components.
  void AddBody(Rigidbody* body);
  void RemoveBody(Rigidbody* body);
  void AddCollider(Collider* collider);
  void RemoveCollider(Collider* collider);
  /// Re-reads a registered body's mass, kinematic and gravity settings.
  void RefreshBody(Rigidbody* body);
  /// Rebuilds a registered collider's shape after its size, centre or trigger flag changed.
  void RefreshCollider(Collider* collider);

  struct Impl;  ///< backend state

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
