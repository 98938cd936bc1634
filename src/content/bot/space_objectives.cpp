#include "content/bot/objectives.h"

#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace content::bot {

namespace {

/// The nearest craft tagged "Enemy".
class NearestEnemy : public Objective {
 public:
  Goal Next(platform::World& world, const platform::GameObject& player) override {
    const platform::Vec3 here = player.transform()->position();
    Goal g;
    float best = 0.0f;
    for (platform::GameObject* o : world.FindGameObjectsWithTag("Enemy")) {
      const float d = platform::Vec3::Distance(o->transform()->position(), here);
      if (!g.target || d < best) {
        g.target = o;
        best = d;
      }
    }
    return g;
  }
};

}  // namespace

std::unique_ptr<Objective> SpaceObjectiveFor(platform::World&) { return std::make_unique<NearestEnemy>(); }

}  // namespace content::bot
