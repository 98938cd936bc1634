#pragma once

#include <memory>
#include <optional>

#include "platform/math.h"
#include "platform/scene/object.h"

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace content::bot {

/// What the pilot is after at this moment. The pilot steers, leads, fires and avoids; the goal
/// only says what matters for the mission. Everything an objective reads is what a player sees
/// on the screen: the markers, the target counter, the craft themselves.
struct Goal {
  /// Shoot this (it is led and fired at when the nose is on it). Null: nothing to shoot.
  platform::Ref<platform::GameObject> target;
  /// Fly through this point when there is no target, or on the way to one (a zone volume, the
  /// trench's entrance, the tunnel's exit). Unset: stay near the battle.
  std::optional<platform::Vec3> waypoint;
  /// World height the craft must not go below (a surface's ground plus a margin); the pilot pulls
  /// up when it would. Unset: open space.
  std::optional<float> floor;
  /// Shoot anything tagged "Enemy" that crosses the nose on the way, without turning for it.
  bool opportunistic = true;
  /// Wanted speed: -1 slow, 0 cruise, 1 boost (the pilot still slows for a break-off).
  int throttle = 0;
};

/// Picks the goals for one kind of mission.
class Objective {
 public:
  virtual ~Objective() = default;
  /// Called every frame before the pilot steers, while the player's craft exists.
  virtual Goal Next(platform::World& world, const platform::GameObject& player) = 0;
};

/// The objective of a mission that goes down to a surface, through a zone, the trench or the
/// tunnel, from the director's campaign, mission and target kind; null when the mission has none.
std::unique_ptr<Objective> StageObjectiveFor(platform::World& world);
/// The objective of a mission fought in open space (dogfights, capital ships, escorts); never null:
/// the fallback is the nearest craft tagged "Enemy".
std::unique_ptr<Objective> SpaceObjectiveFor(platform::World& world);
/// The mission's objective: the stage's when it has one, the space one otherwise.
std::unique_ptr<Objective> ObjectiveFor(platform::World& world);

}  // namespace content::bot
