/*
 * Reads the live scene for the bot: which surface is shown, what ground lies under a point, which
 * enemies can be shot down now and which object is nearest. The box queries share one cache of
 * colliders per root, but work out each world box afresh from its transform. The target queries
 * gather objects by name or tag and pass them through one killable test, so their results hold for
 * the moment of the call. Nothing here changes the scene, and callers only borrow the objects
 * returned.
 */
#include "content/bot/stage_sight.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "combat/damage_manager.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace content::bot {

using platform::BoxCollider;
using platform::GameObject;
using platform::Vec3;

namespace {

constexpr const char* kTunnelShaft = "VMII_Shaft(Clone)";
/// A craft a little off the edge of a deck still has it under its belly.
constexpr float kFootprintMargin = 15.0f;

// Transforms all eight corners, since under rotation the local minimum and maximum need not stay
// the extremes. For a turned collider the result encloses it and is larger than it.
Box WorldBox(const BoxCollider& c) {
  const platform::Transform* t = c.transform();
  const Vec3 h = c.size * 0.5f;
  // Starts inside out, so the first corner replaces both limits.
  Box b{Vec3{1e30f, 1e30f, 1e30f}, Vec3{-1e30f, -1e30f, -1e30f}};
  for (int i = 0; i < 8; ++i) {
    // Each of the three low bits of i picks the sign on one axis: i = 5 gives +x, -y, +z.
    const Vec3 corner{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    const Vec3 p = t->TransformPoint(c.center + corner);
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
  }
  return b;
}

// Null counts as not shown, and so does an object already queued for destruction even while it is
// still active.
bool Shown(const GameObject* o) { return o && o->activeInHierarchy() && !o->destroyRequested(); }

/// Every box collider under a root, hidden ones included, gathered once per root: a surface's
/// terrain and volumes stay put while it is shown, and walking its whole tree each frame was most
/// of the pilot's time on the ground. Gathered again when the root's own children change.
const std::vector<platform::Ref<BoxCollider>>& BoxesUnder(GameObject& root) {
  struct Entry {
    platform::Ref<GameObject> root;
    size_t children = 0;
    std::vector<platform::Ref<BoxCollider>> boxes;
  };
  // Kept between calls, so a returned list is good only until the next call, which may move,
  // refill or erase entries.
  static std::vector<Entry> cache;
  // Dead roots go first, so the search below compares only roots that still exist.
  std::erase_if(cache, [](const Entry& e) { return !e.root; });
  const size_t children = root.transform()->children().size();
  auto it = std::find_if(cache.begin(), cache.end(), [&](const Entry& e) { return e.root == &root; });
  if (it == cache.end()) {
    cache.push_back({&root, children, {}});
    // Taken after the push, which may have moved the storage. The new entry already holds the
    // current count, so it has to fall through to the gathering below.
    it = cache.end() - 1;
  } else if (it->children == children) {
    return it->boxes;
  }
  it->children = children;
  it->boxes.clear();
  for (BoxCollider* c : root.GetComponentsInChildren<BoxCollider>(true)) it->boxes.emplace_back(c);
  return it->boxes;
}

}  // namespace

bool Box::Contains(const Vec3& p) const {
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
}

// Each side moves in on its own and stops at the centre. On an axis from 0 to 10, a margin of 3
// gives 3 to 7, while a margin of 8 gives 5 to 5 and not an inverted box.
Box Box::Inset(Vec3 margin) const {
  const Vec3 c = Centre();
  auto shrink = [](float lo, float hi, float m, float mid, bool upper) {
    return upper ? std::max(mid, hi - m) : std::min(mid, lo + m);
  };
  return {{shrink(min.x, max.x, margin.x, c.x, false), shrink(min.y, max.y, margin.y, c.y, false),
           shrink(min.z, max.z, margin.z, c.z, false)},
          {shrink(min.x, max.x, margin.x, c.x, true), shrink(min.y, max.y, margin.y, c.y, true),
           shrink(min.z, max.z, margin.z, c.z, true)}};
}

GameObject* ActiveSurface(const platform::World& world, const Zone& zone) { return world.Find(zone.surface); }

// The caller may pass no zone pointer; when nothing is shown, the pointed-to zone is left as it
// was.
GameObject* AnySurface(const platform::World& world, const Zone** zone) {
  // The tunnel shows inside the second station's zone while its surface hides behind the craft.
  if (GameObject* shaft = world.Find(kTunnelShaft)) {
    if (zone) *zone = &kSecondStation;
    return shaft;
  }
  for (const Zone& z : kZones) {
    if (GameObject* surface = world.Find(z.surface)) {
      if (zone) *zone = &z;
      return surface;
    }
  }
  return nullptr;
}

GameObject* NearestTagged(const platform::World& world, const std::string& tag, const Vec3& from) {
  return Nearest(world.FindGameObjectsWithTag(tag), from);
}

// Hidden colliders count here, as nothing checks whether they are active; GroundBelow does check.
std::optional<Box> TaggedBox(GameObject& root, const std::string& tag) {
  for (const platform::Ref<BoxCollider>& ref : BoxesUnder(root))
    if (BoxCollider* c = ref.Get(); c && c->gameObject()->CompareTag(tag)) return WorldBox(*c);
  return std::nullopt;
}

// With the point at height 50 and tops at 10, 30 and 60 beneath and around it, the answer is 30.
std::optional<float> GroundBelow(GameObject& root, const Vec3& at) {
  std::optional<float> top;
  if (!root.activeInHierarchy()) return top;
  for (const platform::Ref<BoxCollider>& ref : BoxesUnder(root)) {
    BoxCollider* c = ref.Get();
    // A cached reference may have lost its collider, and a cached box may be hidden by now, so
    // both are tested on every call.
    if (!c || c->isTrigger || !c->gameObject()->activeInHierarchy() || !c->gameObject()->CompareTag("Scene")) continue;
    const Box b = WorldBox(*c);
    if (b.max.y > at.y) continue;
    // A deck spanning 0 to 100 on x accepts points from -15 to 115.
    if (at.x < b.min.x - kFootprintMargin || at.x > b.max.x + kFootprintMargin || at.z < b.min.z - kFootprintMargin ||
        at.z > b.max.z + kFootprintMargin)
      continue;
    top = std::max(top.value_or(b.max.y), b.max.y);
  }
  return top;
}

// Needs a damage manager with hit points left; an object without one is never a target.
bool Killable(const GameObject& o) {
  if (!Shown(&o)) return false;
  const auto* hp = o.GetComponent<sortie::DamageManager>();
  if (!hp || hp->HP <= 0) return false;
  if (hp->solorreactor && hp->is_shild) return false;
  // A generator under its dome is out of reach until the dome falls.
  for (const platform::Transform* c : o.transform()->children())
    if (c->gameObject()->name() == "ShieldSphere" && Shown(c->gameObject())) return false;
  return true;
}

std::vector<GameObject*> Named(const platform::World& world, const std::vector<std::string>& names) {
  std::vector<GameObject*> out = world.FindAll(names);
  std::erase_if(out, [](const GameObject* o) { return !Killable(*o); });
  return out;
}

// Looks the shins up by path under each walker and keeps those that pass Killable, so a destroyed
// shin drops out while the other stays.
std::vector<GameObject*> WalkerShins(const platform::World& world) {
  std::vector<GameObject*> out;
  // Asked every frame for every walker: the paths are spelled once.
  static constexpr std::string_view kShins[] = {"Quadrox_Body/FL_Hinge/FL_Thigh/FL_Shin",
                                                "Quadrox_Body/FR_Hinge/FR_Thigh/FR_Shin"};
  for (GameObject* o : world.FindAll("Quadrox(Clone)")) {
    for (const std::string_view path : kShins) {
      if (platform::Transform* shin = o->transform()->Find(path); shin && Killable(*shin->gameObject()))
        out.push_back(shin->gameObject());
    }
  }
  return out;
}

// Skips null and hidden entries, so lists may be passed in unfiltered. On equal distances the
// earlier one wins.
GameObject* Nearest(const std::vector<GameObject*>& objects, const Vec3& from) {
  GameObject* best = nullptr;
  float bestDistance = 0.0f;
  for (GameObject* o : objects) {
    if (!Shown(o)) continue;
    const float d = Vec3::Distance(o->transform()->position(), from);
    if (!best || d < bestDistance) {
      best = o;
      bestDistance = d;
    }
  }
  return best;
}

std::vector<GameObject*> KillableEnemies(const platform::World& world) {
  std::vector<GameObject*> out;
  for (GameObject* o : world.FindGameObjectsWithTag("Enemy"))
    if (Killable(*o)) out.push_back(o);
  // A shin may itself carry the enemy tag and be listed already, so it is added only once.
  for (GameObject* shin : WalkerShins(world))
    if (std::find(out.begin(), out.end(), shin) == out.end()) out.push_back(shin);
  return out;
}

}  // namespace content::bot
