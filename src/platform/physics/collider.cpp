/*
 * Ties a collider component's life to the physics world and answers geometry questions about it.
 * Enabling registers it, which sets shape_; disabling or destroying unregisters it. Bounds and
 * closest point are worked out afresh from the component on each call.
 */
#include "platform/physics/collider.h"

#include "platform/physics/backend.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_geometry.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace platform {

Rigidbody* Collider::attachedRigidbody() const {
  // While registered, the physics world's own link answers, so a change of parent shows only once
  // a step has reattached the collider.
  if (shape_) return shape_->body ? shape_->body->owner : nullptr;
  for (const Transform* t = transform(); t; t = t->parent())
    if (Rigidbody* body = t->gameObject()->GetComponent<Rigidbody>(); body && body->isActiveAndEnabled()) return body;
  return nullptr;
}

Vec3 Collider::boundsCenter() const { return MakeShapeGeometry(*this).position; }

Vec3 Collider::boundsExtents() const { return MakeShapeGeometry(*this).BoundsExtents(); }

Vec3 Collider::ClosestPoint(Vec3 worldPoint) const {
  return platform::ClosestPoint(MakeShapeGeometry(*this), worldPoint);
}

void Collider::OnEnable() { world()->physics().AddCollider(this); }

void Collider::OnDisable() { world()->physics().RemoveCollider(this); }

// Harmless after OnDisable, because removal returns early once shape_ is null.
void Collider::OnDestroy() { world()->physics().RemoveCollider(this); }

void Collider::MarkDirty() {
  // An unregistered collider needs no refresh: registration reads its current settings.
  if (shape_) world()->physics().RefreshCollider(this);
}

}  // namespace platform
