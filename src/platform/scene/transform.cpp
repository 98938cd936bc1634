/*
 * Stores each pose as values local to the parent and derives the world pose from the chain of
 * parents. World setters convert their argument to local values through the parent, then start a
 * new pose epoch, which all transforms share. The nested position and rotation getters recompute
 * only when their stamp differs from that epoch, so a write to a pose field or to parent_ must be
 * followed by Moved().
 */
#include "platform/scene/transform.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/scene/game_object.h"

namespace platform {

namespace {
// An axis scaled to about zero gets 0 rather than infinity: (2, 0, 4) gives (0.5, 0, 0.25).
Vec3 SafeInverse(Vec3 s) {
  auto inv = [](float v) { return std::fabs(v) > 1e-9f ? 1.0f / v : 0.0f; };
  return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

// Needs a parent, which position() checks. The stamp starts at 0 and the epoch at 1, so the first
// call computes.
Vec3 Transform::ParentedPosition() const {
  if (positionEpoch_ != poseEpoch_) {
    cachedPosition_ = parent_->TransformPoint(localPosition_);
    positionEpoch_ = poseEpoch_;
  }
  return cachedPosition_;
}

Quat Transform::ParentedRotation() const {
  if (rotationEpoch_ != poseEpoch_) {
    cachedRotation_ = parent_->rotation() * localRotation_;
    rotationEpoch_ = poseEpoch_;
  }
  return cachedRotation_;
}

Vec3 Transform::ParentedScale() const { return Vec3::Scale(parent_->lossyScale(), localScale_); }

void Transform::SetParentedPosition(Vec3 p) {
  localPosition_ = parent_->InverseTransformPoint(p);
  Moved();
}

void Transform::SetRotation(Quat q) {
  q = q.Normalized();
  // Solves parent * local = q for the local rotation.
  localRotation_ = parent_ ? (parent_->rotation().Inverse() * q).Normalized() : q;
  Moved();
}

Mat4 Transform::localToWorldMatrix() const {
  Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// Walked up the chain rather than recursed: world positions of nested parts are asked for
// thousands of times a frame.
Vec3 Transform::TransformPoint(Vec3 p) const {
  for (const Transform* t = this; t; t = t->parent_)
    p = t->localPosition_ + t->localRotation_ * Vec3::Scale(t->localScale_, p);
  return p;
}

// Undoes the outermost level first, and within each level reverses the steps of TransformPoint.
Vec3 Transform::InverseTransformPoint(Vec3 p) const {
  Vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  return Vec3::Scale(SafeInverse(localScale_), localRotation_.Inverse() * (inParent - localPosition_));
}

Vec3 Transform::TransformVector(Vec3 v) const {
  for (const Transform* t = this; t; t = t->parent_) v = t->localRotation_ * Vec3::Scale(t->localScale_, v);
  return v;
}

void Transform::Rotate(Vec3 eulerDeg, Space space) {
  Quat q = Quat::Euler(eulerDeg);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self) SetLocalRotation(localRotation_ * q);
  else SetRotation(q * rotation());
}

void Transform::Rotate(Vec3 axis, float angleDeg, Space space) {
  Quat q = Quat::AngleAxis(angleDeg, axis);
  if (space == Space::Self) SetLocalRotation(localRotation_ * q);
  else SetRotation(q * rotation());
}

void Transform::Translate(Vec3 delta, Space space) {
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::LookAt(Vec3 worldPoint, Vec3 up) {
  Vec3 d = worldPoint - position();
  if (d.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quat::LookRotation(d, up));
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float angleDeg) {
  Quat q = Quat::AngleAxis(angleDeg, axis);
  // Turns the offset from the point: at (3, 0, 0), 180 degrees about Y around (1, 0, 0) gives (-1,
  // 0, 0).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) {
    log::Write("SetParent refused: '" + gameObject()->name() + "' cannot become a child of its own descendant");
    return;
  }
  // Read before parent_ changes, since these getters go through it.
  Vec3 pos = position();
  Quat rot = rotation();
  Vec3 scale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  Moved();
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    // World scale 6 under a parent scaled 2 gives 3; an axis the parent flattens to zero gives 0.
    localScale_ = parent_ ? Vec3::Scale(scale, SafeInverse(parent_->lossyScale())) : scale;
    Moved();
  }
  gameObject()->RefreshActive(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

// Each part is matched against direct children only, and the first match is final: if two children
// are named "a" and only the second holds "b", "a/b" returns null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->gameObject()->name() == part && !c->gameObject()->destroyRequested()) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path never leaves this object, which counts as not found.
  return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

}  // namespace platform
