#pragma once

#include <functional>
#include <string>

#include "content/kit/mesh_builder.h"
#include "content/kit/palette.h"
#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace sortie {
class EnemyDead;
class DamageManager;
}  // namespace sortie

namespace content::capital {

using platform::GameObject;
using platform::Vec3;
using platform::World;

/// Template names shared by the capital-ship content.
inline constexpr const char* kTurretBolt = "CapitalTurretBolt";
inline constexpr const char* kBigExplosion = "CapitalExplosion";
inline constexpr const char* kSmallExplosion = "CapitalPartExplosion";

/// A child object at a local pose (the root when parent is null).
GameObject* Node(World& w, GameObject* parent, const std::string& name, Vec3 position = {}, Vec3 euler = {});
/// Draws a cached mesh on the object.
void Look(GameObject* o, const std::string& meshName, const std::function<void(kit::MeshBuilder&)>& build,
          const platform::MaterialRef& material = kit::HullMaterial());
/// A box the player's craft crashes into (scenery, never damaged).
void Solid(GameObject* o, Vec3 size, Vec3 center = {});
/// A destructible part: hit box, hit points, the death reaction that scores it; only the player's
/// fire (or no one's) hurts it.
sortie::EnemyDead* Destructible(GameObject* o, Vec3 hitBox, int hp, int score);
/// The turret's model in a colour family (shared by every turret of that family).
platform::MeshRef TurretMesh(const kit::ColorFamily& colors);
/// A destructible turret that aims at the player and allies within range and fires bolts.
GameObject* Turret(World& w, GameObject* parent, const std::string& name, Vec3 position, int hp, int range,
                   const kit::ColorFamily& colors);
/// Registers the bolts and explosions the capital ships use.
void RegisterEffects();

}  // namespace content::capital
