#pragma once

#include <vector>

#include "missions/mission_state.h"
#include "piloting/camera_set.h"
#include "platform/math.h"
#include "platform/scene/object.h"

namespace platform {
class GameObject;
}

namespace sortie {

/// The flight scene's camera set, on the chase camera's object: entry 0 is the chase camera,
/// which follows the craft with a lag that shrinks as it closes in; the cockpit cameras the
/// player's marker registers follow. The camera button cycles through the list.
class FlightView : public CameraSet, public FlightViewState {
 public:
  template <class T>
  using Ref = platform::Ref<T>;
  using Vec3 = platform::Vec3;

  static constexpr int kTarvoskType = 2;
  static constexpr int kFreighterType = 4;
  static constexpr Vec3 kFreighterOffset{60.0f, 0.3f, 40.0f};

  /// The chase camera's own object becomes entry 0.
  void Awake() override;
  /// Follows the player's craft when no target was set; the freighter is watched from further back.
  void Start() override;
  /// Chase-camera motion, one physics step.
  void FixedUpdate() override;

  void AddCamera(platform::GameObject* cam) override;
  void SwitchCameras() override;
  void SwitchDefaultCameras() override;

  // [SECTION] editor-set
  Ref<platform::GameObject> Target;
  std::vector<Ref<platform::GameObject>> Cameras;
  float FollowSpeedMult = 0.5f;
  float TurnSpeedMult = 5.0f;
  /// x: look-ahead along the craft's forward axis; y: height factor; z: distance.
  Vec3 Offset{60.0f, 0.7f, 6.0f};
  Ref<platform::GameObject> TARVOSKWindowObj;

  // [SECTION] run time
  /// Smoothed direction from the craft to the chase camera.
  Vec3 positionTargetUp{};

 private:
  static bool FlyingTarvosk();
  void HideTarvoskWindow();
  void DisableAllCameras();
};

}  // namespace sortie
