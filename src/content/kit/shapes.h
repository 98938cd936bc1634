#pragma once

#include <cstdint>

#include "content/kit/mesh_builder.h"
#include "content/kit/palette.h"

namespace content::kit {

/// A planet: an icosphere whose faces are painted from the kind's tones by seeded 3D noise
/// (same seed, same world). Draw it with PlanetMaterial(kind).
void Planet(MeshBuilder& b, Vec3 center, float radius, int subdivisions, PlanetKind kind, uint32_t seed);

/// The air around a planet of the given radius: an inside-out sphere thickness × radius larger,
/// for AtmosphereMaterial, so only the rim beyond the planet's edge shows.
void AtmosphereShell(MeshBuilder& b, Vec3 center, float radius, int subdivisions, float thickness = 0.06f);

}  // namespace content::kit
