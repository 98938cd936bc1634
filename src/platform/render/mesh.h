#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace platform {

struct Vertex {
  Vec3 position;
  Vec3 normal;
  Color color;
};

/// Triangle mesh in object space. Flat-shaded low-poly meshes repeat vertices per face.
/// Immutable once shared; the renderer uploads it on first use and keys its cache by id().
class Mesh {
 public:
  explicit Mesh(std::string name = {});
  const std::string& name() const { return name_; }
  uint64_t id() const { return id_; }
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  /// Recomputes the bounding box from the vertices.
  void RecalculateBounds();
  Vec3 boundsMin() const { return boundsMin_; }
  Vec3 boundsMax() const { return boundsMax_; }
  float boundingRadius() const { return radius_; }

 private:
  std::string name_;
  uint64_t id_;
  Vec3 boundsMin_, boundsMax_;
  float radius_ = 0.0f;
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace platform
