#pragma once

#include <memory>
#include <string>

#include "platform/desktop/effects_pass.h"
#include "platform/desktop/gl_util.h"
#include "platform/desktop/mesh_pass.h"
#include "platform/desktop/post_pass.h"
#include "platform/desktop/scene_gather.h"
#include "platform/desktop/sky_pass.h"
#include "platform/desktop/ui_pass.h"

namespace platform {
class World;
}

namespace platform::desktop {

/// The OpenGL 3.3 renderer of a world: every enabled camera in depth order (sky, meshes, trails,
/// particles) into a float scene target, the glow composite, then the interface on top.
class Renderer {
 public:
  /// Needs a current GL context. Picks reversed-Z when clip control exists, else logarithmic depth.
  bool Init(std::string& error);
  /// Draws the world's cameras and then its draw list into framebuffer target of width x height pixels.
  void Render(const World& world, GLuint target, int width, int height);
  /// Draws a load progress bar into the current target (after Render).
  void DrawProgress(float progress, int width, int height);
  DepthMode depthMode() const { return depthMode_; }
  /// Milliseconds of the last Render spent in our own preparation (gathering, culling, batching,
  /// ribbons, text layout), as opposed to GL calls and the driver's work behind them.
  double prepareMs() const { return prepareMs_; }
  /// Draw calls of the last Render (3D and interface).
  int drawCalls() const { return drawCalls_; }
  const std::string& glInfo() const { return glInfo_; }

 private:
  void RenderCamera(const World& world, const Camera& camera, int width, int height);

  DepthMode depthMode_ = DepthMode::Reversed;
  TextureCache textures_;
  MeshCache meshes_;
  MeshPass meshPass_;
  SkyPass skyPass_;
  EffectsPass effectsPass_;
  PostPass postPass_;
  UiPass uiPass_;
  FrameScene scene_;
  int drawCalls_ = 0;
  double prepareMs_ = 0.0;
  long frame_ = 0;
  std::string glInfo_;
};

}  // namespace platform::desktop
