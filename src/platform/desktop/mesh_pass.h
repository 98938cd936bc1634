#pragma once

#include <string>
#include <vector>

#include "platform/desktop/gl_util.h"
#include "platform/desktop/scene_gather.h"
#include "platform/desktop/view.h"
#include "platform/render/sky.h"

namespace platform::desktop {

/// Scene lighting for one frame: the sun (direction toward the light), ambient, fog, a few point lights.
struct Lighting {
  Vec3 sunDir{0.35f, 0.55f, -0.75f};
  Vec3 sunColor{1.0f, 0.96f, 0.9f};
  Vec3 ambient{0.25f, 0.27f, 0.32f};
  Vec4 fog{0, 0, 0, 0};  ///< rgb, density (0: off)
  int pointCount = 0;
  Vec4 pointPos[4];      ///< world position, range
  Vec3 pointColor[4];
};

/// Lighting from the frame's lights and render settings (a default sun when there is no directional light).
Lighting MakeLighting(const FrameScene& scene, const RenderSettings& settings, Vec3 cameraPos);

/// Lit, flat-shaded meshes. Instances of one (mesh, material) pair are drawn in one instanced call;
/// opaque first, then additive, then alpha-blended back to front.
class MeshPass {
 public:
  /// Builds the program and the instance buffer; needs a current GL context. False with error filled on failure.
  bool Init(std::string& error);
  ~MeshPass();
  /// Culls, batches and draws the scene's meshes for one camera. Returns the draw calls issued.
  int Draw(const FrameScene& scene, const ViewInfo& view, const Lighting& light, MeshCache& meshes);
  /// Milliseconds spent culling, sorting and filling instance data (not in GL calls), summed over Draw calls.
  double cpuMs = 0.0;

 private:
  bool Prepare(const FrameScene& scene, const ViewInfo& view);
  struct Visible {
    const MeshItem* item;
    int order;  // 0 opaque, 1 additive, 2 alpha
    float distance;
  };
  GLuint program_ = 0;
  GLuint instanceVbo_ = 0;
  GLint uViewProj_ = -1, uLogDepthC_ = -1, uBase_ = -1, uEmissive_ = -1, uUnlit_ = -1, uAdditive_ = -1;
  GLint uSunDir_ = -1, uSunColor_ = -1, uAmbient_ = -1, uFog_ = -1;
  GLint uPointCount_ = -1, uPointPos_ = -1, uPointColor_ = -1;
  std::vector<Visible> visible_;
  std::vector<float> instances_;
};

}  // namespace platform::desktop
