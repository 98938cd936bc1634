#pragma once

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace platform {

/// Draws a mesh with a material at its object's transform.
class MeshRenderer final : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshRef m, MaterialRef mat) : mesh(std::move(m)), material(std::move(mat)) {}
  MeshRef mesh;
  MaterialRef material;
  bool visible = true;
};

}  // namespace platform
