#pragma once

#include "platform/math.h"

namespace platform {
class World;
}

namespace content::flight {

/// Where the player's craft starts a mission (the battle lies ahead along +Z).
inline constexpr platform::Vec3 kPlayerStart{0.0f, -2.0f, -6533.0f};

/// "xflight": the mission director with the twelve player craft (inactive until it picks one),
/// the allied craft standing in the scene, the spawners around the battle, the sun and the sky.
void RegisterFlightScene();

/// Builds the flight scene's objects into w (the scene recipe; tests call it directly).
void BuildFlightScene(platform::World& w);

/// Builds, ahead of the flight, the meshes of the surfaces the chosen mission (as the record
/// holds it) can go down to; the scene's loading runs it.
void PrepareMissionSurfaces();

/// Registers every template the flight scene and its missions place (idempotent).
void RegisterFlightTemplates();

}  // namespace content::flight
