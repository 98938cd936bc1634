#pragma once

#include "piloting/camera_set.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace sortie {

/// Marks the player's craft: a kill counts for the player when the killer carries this.
/// Other components find the player's craft by looking this up by type. At start it hands the
/// craft's cockpit cameras to the camera set.
class PlayerManager : public platform::Component {
 public:
  /// The player controls on the same object (the component carrying their shared state).
  platform::Ref<platform::Component> PlayerControl;
  /// The target indicator on the same object.
  platform::Ref<CockpitCameras> Indicate;

  void Awake() override;
  void Start() override;

  /// Adds every cockpit camera of `Indicate` to the camera set, once per marker. The player
  /// controls call it before choosing the default camera, so the mission opens in the cockpit
  /// whichever of the two starts first.
  void AddCockpitCameras();

 private:
  void LookUp();
  bool camerasAdded_ = false;
};

}  // namespace sortie
