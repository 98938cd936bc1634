#pragma once

// Backend state shared by the physics sources. Bullet types stay forward-declared here;
// only the .cpp files of this folder include Bullet.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_geometry.h"

class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace platform {

/// One Bullet collision object and the colliders it stands for, in compound child order.
/// Every member of a proxy is solid, or every member is a trigger.
/// What a step writes comes first, in one cache line.
struct PhysicsProxy {
  Vec3 stepStart{};    ///< origin before the last step
  Vec3 stepEnd{};      ///< origin after it
  Vec3 sweepEnd{};     ///< where the step meant to take it (before contacts)
  int group = 0;
  int flags = 0;  ///< broadphase flags (see physics_world.cpp), also kept for light bodies
  bool trigger = false;
  bool inWorld = false;
  bool sweep = false;  ///< swept tests each step (continuous detection)
  bool light = false;  ///< a light body's: not in Bullet's world at all
  btCollisionObject* object = nullptr;
  Rigidbody::Body* body = nullptr;  ///< owning body; null for a static collider
  std::vector<Collider::Shape*> members;
};

/// What a collider's built shape was made from; a change means a rebuild.
struct ShapeSettings {
  float radius = 0, height = 0;
  Vec3 size{}, center{}, scale{};
  int direction = 0;
  bool trigger = false;
  bool operator==(const ShapeSettings&) const = default;
};

/// Backend state of a registered collider (owned by the physics world). What the step's
/// settings check reads fills the first cache line.
struct alignas(64) Collider::Shape {
  ~Shape();
  Collider* owner = nullptr;
  ShapeSettings built;
  ShapeGeometry::Kind kind = ShapeGeometry::Kind::Sphere;
  const Transform* transform = nullptr;  ///< the owner's, cached for the per-step loops
  uint32_t serial = 0;  ///< never reused; keys contact pairs
  uint32_t ignoredBy = 0;  ///< how many shapes hold this one as their ignoreOne
  size_t index = 0;     ///< slot in the world's list
  Rigidbody::Body* body = nullptr;
  PhysicsProxy* proxy = nullptr;
  int childIndex = -1;  ///< in the body's compound shape, or -1
  Vec3 relPosition{};   ///< object pose relative to the body's object (body members)
  Quat relRotation{};
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> ownObject;  ///< static collider, or a trigger riding on a solid body
  PhysicsProxy ownProxy;
  ShapeGeometry local;  ///< relative to the proxy's origin
  Vec3 lastPosition{};  ///< transform pose last synced (static colliders)
  Quat lastRotation{};
  bool moved = false;   ///< a static collider a script has moved: treated as kinematic from then on
  std::vector<Collider::Shape*> ignores;  ///< ignored both ways: each lists the other
  /// A light body's shape ignoring one collider (a shot and the craft that fired it) holds it
  /// here instead, and the other only counts it: a shot's death then leaves the craft's list be.
  Collider::Shape* ignoreOne = nullptr;
  ShapeGeometry stepGeometry;  ///< world geometry after the step numbered geometryStep
  uint64_t geometryStep = 0;
};

/// Backend state of a registered body (owned by the physics world). A light body's step reads
/// and writes the first two cache lines: flags and links, poses, then the proxy's step fields
/// (its box is kept by the world, beside the others').
struct alignas(64) Rigidbody::Body {
  ~Body();
  // Light bodies: only sphere triggers (or no colliders); moved and tested here, outside Bullet (bolts).
  bool light = false;
  bool kinematic = false;
  bool dirty = false;    ///< shape to rebuild before the next step or query
  bool pending = false;  ///< forces waiting for the next step
  bool listedLight = false;  ///< in the world's list of light bodies, at lightSlot
  bool mixed = false;  ///< solids and triggers: the triggers ride along as objects of their own
  bool aabbStale = false;  ///< teleported: Bullet's boxes lag until the next step or query
  float singleRadius = 0.0f;  ///< the built radius of `single`
  uint32_t lightSlot = 0;
  Rigidbody* owner = nullptr;
  Transform* transform = nullptr;  ///< the object's, cached for the per-step loops
  /// A light body's one collider when it is a sphere centred on the body's own object (a
  /// bolt), else null.
  Collider::Shape* single = nullptr;
  // Light bodies keep their velocities in the Rigidbody, whose settings a step reads anyway; their
  // btRigidBody's copy (if they have one) is only brought up to date when they stop being light.
  // So does a body before its btRigidBody is made.
  Vec3& LightVelocity() const { return owner->velocity_; }
  Vec3& LightAngularVelocity() const { return owner->angularVelocity_; }
  bool VelocitiesHeld() const { return light || !rb; }
  /// Marks the body light or not, here and in its Rigidbody (which tells where velocities are).
  void SetLight(bool on) {
    light = on;
    owner->light_ = VelocitiesHeld();
    ForgetDrive();  // rebuilt: its poses and velocities may come from Bullet's side now
  }
  /// Its pose was set from outside the light bodies' pass: the drive's last velocity may not hold.
  void ForgetDrive() const { owner->driveHeld_ = false; }
  Vec3 lastPosition{};  ///< transform pose after the last write-back or push
  Quat lastRotation{};
  Vec3 preVelocity{};   ///< linear velocity going into the last step
  PhysicsProxy proxy;
  // What a craft's step reads beyond the lines above: its Bullet body and settings end the
  // proxy's line; the kept pose and the world's pointer start the next.
  /// Simulated by Bullet unless the body is light; made at the first rebuild as a body that is
  /// not light, or for a light body's first force. Until then the Rigidbody holds the velocities.
  std::unique_ptr<btRigidBody> rb;
  // Settings as last given to Bullet.
  float builtDrag = -1.0f, builtAngularDrag = -1.0f, builtDt = -1.0f;
  bool builtFreeze = false, builtCcd = false;
  bool inertiaStale = false;  ///< Bullet's inertia tensor predates the last move (in the world's list)
  // Bullet's pose as the last step left it, read back once for the transform; cleared when
  // anything else sets Bullet's pose, whose matrix would then give a slightly different rotation.
  Vec3 keptPosition{};
  Quat keptRotation{};
  bool poseKept = false;
  PhysicsWorld::Impl* impl = nullptr;
  GameObject* object = nullptr;
  size_t index = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<Collider::Shape*> colliders;  ///< by serial
  // Forces gathered since the last step.
  Vec3 force{}, impulse{}, acceleration{}, velocityChange{};
  Vec3 torque{}, torqueImpulse{}, angularAcceleration{}, angularVelocityChange{};
};

/// Simulated state of a registered body.
Vec3 BodyVelocity(const Rigidbody::Body& b);
void SetBodyVelocity(Rigidbody::Body& b, Vec3 v);
Vec3 BodyAngularVelocity(const Rigidbody::Body& b);
void SetBodyAngularVelocity(Rigidbody::Body& b, Vec3 w);
void GetBodyPose(const Rigidbody::Body& b, Vec3* position, Quat* rotation);
/// Moves the body to its transform's current pose at once (no sweep, velocity kept).
void TeleportBody(Rigidbody::Body& b);
/// A registered collider's shape at its simulated pose.
ShapeGeometry SimulatedGeometry(const Collider::Shape& s);

}  // namespace platform
