#pragma once

#include "platform/math.h"
#include "platform/scene/component.h"

namespace platform {

enum class LightType { Directional, Point };

/// A light; the renderer uses the first directional light for the sun and up to a few point lights.
class Light final : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 100.0f;  ///< point lights
};

}  // namespace platform
