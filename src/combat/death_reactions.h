#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class GameObject;
}

namespace sortie {

class PlayerManager;

/// What a death means for the mission. The hit-point component on the same object calls
/// `OnDead` once, with the object held responsible (or null), just before it destroys the object.
class FlightOnDead : public platform::Component {
 public:
  virtual void OnDead(platform::GameObject* killer) {}
};

/// Death of an enemy or objective: the player's kills score, heal the player, respawn cannons
/// and move capital-ship and station objectives on; lost dock wings count toward a defeat.
class EnemyDead : public FlightOnDead {
 public:
  template <class T>
  using Ref = platform::Ref<T>;
  using GameObject = platform::GameObject;

  /// Lost dock wings beyond this lose the mission.
  static constexpr int kDockWingsAllowed = 6;

  void Start() override;
  void OnDead(GameObject* killer) override;

  // [SECTION] editor-set
  int ScoreAdd = 250;
  int hpAdd = 20;
  bool is_dockwing = false;
  bool reborn = false;
  Ref<GameObject> Canon;
  bool DeflectorShield1 = false;
  bool DeflectorShield2 = false;
  Ref<GameObject> SolorReactor;
  bool isSolorReactor = false;
  Ref<GameObject> RavagerObj;
  bool isHole = false;
  Ref<GameObject> VoidmoonObj;
  bool isEnergyTank = false;
  Ref<GameObject> RV_Bridge;
  bool isBunker = false;
  Ref<GameObject> Tavisk_Obj;
  bool isReactor = false;
  Ref<GameObject> Automek_Control_Obj;
  bool isUnionShip = false;
  Ref<GameObject> UnionShipObj;
  bool VMIIReactor = false;
  Ref<GameObject> VMII_Reactor;

  // [SECTION] run time
  /// The player's craft, found at start; healed by the player's kills.
  Ref<PlayerManager> play;

 private:
  void RewardPlayer();
  void AdvanceObjective();
  void CountDockWing();
};

/// Death of the player's craft: the spare camera takes over the view and the mission is lost.
class PlayerDead : public FlightOnDead {
 public:
  void OnDead(platform::GameObject* killer) override;

  platform::Ref<platform::GameObject> ExternalAudio;
};

}  // namespace sortie
