#pragma once

#include <vector>

#include "platform/math.h"

namespace platform {
class World;
class Camera;
class Light;
class MeshRenderer;
class ParticleEmitter;
class TrailRenderer;
}  // namespace platform

namespace platform::desktop {

/// One mesh to draw: its renderer, world matrix and bounding sphere.
struct MeshItem {
  const MeshRenderer* renderer = nullptr;
  Mat4 model;
  Vec3 center;
  float radius = 0.0f;
};

/// Everything the renderer draws this frame, collected in one walk over the world's objects.
struct FrameScene {
  std::vector<Camera*> cameras;  ///< enabled, in ascending depth
  std::vector<MeshItem> meshes;
  std::vector<const ParticleEmitter*> emitters;
  std::vector<const TrailRenderer*> trails;
  const Light* sun = nullptr;  ///< first directional light
  std::vector<const Light*> pointLights;
  /// Empties every list (keeps their storage).
  void Clear();
};

/// Fills scene from the active objects of world (enabled components only).
void GatherScene(const World& world, FrameScene& scene);

}  // namespace platform::desktop
