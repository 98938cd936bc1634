#pragma once

#include <string>

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/templates.h"

namespace content::flight {

/// Dims the object's light to nothing over `duration` seconds (explosion and muzzle flashes).
class FadeLight : public platform::Component {
 public:
  float duration = 0.4f;
  void Start() override;
  void Update() override;

 private:
  float start_ = 0.0f;
  float intensity_ = 0.0f;
};

/// Sets a random spin on the object's rigid body when it starts (debris).
class Tumble : public platform::Component {
 public:
  float maxRadiansPerSecond = 6.0f;
  void Start() override;
};

/// Turns slowly about its own axes (planets, rocks).
class Spin : public platform::Component {
 public:
  platform::Vec3 degreesPerSecond{};
  void Update() override;
};

/// A group of craft placed as one: when it starts it puts `count` instances of `craft` in a
/// loose wedge around itself, facing its own heading, tags them and removes itself.
class CraftGroup : public platform::Component {
 public:
  platform::TemplateRef craft;
  int count = 3;
  float spacing = 40.0f;
  std::string tag = "Enemy";
  void Start() override;
};

}  // namespace content::flight
