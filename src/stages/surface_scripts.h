#pragma once

#include <initializer_list>

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/templates.h"

namespace platform {
class GameObject;
}

namespace sortie {

/// Places a template as a child of a surface: at the script object's world pose (or the given
/// rotation), parented to the surface (the script's own object when none is set), then moved to
/// the local position. Null when the template is missing.
platform::GameObject* PlaceOnSurface(platform::Component& script, const platform::Ref<platform::GameObject>& surface,
                                     const platform::TemplateRef& what, platform::Vec3 localPosition);
platform::GameObject* PlaceOnSurface(platform::Component& script, const platform::Ref<platform::GameObject>& surface,
                                     const platform::TemplateRef& what, platform::Vec3 localPosition,
                                     platform::Quat rotation);

/// The ice planet's surface: walkers and the last transport, by REBELLION mission.
class FrimmalEnemies : public platform::Component {
 public:
  void Start() override;

  platform::Ref<platform::GameObject> FrimmalSurface;
  platform::TemplateRef EnemyQuadrox;
  platform::TemplateRef TransLast;
};

/// The forest moon's surface: four walkers in every mission; its bunker and shield generator
/// stand from mission 50 on, and the bunker's death takes the shield dome down.
class TaviskEnemies : public platform::Component {
 public:
  static constexpr int kDefencesFromMission = 50;

  TaviskEnemies();
  void Start() override;
  void Energy_Bunker_Dead();

  platform::Ref<platform::GameObject> TaviskSurface;
  platform::TemplateRef EnemyQuadrox;
  platform::Ref<platform::GameObject> Bunker;
  platform::Ref<platform::GameObject> ShieldG;
  platform::Ref<platform::GameObject> ShieldSphere;
};

/// The cloud planet's surface: the enemy ace or the escaping freighter.
class CloudyEnemies : public platform::Component {
 public:
  void Start() override;

  platform::Ref<platform::GameObject> CloudySurface;
  platform::TemplateRef EnemyAce;
  platform::TemplateRef ZephranEscape;
};

/// The Ossaly planet's surface: landing craft and tank columns by REPUBLIC mission, with timed
/// reinforcements.
class Ossalynemies : public platform::Component {
 public:
  static constexpr float kTank1Delay = 45.0f;
  static constexpr float kTank2Delay = 55.0f;
  static constexpr float kMoreTankDelay = 50.0f;

  Ossalynemies();
  void Start() override;
  void Generate_Tank1();
  void Generate_Tank2();
  void Generate_MoreTank();

  platform::Ref<platform::GameObject> OssalySurface;
  platform::TemplateRef EnemyLanding;
  platform::TemplateRef EnemyTank;

 private:
  void PlaceTanks(std::initializer_list<platform::Vec3> at);
};

}  // namespace sortie
