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
///
/// Notifications, gathered during Step and delivered by DispatchContacts:
///  - trigger enter and exit, once each per pair of colliders, when either is a trigger and at
///    least one side has a body or has been moved by a script (scenery never meets scenery);
///  - collision enter, then stay every step while two solids touch, when one has a dynamic body;
///  - each goes to every component of both colliders' objects, and of their bodies' objects
///    when a collider sits on a child;
///  - a collider that is destroyed, deactivated or disabled, or a pair that starts to be ignored,
///    ends silently: no exit on either side, and nothing later from the one that went. One that
///    comes back while still overlapping enters again;
///  - within one dispatch, a contact whose collider died in an earlier handler is skipped.
/// Pairs of a trigger with a side made of spheres (bolts, zone spheres) are tested along the
/// whole step, so nothing crosses them unseen; so are all pairs of continuous bodies.
class PhysicsWorld {
 public:
  /// An empty simulation for one world; the world owns it and frees it after its objects.
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Advances exactly one step of dt seconds: transforms a script changed go into the bodies,
  /// the simulation steps, poses come back into the transforms. Deterministic.
  void Step(float dt);
  /// Delivers the last step's trigger and collision notifications to components.
  void DispatchContacts();

  Vec3 gravity{0, -9.81f, 0};
  /// Light bodies (bodies made only of sphere triggers: bolts, missiles) meet each other. A scene
  /// whose projectiles fly through one another turns this off before its first step; the step
  /// then pairs them only with everything else, which spares it their search among themselves.
  bool lightBodiesMeet = true;
  /// How light bodies that do not meet each other find everything else: each searching Bullet's
  /// objects, or each of those searching them; both find the same pairs. By default the step
  /// picks the cheaper for the counts at hand; a test may pin one.
  enum class LightSearch { Cheaper, EachLight, EachSolid };
  LightSearch lightSearch = LightSearch::Cheaper;
  /// Every enabled collider (solid or trigger) overlapping the sphere, at the poses of the last
  /// step (or of a later teleport), in registration order.
  std::vector<Collider*> OverlapSphere(Vec3 centre, float radius);
  /// First solid collider along the ray within maxDistance (triggers are not hit).
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit = nullptr);
  /// Stops (or restores) contacts and trigger events between two enabled colliders (others are
  /// skipped; disabling a collider forgets its ignores). The solid colliders of one body act as
  /// one shape here: ignoring one of them ignores them all.
  void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);

  // Called by the components.
  /// Registers an enabled body; colliders below it without a nearer body become its shape.
  void AddBody(Rigidbody* body);
  /// Unregisters a body; its colliders go to the next body up, or become static.
  void RemoveBody(Rigidbody* body);
  /// Registers an enabled collider with the nearest body at or above it, or as static.
  void AddCollider(Collider* collider);
  /// Unregisters a collider; its pairs end without notifications.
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
