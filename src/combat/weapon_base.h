#pragma once

#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"

namespace sortie {

/// Shared fields of launchers and projectile movers: who fired, what to steer at, which tags count.
class WeaponBase : public platform::Component {
 public:
  platform::Ref<platform::GameObject> Owner;   ///< craft that fired
  platform::Ref<platform::GameObject> Target;  ///< on a projectile: target handed over by the launcher
  std::vector<std::string> TargetTag{"Enemy"};
  platform::Ref<platform::GameObject> TorqueObject;
  platform::Vec3 TorqueSpeedAxis{};            ///< degrees per second per local axis, given at each shot
  // Last, beside what a projectile mover reads every physics step.
  bool RigidbodyProjectile = false;            ///< the physics engine drives the projectile
};

/// How an object lies from a viewpoint: unit direction (zero when on top of it), the cosine
/// against the viewer's forward, and the distance.
struct Sighting {
  platform::Vec3 direction;
  float alignment = 0.0f;
  float distance = 0.0f;
};

/// The unit direction of offset d whose length is distance; zero when on top of it.
inline platform::Vec3 SightDirection(platform::Vec3 d, float distance) {
  return distance > 0.00001f ? d / distance : platform::Vec3{};
}

inline Sighting Sight(platform::Vec3 from, platform::Vec3 forward, platform::Vec3 to) {
  Sighting s;
  platform::Vec3 d = to - from;
  s.distance = d.Magnitude();
  s.direction = SightDirection(d, s.distance);
  s.alignment = platform::Vec3::Dot(s.direction, forward);
  return s;
}

/// Best distance a target scan starts from for each tag.
inline constexpr float kScanStartDistance = 2147483648.0f;

}  // namespace sortie
