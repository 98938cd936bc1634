#pragma once

#include <array>

namespace content::flight {

// Craft the spawners and missions place, in the order the spawner rules index them: the
// first entry flies in the opening missions, the last REBELLION enemy only in the finale.
inline constexpr std::array<const char*, 4> kRebellionEnemies{"Drekk Fighter", "Drekk Interceptor", "Drekk Bomber",
                                                              "Drekk Ace"};
inline constexpr std::array<const char*, 4> kRebellionAllies{"Korvane Flighter", "Dashel Flighter", "Pelorin Flighter",
                                                             "Gethrin Flighter"};
// REPUBLIC enemy mixes 0, 1, 2 pick these entries; the bounty hunter is a counted target by name.
inline constexpr std::array<const char*, 3> kRepublicEnemies{"Automek Fighter", "Hundra I", "Kadrex Fighter"};
inline constexpr std::array<const char*, 3> kRepublicAllies{"Orvel Flighter", "Nyra Flighter", "RepY Flighter"};

// Projectiles and effects.
inline constexpr const char* kPlayerLaserRed = "PlayerLaserRed";
inline constexpr const char* kPlayerLaserBlue = "PlayerLaserBlue";
inline constexpr const char* kPlayerMissile = "PlayerMissile";
inline constexpr const char* kAllyLaserRed = "AllyLaserRed";
inline constexpr const char* kAllyLaserBlue = "AllyLaserBlue";
inline constexpr const char* kEnemyLaserGreen = "EnemyLaserGreen";
inline constexpr const char* kEnemyLaserRed = "EnemyLaserRed";
inline constexpr const char* kEnemyMissile = "EnemyMissile";
inline constexpr const char* kMuzzleRed = "MuzzleFlashRed";
inline constexpr const char* kMuzzleBlue = "MuzzleFlashBlue";
inline constexpr const char* kMuzzleGreen = "MuzzleFlashGreen";
inline constexpr const char* kHitSpark = "HitSpark";
inline constexpr const char* kExplosion = "Explosion";
inline constexpr const char* kExplosionSmall = "ExplosionSmall";
inline constexpr const char* kExplosionLarge = "ExplosionLarge";
inline constexpr const char* kDebris = "Debris";

}  // namespace content::flight
