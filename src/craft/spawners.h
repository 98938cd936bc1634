#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"

namespace platform {
class GameObject;
}

namespace sortie {

/// Shared step of the three craft spawners: keep the live objects of `Tag` below `enemyCount`,
/// one spawn every `timeSpawn` seconds from `Objectman[indexSpawn]`, then pick the next index.
class CraftSpawner : public platform::Component {
 public:
  std::vector<platform::TemplateRef> Objectman;
  float timeSpawn = 3.0f;
  int enemyCount = 10;
  int radius = 10;
  std::string Tag = "Enemy";

  // [SECTION] run time
  float timetemp = 0.0f;  ///< time of the last spawn (start time at first)
  int indexSpawn = 0;     ///< template to use next

  /// How many craft the spawners have placed under a tag since the last reset (the sim report).
  static int Spawned(std::string_view tag);
  static void ResetSpawned();

 protected:
  /// One spawn cycle when the cap and the interval allow it; returns the instance (null when none).
  platform::GameObject* SpawnStep();
  /// Where the next craft appears.
  virtual platform::Vec3 SpawnPoint() = 0;
  /// Picks `indexSpawn` for the next craft.
  virtual void ChooseIndex() = 0;
  /// Own position + three random integers in [-radius, radius).
  platform::Vec3 BoxPoint();
  /// Inside a zone craft appear 100 to 149 above with little sideways spread; elsewhere in the box.
  platform::Vec3 ZonePoint();
  int Length() const { return static_cast<int>(Objectman.size()); }
};

/// General spawner with one list; `isEnemy` uses the enemy-wave rules of the rebellion campaign.
class EnemySpawner : public CraftSpawner {
 public:
  static constexpr float kTooFar = 1100.0f;

  bool isEnemy = false;
  bool donot_gen_toofar = false;
  platform::Ref<platform::Transform> target;  ///< run time: the player's craft

  void Start() override;
  void Update() override;

 protected:
  platform::Vec3 SpawnPoint() override { return BoxPoint(); }
  void ChooseIndex() override;
};

/// Allied craft, one list per campaign.
class FriendSpawner : public CraftSpawner {
 public:
  FriendSpawner();

  std::vector<platform::TemplateRef> FriendNormal;  ///< rebellion
  std::vector<platform::TemplateRef> FriendW2;      ///< republic
  bool is_born_parent = false;
  platform::Ref<platform::GameObject> MyParent;

  void Start() override;
  void Update() override;

 protected:
  platform::Vec3 SpawnPoint() override { return ZonePoint(); }
  void ChooseIndex() override;
};

/// Enemy craft near the player, one list per campaign; spawns beside a nearby big ship.
class KorvaneEnemySpawner : public CraftSpawner {
 public:
  static constexpr float kSearchBound = 900000.0f;
  static constexpr float kNearShip = 1000.0f;
  static constexpr float kShipOffset = 350.0f;

  std::vector<platform::TemplateRef> EnemyNormal;  ///< rebellion
  std::vector<platform::TemplateRef> EnemyW2;      ///< republic

  // [SECTION] run time
  bool close_to_bigship = false;
  platform::Vec3 ship_position{};
  bool updown = true;

  void Start() override;
  void Update() override;

 protected:
  platform::Vec3 SpawnPoint() override;
  void ChooseIndex() override;

 private:
  void TrackBigShip();
};

/// Frame-counted generator of one template with a random width; ignores the mission's state.
class Spawner : public platform::Component {
 public:
  static constexpr int kDefaultFrames = 10;
  static constexpr float kHeight = 20.0f;

  platform::TemplateRef Objectman;
  float timeSpawn = 0.0f;  ///< run time: frames since the last spawn
  int timeSpawnMax = 0;    ///< frames between spawns; 0 or less means 10
  float enemyCount = 0.0f;
  int radiun = 0;

  void Start() override;
  void Update() override;

 private:
  // The template's tag is only known from an instance; counted from the first spawn on.
  std::string spawnedTag_;
  bool tagKnown_ = false;
};

}  // namespace sortie
