#include "content/demo_scene.h"

#include "platform/scene/world.h"

namespace content {

void RegisterDemoScene() {
  platform::scenes::Register("demo", {{}, [](platform::World& w) { w.CreateGameObject("Demo"); }});
}

}  // namespace content
