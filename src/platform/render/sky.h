#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/render/texture.h"

namespace platform {

/// A sky material: a vertical gradient with an optional starfield and sun disc.
/// With no sky material set, the renderer draws the default deep-space starfield.
struct SkyMaterial {
  std::string name;
  Color zenith{0.0f, 0.0f, 0.02f, 1.0f};
  Color horizon{0.02f, 0.02f, 0.06f, 1.0f};
  Color nadir{0.0f, 0.0f, 0.01f, 1.0f};
  float starDensity = 1.0f;  ///< 0 for a planet's daytime sky
  uint32_t starSeed = 1;
  Vec3 sunDirection{0.3f, 0.4f, 1.0f};
  Color sunColor{1.0f, 0.95f, 0.8f, 0.0f};  ///< alpha 0 hides the sun disc
  TextureRef texture;  ///< optional equirectangular image drawn instead of the gradient
};

using SkyMaterialRef = std::shared_ptr<const SkyMaterial>;

/// Scene-wide presentation settings.
struct RenderSettings {
  SkyMaterialRef skybox;  ///< null: default starfield
  Color ambientLight{0.25f, 0.27f, 0.32f, 1.0f};
  bool fog = false;
  Color fogColor{0.5f, 0.6f, 0.7f, 1.0f};
  float fogDensity = 0.0005f;
};

}  // namespace platform
