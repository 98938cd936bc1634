/*
 * Draws a frame in a fixed order: gather the world into scene_, draw its cameras into the post
 * pass's float target, composite that into the caller's framebuffer, then put the interface on
 * top. Init settles the depth convention, and the clear value, depth comparison and clip control
 * used later must all agree with it. The passes share the texture and mesh caches, and their
 * timings and draw counts are summed here for the last frame.
 */
#include "platform/desktop/renderer.h"

#include "platform/desktop/stopwatch.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"

namespace platform::desktop {

bool Renderer::Init(std::string& error) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  bool clipControl = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
  depthMode_ = clipControl ? DepthMode::Reversed : DepthMode::Logarithmic;
  glInfo_ = std::string("OpenGL ") + (version ? version : "?") + " on " + (renderer ? renderer : "?") +
            (clipControl ? ", reversed-Z depth" : ", logarithmic depth");
  if (!meshPass_.Init(error) || !skyPass_.Init(error) || !effectsPass_.Init(error) || !postPass_.Init(error) ||
      !uiPass_.Init(error))
    return false;
  glFrontFace(GL_CW);  // left-handed world: front faces wind clockwise on screen
  glCullFace(GL_BACK);
  return true;
}

void Renderer::RenderCamera(const World& world, const Camera& camera, int width, int height) {
  ViewInfo view = MakeView(camera, width, height, depthMode_);
  glViewport(view.viewport[0], view.viewport[1], view.viewport[2], view.viewport[3]);
  glScissor(view.viewport[0], view.viewport[1], view.viewport[2], view.viewport[3]);
  // glClear ignores the viewport but obeys the scissor box, so without this a camera covering part
  // of the target would wipe the others.
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // Reversed depth has the far end at 0 and nearer surfaces larger, so the clear value and the
  // comparison below flip together.
  glClearDepth(depthMode_ == DepthMode::Reversed ? 0.0 : 1.0);
  switch (camera.clearFlags) {
    case CameraClear::Skybox:
      glClear(GL_DEPTH_BUFFER_BIT);
      skyPass_.Draw(view, world.renderSettings.skybox.get(), textures_);
      drawCalls_ += 2;
      break;
    case CameraClear::SolidColor:
      glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::Nothing:
      break;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(depthMode_ == DepthMode::Reversed ? GL_GEQUAL : GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  Lighting light = MakeLighting(scene_, world.renderSettings, view.position);
  drawCalls_ += meshPass_.Draw(scene_, view, light, meshes_);
  drawCalls_ += effectsPass_.Draw(scene_, view, world.time.time, textures_);
  glDisable(GL_SCISSOR_TEST);
}

void Renderer::Render(const World& world, GLuint target, int width, int height) {
  drawCalls_ = 0;
  double gatherMs = 0.0;
  // The passes add to these totals through Stopwatch, so they must start each frame at zero.
  meshPass_.cpuMs = effectsPass_.cpuMs = uiPass_.cpuMs = 0.0;
  {
    Stopwatch watch(gatherMs);
    GatherScene(world, scene_);
  }
  postPass_.BeginScene(width, height);
  // Maps clip z straight to 0..1; the default -1..1 mapping adds 0.5 and loses the float precision
  // near zero that reversed depth relies on. It is set back before the composite.
  if (depthMode_ == DepthMode::Reversed) glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  for (const Camera* c : scene_.cameras) RenderCamera(world, *c, width, height);
  if (depthMode_ == DepthMode::Reversed) glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
  postPass_.Composite(target, width, height);
  drawCalls_ += 7;
  uiPass_.Draw(world.gui.drawList(), {static_cast<float>(width), static_cast<float>(height)}, textures_);
  drawCalls_ += uiPass_.drawCalls();
  prepareMs_ = gatherMs + meshPass_.cpuMs + effectsPass_.cpuMs + uiPass_.cpuMs;
  // Uploads of meshes and textures nobody holds any more are freed now and then.
  if (++frame_ % 300 == 0) {
    textures_.Collect();
    meshes_.Collect();
  }
}

// These quads go through the same interface pass, but are not added to drawCalls_.
void Renderer::DrawProgress(float progress, int width, int height) {
  uiPass_.DrawProgress(progress, {static_cast<float>(width), static_cast<float>(height)});
}

}  // namespace platform::desktop
