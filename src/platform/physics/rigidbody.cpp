/*
 * Passes a body's settings, velocities and forces to its backend state while it is registered, and
 * falls back on the component's own fields or the transform otherwise. The enable, disable and
 * destroy hooks register and unregister it with the physics world, and a non-null body_ marks the
 * time between. Forces are only summed here, by mode, and wait for the next step.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <limits>

#include "platform/physics/backend.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace platform {

// [SECTION] settings

void Rigidbody::SetMass(float m) {
  // Zero and negative masses become 1e-7, so the stored mass stays above zero.
  mass_ = std::max(m, 1e-7f);
  if (body_) world()->physics().RefreshBody(this);
}

void Rigidbody::SetKinematic(bool k) {
  if (kinematic_ == k) return;
  kinematic_ = k;
  if (body_) world()->physics().RefreshBody(this);
}

void Rigidbody::SetUseGravity(bool g) {
  if (gravity_ == g) return;
  gravity_ = g;
  if (body_) world()->physics().RefreshBody(this);
}

// [SECTION] state

Vec3 Rigidbody::SimulatedVelocity() const { return BodyVelocity(*body_); }

// Dereferences body_ unchecked, so callers test it first, as SetVelocity does.
void Rigidbody::SetSimulatedVelocity(Vec3 v) { SetBodyVelocity(*body_, v); }

// A light body keeps its spin in the component even while registered.
Vec3 Rigidbody::angularVelocity() const { return body_ && !light_ ? BodyAngularVelocity(*body_) : angularVelocity_; }

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (body_ && !light_) SetBodyAngularVelocity(*body_, w);
  else angularVelocity_ = w;
}

Vec3 Rigidbody::position() const {
  if (!body_) return transform()->position();
  Vec3 p;
  Quat q;
  GetBodyPose(*body_, &p, &q);
  return p;
}

Quat Rigidbody::rotation() const {
  if (!body_) return transform()->rotation();
  Vec3 p;
  Quat q;
  GetBodyPose(*body_, &p, &q);
  return q;
}

void Rigidbody::MovePosition(Vec3 p) {
  // The transform goes first: TeleportBody is handed no pose of its own.
  transform()->SetPosition(p);
  if (body_) TeleportBody(*body_);
}

void Rigidbody::MoveRotation(Quat q) {
  transform()->SetRotation(q);
  if (body_) TeleportBody(*body_);
}

// [SECTION] forces

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
  if (!body_ || kinematic_) return;
  switch (mode) {
    case ForceMode::Force: body_->force += f; break;
    case ForceMode::Impulse: body_->impulse += f; break;
    case ForceMode::Acceleration: body_->acceleration += f; break;
    case ForceMode::VelocityChange: body_->velocityChange += f; break;
  }
  body_->pending = true;
}

// Uses the simulated rotation, which can differ from a transform changed since the last step.
void Rigidbody::AddRelativeForce(Vec3 f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
  if (!body_ || kinematic_) return;
  switch (mode) {
    case ForceMode::Force: body_->torque += t; break;
    case ForceMode::Impulse: body_->torqueImpulse += t; break;
    case ForceMode::Acceleration: body_->angularAcceleration += t; break;
    case ForceMode::VelocityChange: body_->angularVelocityChange += t; break;
  }
  body_->pending = true;
}

void Rigidbody::AddRelativeTorque(Vec3 t, ForceMode mode) { AddTorque(rotation() * t, mode); }

// Distance is taken from the true centre, direction from the lowered one: with centre 0, modifier
// 2 and a body at x = 2, the push runs along (2, 2, 0), 45 degrees upward.
void Rigidbody::AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier, ForceMode mode) {
  if (!body_ || kinematic_ || force <= 0.0f) return;
  Vec3 origin = position();
  // Distance to the nearest solid surface (triggers only when there is nothing solid).
  float nearest = std::numeric_limits<float>::max();
  bool anySolid = std::any_of(body_->colliders.begin(), body_->colliders.end(),
                              [](const Collider::Shape* s) { return !s->built.trigger; });
  for (const Collider::Shape* s : body_->colliders) {
    if (anySolid && s->built.trigger) continue;
    nearest = std::min(nearest, Vec3::Distance(ClosestPoint(SimulatedGeometry(*s), centre), centre));
  }
  // Otherwise nearest would still be the float maximum and any positive radius would reject the
  // body.
  if (body_->colliders.empty()) nearest = Vec3::Distance(origin, centre);
  float falloff = 1.0f;
  if (radius > 0.0f) {
    if (nearest >= radius) return;
    // Radius 10 and nearest 4 give 0.6, so a force of 50 pushes with 30.
    falloff = 1.0f - nearest / radius;
  }
  // The upward modifier lowers the apparent centre, so the push tilts upward.
  Vec3 dir = (origin - (centre - Vec3::Up() * upwardsModifier)).Normalized();
  // A body exactly at the lowered centre has no direction away from it, so it goes straight up.
  if (dir == Vec3{}) dir = Vec3::Up();
  AddForce(dir * (force * falloff), mode);
}

// [SECTION] hooks

void Rigidbody::OnEnable() { world()->physics().AddBody(this); }
void Rigidbody::OnDisable() { world()->physics().RemoveBody(this); }
void Rigidbody::OnDestroy() { world()->physics().RemoveBody(this); }

}  // namespace platform
