#pragma once

#include <cmath>
#include <string>

#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace testing_support {

/// The first object under root (root included, hidden ones too) with a collider of the tag.
inline platform::GameObject* TaggedCollider(platform::GameObject* root, const std::string& tag) {
  for (auto* c : root->GetComponentsInChildren<platform::Collider>(true))
    if (c->gameObject()->CompareTag(tag)) return c->gameObject();
  return nullptr;
}

/// World height of the top of a surface's solid "Floor" child, the ground a craft would hit; NaN
/// when the surface has none, so any comparison with it fails.
inline float FloorTop(platform::GameObject* surface) {
  for (platform::Transform* c : surface->transform()->children()) {
    if (c->gameObject()->name() != "Floor") continue;
    auto* box = c->gameObject()->GetComponent<platform::BoxCollider>();
    if (!box) continue;
    return c->TransformPoint(box->center + platform::Vec3{0, box->size.y * 0.5f, 0}).y;
  }
  return NAN;
}

}  // namespace testing_support
