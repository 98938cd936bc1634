#pragma once

#include <cstdint>
#include <future>
#include <string>
#include <vector>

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
  static constexpr int kNebulaSize = 128;  ///< cube face side, texels

  /// Starts baking the nebula in the background; Init needs a current GL context.
  SkyPass();
  /// Builds the programs, uploads the nebula and the default stars. False with error filled on failure.
  bool Init(std::string& error);
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;
  /// Draws the sky for one camera (no depth test, no depth writes).
  void Draw(const ViewInfo& view, const SkyMaterial* sky, TextureCache& textures);

 private:
  void BuildStars(uint32_t seed);
  void BuildNebula();
  struct SkyProgram {
    GLuint id = 0;
    GLint invViewProj = -1, zenith = -1, horizon = -1, nadir = -1, sunDir = -1, sunColor = -1, cube = -1, equirect = -1;
    bool Build(const char* defines, std::string& error);
  };
  enum { kNebula, kGradient, kImage, kKinds };
  SkyProgram sky_[kKinds];
  GLuint starProgram_ = 0;
  GLuint emptyVao_ = 0, starVao_ = 0, starVbo_ = 0, nebula_ = 0;
  uint32_t starSeed_ = 0;
  std::future<std::vector<std::vector<float>>> nebulaPixels_;
  GLint uStarViewProj_ = -1, uStarAlpha_ = -1, uStarScale_ = -1;
};

}  // namespace platform::desktop
