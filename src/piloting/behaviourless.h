#pragma once

#include "platform/scene/component.h"

namespace sortie {

// Components the scenes carry by name but that do nothing.

/// Marker on the player's fighter models.
class Plane_Player : public platform::Component {
 public:
  void Start() override {}
  void Update() override {}
};

/// Button script the on-screen buttons used to carry; the player controls answer the buttons now.
class UIButton : public platform::Component {
 public:
  UIButton();
  void ModeSwitcher() {}
  void NextWeapon() {}
  void OnFire() {}
  void FireStop() {}
};

/// Reads the steering axes every physics step and drops them.
class FlightScript : public platform::Component {
 public:
  float AmbientSpeed = 100.0f;
  float RotationSpeed = 100.0f;
  void FixedUpdate() override;
};

}  // namespace sortie
