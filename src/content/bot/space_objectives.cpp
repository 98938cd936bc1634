#include "content/bot/objectives.h"

#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace content::bot {

namespace {

using platform::GameObject;
using platform::Vec3;

/// The nearest craft tagged "Enemy", weighted toward those ahead; a target stays until something
/// clearly better shows up, so the pilot does not swing between two of them.
class Dogfight : public Objective {
 public:
  Goal Next(platform::World& world, const GameObject& player) override {
    const Vec3 here = player.transform()->position();
    const Vec3 forward = player.transform()->forward();
    auto cost = [&](const GameObject* o) {
      const Vec3 d = o->transform()->position() - here;
      const float dist = d.Magnitude();
      const float ahead = dist > 1e-3f ? Vec3::Dot(d / dist, forward) : 1.0f;
      return dist * (1.6f - 0.6f * ahead);
    };
    GameObject* best = nullptr;
    GameObject* current = nullptr;
    for (GameObject* o : world.FindGameObjectsWithTag("Enemy")) {
      if (o->destroyRequested()) continue;
      if (o == current_.Get()) current = o;
      if (!best || cost(o) < cost(best)) best = o;
    }
    if (current && best && cost(best) > 0.6f * cost(current)) best = current;
    current_ = best;
    Goal g;
    g.target = best;
    // Only the chosen one is shot at: a dogfight goes better with the guns cool for it.
    g.opportunistic = false;
    return g;
  }

 private:
  platform::Ref<GameObject> current_;
};

}  // namespace

std::unique_ptr<Objective> SpaceObjectiveFor(platform::World&) { return std::make_unique<Dogfight>(); }

}  // namespace content::bot
