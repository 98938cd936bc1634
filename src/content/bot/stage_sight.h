#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace content::bot {

/// A zone as the player meets it: the planet or station whose volume takes the craft down, the
/// surface that appears, and the volume that brings it back up.
struct Zone {
  const char* entryTag;  ///< the volume around the planet or station seen from space
  const char* surface;   ///< the surface's object while the craft is down there
  const char* exitTag;   ///< the volume around the surface; leaving it goes back to space
};

inline constexpr Zone kIcePlanet{"Frimmal", "FrimmalSurface(Clone)", "ExitFrimmal"};
inline constexpr Zone kForestMoon{"Tavisk", "TaviskSurface(Clone)", "ExitTavisk"};
inline constexpr Zone kCloudPlanet{"Cloudy", "CloudySurface(Clone)", "ExitCloudy"};
inline constexpr Zone kOssalyPlanet{"Ossaly", "OssalySurface(Clone)", "ExitOssaly"};
inline constexpr Zone kStation{"Voidmoon", "VoidmoonSurface(Clone)", "Exit"};
inline constexpr Zone kSecondStation{"VoidmoonII", "VoidmoonIISurface(Clone)", "ExitVoidmoonII"};
/// Every zone, for finding out where the craft is.
inline constexpr Zone kZones[] = {kIcePlanet, kForestMoon, kCloudPlanet, kOssalyPlanet, kStation, kSecondStation};

/// World-space box.
struct Box {
  platform::Vec3 min, max;
  platform::Vec3 Centre() const { return (min + max) * 0.5f; }
  bool Contains(const platform::Vec3& p) const;
  /// The box shrunk by a margin on each side (never past its centre).
  Box Inset(platform::Vec3 margin) const;
};

/// The surface the craft is on, when its zone's surface is shown.
platform::GameObject* ActiveSurface(const platform::World& world, const Zone& zone);
/// Any shown surface (or the tunnel shaft), with its zone; null in open space.
platform::GameObject* AnySurface(const platform::World& world, const Zone** zone = nullptr);
/// The nearest shown volume with the tag, or null.
platform::GameObject* NearestTagged(const platform::World& world, const std::string& tag, const platform::Vec3& from);
/// The world box of the first box collider with the tag under root (root included).
std::optional<Box> TaggedBox(platform::GameObject& root, const std::string& tag);
/// The height of the highest solid top under the point: floors, decks, platforms and tunnel walls
/// under root whose top is below the point; unset when nothing solid lies under it.
std::optional<float> GroundBelow(platform::GameObject& root, const platform::Vec3& at);

/// Whether shooting the object can take it down now: it has hit points and no shield holds them.
bool Killable(const platform::GameObject& o);
/// Shown objects with one of the names that can be taken down now.
std::vector<platform::GameObject*> Named(const platform::World& world, const std::vector<std::string>& names);
/// The front shins of every standing walker: the parts that bring it down.
std::vector<platform::GameObject*> WalkerShins(const platform::World& world);
/// The nearest of the objects to a point, or null.
platform::GameObject* Nearest(const std::vector<platform::GameObject*>& objects, const platform::Vec3& from);
/// Killable objects tagged "Enemy", with a walker's body replaced by its front shins.
std::vector<platform::GameObject*> KillableEnemies(const platform::World& world);

}  // namespace content::bot
