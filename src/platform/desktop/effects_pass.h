#pragma once

#include <string>
#include <vector>

#include "platform/desktop/gl_util.h"
#include "platform/desktop/scene_gather.h"
#include "platform/desktop/view.h"

namespace platform::desktop {

/// Particles as camera-facing billboards (a soft round glow unless the emitter has a texture) and
/// trails as camera-facing ribbons that thin and fade with age. Both blend additively unless an
/// emitter asks for alpha blending; neither writes depth.
class EffectsPass {
 public:
  /// Builds the programs and buffers; needs a current GL context. False with error filled on failure.
  bool Init(std::string& error);
  ~EffectsPass();
  /// Draws the scene's particles and trails for one camera; now is the world's game time. Returns draw calls.
  int Draw(const FrameScene& scene, const ViewInfo& view, float now, TextureCache& textures);
  /// Milliseconds spent building billboards and ribbons (not in GL calls), summed over Draw calls.
  double cpuMs = 0.0;

 private:
  struct Run {
    GLuint texture;
    bool additive;
    size_t first, count;
  };
  int DrawParticles(const FrameScene& scene, const ViewInfo& view, TextureCache& textures);
  int DrawTrails(const FrameScene& scene, const ViewInfo& view, float now);
  void BuildParticles(const FrameScene& scene, const ViewInfo& view, TextureCache& textures);
  void BuildTrails(const FrameScene& scene, const ViewInfo& view, float now);

  GLuint particleProgram_ = 0, trailProgram_ = 0;
  GLuint quadVbo_ = 0, particleVao_ = 0, particleVbo_ = 0;
  GLuint trailVao_ = 0, trailVbo_ = 0, trailIbo_ = 0;
  GLint uPView_ = -1, uPProj_ = -1, uPLogDepthC_ = -1, uPTextured_ = -1, uPAdditive_ = -1, uPTex_ = -1;
  GLint uTViewProj_ = -1, uTLogDepthC_ = -1;
  std::vector<float> particleData_;
  std::vector<Run> runs_;
  std::vector<float> trailVerts_;
  std::vector<uint32_t> trailIndices_;
};

}  // namespace platform::desktop
