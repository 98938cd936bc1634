/*
 * Keeps scene recipes by name in one process-wide map, which World searches on each frame of a
 * pending load.
 */
#include "platform/scene/scenes.h"

#include <map>

namespace platform::scenes {

namespace {
std::map<std::string, SceneRecipe, std::less<>>& Lib() {
  static std::map<std::string, SceneRecipe, std::less<>> lib;
  return lib;
}
}  // namespace

// Registering a name again replaces its recipe without a log line.
void Register(std::string name, SceneRecipe recipe) { Lib()[std::move(name)] = std::move(recipe); }

bool Has(std::string_view name) { return Lib().find(name) != Lib().end(); }

const SceneRecipe* Find(std::string_view name) {
  auto it = Lib().find(name);
  return it == Lib().end() ? nullptr : &it->second;
}

}  // namespace platform::scenes
