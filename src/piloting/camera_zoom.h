#pragma once

#include "platform/scene/component.h"

namespace sortie {

/// Gives the main camera a fixed orthographic view when its object starts; the near and far
/// planes come from the camera on this component's own object.
class CameraZoom : public platform::Component {
 public:
  void Start() override;

  float orthographicSize = 5.0f;  ///< half height of the view
  float aspect = 1.33333f;        ///< width / height of the view
};

}  // namespace sortie
