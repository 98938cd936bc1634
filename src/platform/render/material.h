#pragma once

#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/render/texture.h"

namespace platform {

enum class BlendMode { Opaque, Alpha, Additive };

/// Surface look of a mesh: lit base colour (times vertex colour), emissive glow, optional texture.
struct Material {
  std::string name;
  Color baseColor = Color::White();
  Color emissive = Color::Clear();  ///< added after lighting; rgb * a is the glow
  TextureRef texture;
  BlendMode blend = BlendMode::Opaque;
  bool unlit = false;
  bool doubleSided = false;
  bool depthWrite = true;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace platform
