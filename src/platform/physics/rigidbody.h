#pragma once

#include "platform/math.h"
#include "platform/scene/component.h"

namespace platform {

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

/// A simulated body. Its pose follows the object's Transform both ways: a script that sets
/// the transform, rotation or velocity in a fixed update sees it take effect in that step.
/// Colliders on the object and its children (without bodies of their own) form its shape.
/// The body turns about its object's origin. A body made only of sphere triggers (a bolt) is
/// moved by the engine itself, outside the solver, and always tested along its whole path.
class Rigidbody final : public Component {
 public:
  // Every member has its own initialiser: a constructor of our own keeps make_unique from zeroing
  // the whole object before they run, which it does for a type without one (every shot makes one).
  Rigidbody() {}

  // [SECTION] settings
  /// Mass in kilograms (at least 1e-7).
  float mass() const { return mass_; }
  void SetMass(float m);
  /// A kinematic body is driven by its transform; forces do nothing, others bounce off it.
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool k);
  /// Whether the world's gravity pulls this body.
  bool useGravity() const { return gravity_; }
  void SetUseGravity(bool g);
  // From here to body_, what a step reads of every body, bolt or craft, starts a cache line of
  // its own: after the component's base it would straddle two.
  alignas(64) float drag = 0.0f;  ///< linear damping: each step scales velocity by 1 / (1 + drag dt)
  float angularDrag = 0.05f; ///< the same for angular velocity
  /// Swept collision test for fast movers: Bullet's continuous clamping for a single convex
  /// solid, and swept contact reports for every shape.
  bool continuousDetection = false;
  /// Keeps the body from rotating under contacts (the flight model sets rotation itself).
  bool freezeRotation = false;

  // [SECTION] state (world space)
  /// Units per second; a set takes effect at once (kept while the body is not simulated).
  Vec3 velocity() const { return body_ && !light_ ? SimulatedVelocity() : velocity_; }
  void SetVelocity(Vec3 v) {
    // Inline: a bolt's mover sets its velocity every step.
    if (body_ && !light_) SetSimulatedVelocity(v);
    else velocity_ = v;
  }
  /// Flies the body along its own forward axis at this speed: each step sets its velocity to
  /// forward * speed before moving it (a velocity set meanwhile is overridden), as a bolt's mover
  /// would every fixed update. Kinematic bodies ignore it.
  void SetForwardSpeed(float speed) {
    forwardSpeed_ = speed;
    forwardDriven_ = true;
    driveHeld_ = false;
  }
  /// Back to a velocity of its own: the last one the drive gave.
  void StopForwardDrive() {
    forwardDriven_ = false;
    driveHeld_ = false;
  }
  bool forwardDriven() const { return forwardDriven_; }
  /// Radians per second about a world axis.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 w);
  /// Simulated pose: as of the last step or teleport (the transform's before registration).
  Vec3 position() const;
  Quat rotation() const;
  /// Teleports the body and its transform now (no sweep; velocity kept).
  void MovePosition(Vec3 p);
  void MoveRotation(Quat q);

  // [SECTION] forces (applied in the next step; ignored while kinematic or not simulated)
  /// Force: newtons over the step; Impulse: newton-seconds; Acceleration and VelocityChange ignore mass.
  void AddForce(Vec3 f, ForceMode mode = ForceMode::Force);
  /// As AddForce, with f in the body's own axes.
  void AddRelativeForce(Vec3 f, ForceMode mode = ForceMode::Force);
  /// Torque about a world axis, in the same four modes (inertia from the shape).
  void AddTorque(Vec3 t, ForceMode mode = ForceMode::Force);
  /// As AddTorque, with t in the body's own axes.
  void AddRelativeTorque(Vec3 t, ForceMode mode = ForceMode::Force);
  /// Pushes away from centre with force falling off linearly to 0 at radius; upwardsModifier
  /// moves the apparent centre down so the push lifts. Nothing beyond radius; never a pull.
  /// The distance is measured to the nearest point of the body's solid colliders (its triggers
  /// when it has nothing solid, its origin when it has no colliders); radius 0 means no falloff.
  void AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  /// Registration with the world's physics follows enable and disable.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  struct Body;  ///< backend state, owned by the physics world
  /// Backend state while registered, else null.
  Body* body() const { return body_; }

 private:
  friend class PhysicsWorld;
  Vec3 SimulatedVelocity() const;
  void SetSimulatedVelocity(Vec3 v);
  // Velocities are held here while the body is not simulated (before its first enable, while
  // disabled) and while it is light: moved by the physics world's own pass rather than Bullet.
  // What that pass reads of a bolt sits together, right after the public settings it also reads
  // (drag, freezeRotation): the flags, the drive and both velocities.
  bool light_ = false;
  bool kinematic_ = false;
  bool gravity_ = true;
  bool forwardDriven_ = false;
  // The last step's drive gave the body's pre-step velocity from the rotation it had when the
  // step ended: while the rotation stays, so does the drive's velocity.
  bool driveHeld_ = false;
  float forwardSpeed_ = 0.0f;
  Vec3 velocity_{};
  Vec3 angularVelocity_{};
  float mass_ = 1.0f;
  Body* body_ = nullptr;
};

}  // namespace platform
