#pragma once

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace sortie {

class WeaponSet;

/// A shuttle heading for the station (the mission is lost if it gets there), or a landing
/// craft coming down while it fires.
class ShuttleMove : public platform::Component {
 public:
  static constexpr platform::Vec3 kStationApproach{700.0f, -150.0f, -1000.0f};
  /// A shuttle past this world z has reached the station.
  static constexpr float kEscapeZ = -1005.0f;
  /// A landing craft stops descending at this local height.
  static constexpr float kLandingHeight = -0.71f;
  static constexpr float kEscapedLifetime = 5.0f;

  void Start() override;
  void Update() override;

  // [SECTION] editor-set
  platform::Vec3 targetPosition;
  float MoveSpeed = 100.0f;
  bool has_boom = false;
  platform::Ref<WeaponSet> weapon;
  bool donot_over = false;
  bool is_landing_craft = false;

 private:
  void Fire();
};

}  // namespace sortie
