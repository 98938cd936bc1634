#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class World;

/// A scene is a recipe: preparation steps (asset generation, one per frame during a
/// background load) and the build that creates its objects.
struct SceneRecipe {
  std::vector<std::function<void()>> prepare;
  std::function<void(World&)> build;
};

/// Progress of a scene load; shared between the world and whoever asked for it.
struct SceneLoad {
  std::string scene;
  float progress = 0.0f;  ///< 0..1
  bool isDone = false;
  size_t stepsDone = 0;
  bool async = true;
};

namespace scenes {
void Register(std::string name, SceneRecipe recipe);
bool Has(std::string_view name);
const SceneRecipe* Find(std::string_view name);
}  // namespace scenes

}  // namespace platform
