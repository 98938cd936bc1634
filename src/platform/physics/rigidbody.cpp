#include "platform/physics/rigidbody.h"

#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace platform {

void Rigidbody::SetMass(float m) {
  mass_ = m > 1e-7f ? m : 1e-7f;
  if (body_) world()->physics().RefreshBody(this);
}

void Rigidbody::SetKinematic(bool k) {
  kinematic_ = k;
  if (body_) world()->physics().RefreshBody(this);
}

void Rigidbody::SetUseGravity(bool g) {
  gravity_ = g;
  if (body_) world()->physics().RefreshBody(this);
}

Vec3 Rigidbody::velocity() const { return velocity_; }
void Rigidbody::SetVelocity(Vec3 v) { velocity_ = v; }
Vec3 Rigidbody::angularVelocity() const { return angularVelocity_; }
void Rigidbody::SetAngularVelocity(Vec3 w) { angularVelocity_ = w; }
Vec3 Rigidbody::position() const { return transform()->position(); }
Quat Rigidbody::rotation() const { return transform()->rotation(); }
void Rigidbody::MovePosition(Vec3 p) { transform()->SetPosition(p); }
void Rigidbody::MoveRotation(Quat q) { transform()->SetRotation(q); }

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
  if (kinematic_) return;
  if (mode == ForceMode::Impulse) velocity_ += f / mass_;
  if (mode == ForceMode::VelocityChange) velocity_ += f;
}
void Rigidbody::AddRelativeForce(Vec3 f, ForceMode mode) { AddForce(transform()->TransformDirection(f), mode); }
void Rigidbody::AddTorque(Vec3, ForceMode) {}
void Rigidbody::AddRelativeTorque(Vec3 t, ForceMode mode) { AddTorque(transform()->TransformDirection(t), mode); }
void Rigidbody::AddExplosionForce(float, Vec3, float, float, ForceMode) {}

void Rigidbody::Awake() {}
void Rigidbody::OnEnable() { world()->physics().AddBody(this); }
void Rigidbody::OnDisable() { world()->physics().RemoveBody(this); }
void Rigidbody::OnDestroy() { world()->physics().RemoveBody(this); }

}  // namespace platform
