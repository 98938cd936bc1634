/*
 * Gives each mesh a process-wide unique id and computes its bounds from the vertices. The bounds
 * don't follow edits, so RecalculateBounds must run after vertices change.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace {
std::atomic<uint64_t> gNextMeshId{1};
}

Mesh::Mesh(std::string name) : name_(std::move(name)), id_(gNextMeshId++) {}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    boundsMin_ = boundsMax_ = {};
    radius_ = 0.0f;
    return;
  }
  boundsMin_ = boundsMax_ = vertices[0].position;
  radius_ = 0.0f;
  for (const Vertex& v : vertices) {
    boundsMin_ = {std::min(boundsMin_.x, v.position.x), std::min(boundsMin_.y, v.position.y),
                  std::min(boundsMin_.z, v.position.z)};
    boundsMax_ = {std::max(boundsMax_.x, v.position.x), std::max(boundsMax_.y, v.position.y),
                  std::max(boundsMax_.z, v.position.z)};
    // Measured from the object's origin, not the box centre: a lone vertex at x = 10 gives 10.
    radius_ = std::max(radius_, v.position.Magnitude());
  }
}

}  // namespace platform
