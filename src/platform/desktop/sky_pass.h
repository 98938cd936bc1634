#pragma once

#include <cstdint>
#include <string>

#include "platform/desktop/gl_util.h"
#include "platform/desktop/view.h"
#include "platform/render/sky.h"

namespace platform::desktop {

/// The sky behind everything: the default deep-space starfield (a nebula band baked into a cube map
/// plus point stars of varied brightness and colour), or a sky material's gradient, stars and sun disc.
class SkyPass {
 public:
  /// Stars generated per seed; a sky material's density draws a fraction of them.
  static constexpr int kStarCount = 6000;

  bool Init(std::string& error);
  ~SkyPass();
  /// Draws the sky for one camera (no depth test, no depth writes).
  void Draw(const ViewInfo& view, const SkyMaterial* sky, TextureCache& textures);

 private:
  void BuildStars(uint32_t seed);
  void BuildNebula();
  GLuint skyProgram_ = 0, starProgram_ = 0;
  GLuint emptyVao_ = 0, starVao_ = 0, starVbo_ = 0, nebula_ = 0;
  uint32_t starSeed_ = 0;
  GLint uInvViewProj_ = -1, uMode_ = -1, uZenith_ = -1, uHorizon_ = -1, uNadir_ = -1, uSunDir_ = -1, uSunColor_ = -1;
  GLint uCube_ = -1, uEquirect_ = -1;
  GLint uStarViewProj_ = -1, uStarAlpha_ = -1, uStarScale_ = -1;
};

}  // namespace platform::desktop
