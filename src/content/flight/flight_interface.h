#pragma once

#include <span>

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace content::flight {

/// The in-mission interface on `carrier` (its position is the origin of the trench read-out):
/// skin, bar and panel textures, the target icons, the on-screen buttons laid out for the world's
/// screen and the on-screen joystick, whose moves go to every player craft. The player controls
/// of each craft get the fire and weapon buttons for their icons.
void BuildFlightInterface(platform::World& w, platform::GameObject* carrier, std::span<platform::GameObject* const> craft);

}  // namespace content::flight
