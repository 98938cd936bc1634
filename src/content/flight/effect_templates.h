#pragma once

namespace content::flight {

/// Registers the projectiles and effects the craft use: laser bolts of every side (both looks),
/// homing missiles, muzzle flashes, hit sparks, explosions and their debris.
void RegisterEffectTemplates();

}  // namespace content::flight
