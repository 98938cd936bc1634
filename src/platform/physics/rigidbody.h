#pragma once

#include "platform/math.h"
#include "platform/scene/component.h"

namespace platform {

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

/// A simulated body. Its pose follows the object's Transform both ways: a script that sets
/// the transform, rotation or velocity in a fixed update sees it take effect in that step.
/// Colliders on the object and its children (without bodies of their own) form its shape.
class Rigidbody final : public Component {
 public:
  // [SECTION] settings
  float mass() const { return mass_; }
  void SetMass(float m);
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool k);
  bool useGravity() const { return gravity_; }
  void SetUseGravity(bool g);
  float drag = 0.0f;         ///< linear damping per second
  float angularDrag = 0.05f; ///< angular damping per second
  /// Swept collision test for fast movers (bolts).
  bool continuousDetection = false;
  /// Keeps the body from rotating under contacts (the flight model sets rotation itself).
  bool freezeRotation = false;

  // [SECTION] state (world space)
  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const;  ///< radians per second
  void SetAngularVelocity(Vec3 w);
  Vec3 position() const;
  Quat rotation() const;
  /// Teleports the body (and its transform).
  void MovePosition(Vec3 p);
  void MoveRotation(Quat q);

  // [SECTION] forces (applied in the next step)
  void AddForce(Vec3 f, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 f, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 t, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vec3 t, ForceMode mode = ForceMode::Force);
  /// Pushes away from centre with force falling off linearly to 0 at radius; upwardsModifier
  /// moves the apparent centre down so the push lifts. Nothing beyond radius; never a pull.
  void AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  struct Body;  ///< backend state, owned by the physics world
  Body* body() const { return body_; }

 private:
  friend class PhysicsWorld;
  float mass_ = 1.0f;
  bool kinematic_ = false;
  bool gravity_ = true;
  // Held while the body is not simulated (before its first enable, while disabled).
  Vec3 velocity_{};
  Vec3 angularVelocity_{};
  Body* body_ = nullptr;
};

}  // namespace platform
