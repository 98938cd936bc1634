#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"

namespace platform {

enum class Space { Self, World };

/// Position, rotation and scale of a GameObject, relative to its parent.
/// Every GameObject owns exactly one, created with it.
// Aligned to a cache line, so the pose fields below share one: a physics step reads them for
// every bolt in flight.
class alignas(64) Transform final : public Component {
 public:
  // Every member has its own initialiser: a constructor of our own keeps make_unique from zeroing
  // the whole object before they run, which it does for a type without one (every shot makes one).
  Transform() {}

  // [SECTION] local state
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Moved();
  }
  void SetLocalRotation(Quat q) {
    localRotation_ = q.Normalized();
    Moved();
  }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Moved();
  }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) {
    localRotation_ = Quat::Euler(e);
    Moved();
  }

  // [SECTION] world state
  // Roots answer inline: most movers in a battle are roots.
  Vec3 position() const { return parent_ ? ParentedPosition() : localPosition_; }
  Quat rotation() const { return parent_ ? ParentedRotation() : localRotation_; }
  /// World scale, ignoring any skew from rotated parents.
  Vec3 lossyScale() const { return parent_ ? ParentedScale() : localScale_; }
  void SetPosition(Vec3 p) {
    if (parent_) SetParentedPosition(p);
    else localPosition_ = p;
    Moved();
  }
  void SetRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

  // [SECTION] conversions
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return rotation().Inverse() * d; }
  Vec3 TransformVector(Vec3 v) const;

  // [SECTION] motion
  /// Rotates by Euler angles (degrees) about the object's own axes or the world's.
  void Rotate(Vec3 eulerDeg, Space space = Space::Self);
  void Rotate(Vec3 axis, float angleDeg, Space space = Space::Self);
  void Translate(Vec3 delta, Space space = Space::Self);
  /// Turns +Z toward a world point.
  void LookAt(Vec3 worldPoint, Vec3 up = Vec3::Up());
  void RotateAround(Vec3 point, Vec3 axis, float angleDeg);

  // [SECTION] hierarchy
  Transform* parent() const { return parent_; }
  /// Re-parents; keeps the world pose when worldPositionStays, else keeps the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
  const std::vector<Transform*>& children() const { return children_; }
  /// Descendant by name or "a/b/c" path, active or not; null when absent.
  Transform* Find(std::string_view path) const;
  Transform* root();
  /// Changes whenever any transform's pose, scale or parent changes (in any world).
  static uint64_t PoseEpoch() { return poseEpoch_; }
  bool IsChildOf(const Transform* other) const;

 private:
  friend class GameObject;
  friend class World;
  Vec3 ParentedPosition() const;
  Quat ParentedRotation() const;
  // Any change to any transform starts a new pose epoch: a nested part's world position and
  // rotation are worked out once per epoch, however many components ask between two moves.
  static void Moved() { ++poseEpoch_; }
  static inline uint64_t poseEpoch_ = 1;
  Vec3 ParentedScale() const;
  void SetParentedPosition(Vec3 p);
  mutable uint64_t positionEpoch_ = 0;
  // These four at the start of the object's third line (after what every component has).
  Transform* parent_ = nullptr;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  mutable uint64_t rotationEpoch_ = 0;
  mutable Vec3 cachedPosition_{};
  mutable Quat cachedRotation_{};
  std::vector<Transform*> children_;
};

}  // namespace platform
