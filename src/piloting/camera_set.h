#pragma once

#include <vector>

#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class GameObject;
}

namespace sortie {

/// What the player controls and the player's marker ask of the flight scene's camera set.
/// The camera set (`FlightView`) derives from this, so they find it by type without naming it.
class CameraSet : public platform::Component {
 public:
  /// Appends a camera's object to the list.
  virtual void AddCamera(platform::GameObject* cam) = 0;
  /// Selects the next camera, wrapping to the first.
  virtual void SwitchCameras() = 0;
  /// Opens on the first cockpit camera when there is one.
  virtual void SwitchDefaultCameras() = 0;
};

/// The cockpit cameras of a craft as its target indicator carries them. The indicator
/// (`Indicator`, targeting library) derives from this; the player's marker reads it.
class CockpitCameras : public platform::Component {
 public:
  std::vector<platform::Ref<platform::Camera>> CockpitCamera;
};

}  // namespace sortie
