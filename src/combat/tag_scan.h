#pragma once

#include <string>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace sortie {

/// Active, live objects carrying a tag, as the launchers and missiles scan them. Many of them
/// scan the same tags every frame, so the scene is searched once per tag and frame; objects
/// destroyed, deactivated or retagged since are left out.
std::vector<platform::GameObject*> TaggedObjects(platform::World& world, const std::string& tag);

}  // namespace sortie
