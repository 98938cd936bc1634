#pragma once

#include <cstddef>
#include <string_view>

#include "platform/math.h"
#include "platform/render/sky.h"

namespace content::ground {

/// The three zone skies: the ice planet's, the cloud city's, and the Ossaly planet's (which the
/// forest moon shares).
platform::SkyMaterialRef DefaultSkybox();
platform::SkyMaterialRef CloudCitySkybox();
platform::SkyMaterialRef OssalySkybox();

/// Radius of the entry volume around each planet or station, world units.
inline constexpr float kFrimmalVolume = 1700.0f;
inline constexpr float kCloudyVolume = 1700.0f;
inline constexpr float kTaviskVolume = 1150.0f;
inline constexpr float kOssalyVolume = 1800.0f;
inline constexpr float kVoidmoonVolume = 1500.0f;
inline constexpr float kVoidmoonIIVolume = 1600.0f;

/// Turrets on the cloud city's platforms (the cloud-city attack counts five).
inline constexpr size_t kCloudTurrets = 6;

/// The Ossaly surface is laid out in small local units and scaled up by this.
inline constexpr float kOssalyScale = 400.0f;

/// Local height of the Ossaly ground: the tanks' placing height.
inline constexpr float kOssalyGround = -0.71f;
/// Where the tunnel's pit lies on the second station's surface, in the surface's frame.
inline constexpr platform::Vec3 kTunnelMouth{925.0f, 0.0f, 6600.0f};

/// Builds the meshes of the surface a placed planet or station leads down to, and of what flies
/// and stands on it, so a mission pays for them while it loads rather than when the craft goes
/// down. Other template names do nothing.
void PrepareSurfaceFor(std::string_view placedTemplate);

/// Registers the planets and stations seen from space with their zone volumes, the surfaces
/// with their exits, bases, defences and scripts, the tunnel shaft and the ground enemies.
void RegisterGroundContent();

}  // namespace content::ground
