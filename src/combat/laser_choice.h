#pragma once

#include "platform/render/trail_renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"

namespace sortie {

/// Shows one of a bolt's two looks, by the hangar's laser style.
class LaserChoice : public platform::Component {
 public:
  platform::Ref<platform::GameObject> LaserOld;  ///< inactive look inside the bolt template
  platform::Ref<platform::GameObject> LaserNew;

  void Start() override;
};

/// The old look: its renderer comes on 0.05 s into the flight, so it never shows at the muzzle.
class LaserOld : public platform::Component {
 public:
  LaserOld();
  void Start() override;
  void Appear();
};

/// Same behaviour as LaserOld, for bolts authored with the plain laser look.
class laser : public platform::Component {
 public:
  laser();
  void Start() override;
  void Appear();
};

/// The new look: a trail that stays short until 0.25 s into the flight.
class LaserNew : public platform::Component {
 public:
  platform::Ref<platform::TrailRenderer> lasertrail;

  LaserNew();
  void Start() override;
  void Appear();
};

}  // namespace sortie
