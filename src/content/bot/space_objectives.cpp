#include "content/bot/objectives.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "combat/damage_manager.h"
#include "missions/mission_state.h"
#include "piloting/flight_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace content::bot {

namespace {

using platform::GameObject;
using platform::Vec3;
using G = sortie::GameManagerState;
using Names = std::vector<std::string_view>;

/// Objects farther than this are flown to by a waypoint outside their ship, not straight at.
constexpr float kApproachRange = 700.0f;
/// How far outside its ship a far part's approach point lies.
constexpr float kApproachStandOff = 300.0f;
/// Boost while the target is farther than this.
constexpr float kBoostRange = 900.0f;
/// A fixed enemy (a turret, a ship's part) farther than this is no dogfight target.
constexpr float kDogfightFixedRange = 1200.0f;
/// A craft farther than this has left the battle: it is chased only when nothing nearer is left.
constexpr float kDogfightCraftRange = 3000.0f;
/// How much dearer a craft flying straight at the pilot is than one seen side-on (and how much
/// cheaper one flying straight away).
constexpr float kFacingCost = 0.5f;
/// Hit points at which a craft counts as twice the fight of a nearly downed one.
constexpr float kToughHp = 200.0f;
/// Seconds between two looks over the whole scene for counted objects.
constexpr float kScanInterval = 0.5f;

bool IsCraft(const GameObject* o) { return o->GetComponent<sortie::FlightSystem>() != nullptr; }

GameObject* Root(GameObject* o) {
  platform::Transform* t = o->transform();
  while (t->parent()) t = t->parent();
  return t->gameObject();
}

bool Alive(const GameObject* o) { return o && !o->destroyRequested() && o->activeInHierarchy(); }

/// A shield the player can see still covering the object: the capital ship's bubble over its
/// reactor, the bridge's shells around the bridge.
bool Shielded(GameObject* o) {
  if (o->name() == "Solar reactor(Clone)") {
    for (platform::Transform* c : Root(o)->transform()->children())
      if (c->gameObject()->name() == "Shield bubble" && Alive(c->gameObject())) return true;
    return false;
  }
  for (platform::Transform* c : o->transform()->children()) {
    const std::string& n = c->gameObject()->name();
    if ((n == "Bridge shield 1" || n == "Bridge shield 2") && Alive(c->gameObject())) return true;
  }
  return false;
}

/// What the mission counts, by target kind: groups of the names the director books, the first
/// group with anything left in the scene first (a control ship's reactor ends the mission at once,
/// so it comes before its engines and radars). `unlock` names what takes a shield down.
struct Rule {
  int kind;
  std::vector<Names> groups;
  Names unlock;
};

const std::vector<Rule>& Rules() {
  static const Names kGenerators{"Deflector-Shield(Clone)"};
  static const std::vector<Rule> rules{
      {G::TARGET_RAV, {{"Solar reactor(Clone)", "Bridge(Clone)", "Bridge"}}, kGenerators},
      {G::TARGET_CANON, {{"Cannon(Clone)", "ProtonCannon"}}, {}},
      {G::TARGET_SHUTTLE, {{"Shuttle(Clone)"}}, {}},
      {G::TARGET_SSHIELD, {kGenerators}, {}},
      {G::TARGET_PYREL, {{"Pyrelance(Clone)"}}, {}},
      {G::TARGET_SHIELDG, {{"ShieldG(Clone)"}}, {}},
      {G::TARGET_TOWER, {{"Laser_Tower(Clone)"}}, {}},
      {G::TARGET_MORVATH, {{"Morvath(Clone)"}}, {}},
      {G::TARGET_HOLE, {{"Hole(Clone)"}}, {}},
      {G::TARGET_DOCKDREKK, {{"Drekk Defender(Clone)", "Docked Drekk", "Drekk Defender", "Docked Drekk(Clone)"}}, {}},
      {G::TARGET_DREKKDENFEDER, {{"Drekk Defender(Clone)", "Drekk Defender (Clone)", "Drekk Defender"}}, {}},
      {G::TARGET_HUNDRA, {{"Hundra I(Clone)", "Hundra I (Clone)"}}, {}},
      {G::TARGET_ENGINE, {{"Reactor(Clone)"}, {"Engine(Clone)"}}, {}},
      {G::TARGET_WALKER, {{"Quadrox(Clone)"}}, {}},
      // The last two dual lasers show only once the bridge's generators are gone.
      {G::TARGET_DUALLASER, {{"Dual-Laser(Clone)"}}, kGenerators},
      {G::TARGET_LANDING, {{"Craft(Clone)", "Landing Craft(Clone)"}}, {}},
      {G::TARGET_RADAR, {{"Reactor(Clone)"}, {"Radar(Clone)"}}, {}},
      {G::TARGET_TANK, {{"Battle Tank(Clone)"}}, {}},
      {G::TARGET_ETANK, {{"Energy Tank(Clone)", "Energy Tank"}}, {}},
      {G::TARGET_ERV, {{"Bridge(Clone)", "Bridge"}}, kGenerators},
      {G::TARGET_COTROLSHIP, {{"Reactor(Clone)", "Reactor"}}, {}},
      {G::TARGET_CORESHIP, {{"Core Ship(Clone)", "Core Ship"}}, {}},
      {G::TARGET_IONCANNON, {{"Ion Cannon(Clone)", "Ion Cannon"}}, {}},
      {G::TARGET_UNION, {{"Kadrex_Union(Clone)", "Kadrex_Union"}}, {}},
  };
  return rules;
}

bool Named(const GameObject* o, const Names& names) {
  return std::find(names.begin(), names.end(), std::string_view(o->name())) != names.end();
}

/// The way to a target: straight at a craft or a near part; a far part of a ship is come at from
/// the side of the ship it is on, not through the hull, at full speed.
void Approach(Goal& g, const GameObject& player, GameObject* target) {
  const Vec3 here = player.transform()->position();
  const Vec3 at = target->transform()->position();
  const float distance = Vec3::Distance(here, at);
  if (distance > kApproachRange && !IsCraft(target)) {
    const Vec3 centre = Root(target)->transform()->position();
    Vec3 out = at - centre;
    if (out.SqrMagnitude() < 1.0f) out = here - at;
    g.waypoint = at + out.Normalized() * kApproachStandOff;
  }
  if (distance > kBoostRange) g.throttle = 1;
}

/// The nearest craft tagged "Enemy", weighted toward those ahead; a target stays until something
/// clearly better shows up, so the pilot does not swing between two of them. Turrets and parts
/// of far ships, and craft that have flown far off, are left alone while there is anything else to
/// fight; when nothing else is left, the nearest of them is flown to.
class Dogfight : public Objective {
 public:
  Goal Next(platform::World& world, const GameObject& player) override {
    const Vec3 here = player.transform()->position();
    const Vec3 forward = player.transform()->forward();
    auto cost = [&](const GameObject* o) {
      const Vec3 d = o->transform()->position() - here;
      const float dist = d.Magnitude();
      const float ahead = dist > 1e-3f ? Vec3::Dot(d / dist, forward) : 1.0f;
      // One turned away is come at from behind; one whose nose is on us fires back all the way in.
      const float facing = dist > 1e-3f && IsCraft(o) ? Vec3::Dot(-d / dist, o->transform()->forward()) : 0.0f;
      // A heavy craft takes a long fight; a damaged one, smoking, is nearly down.
      const auto* hp = o->GetComponent<sortie::DamageManager>();
      const float toughness = hp && IsCraft(o) ? 0.5f + static_cast<float>(std::max(hp->HP, 0)) / kToughHp : 1.0f;
      return dist * (1.6f - 0.6f * ahead) * (1.0f + kFacingCost * facing) * toughness;
    };
    GameObject* best = nullptr;
    GameObject* current = nullptr;
    GameObject* nearestFar = nullptr;
    for (GameObject* o : world.FindGameObjectsWithTag("Enemy")) {
      if (o->destroyRequested()) continue;
      const float range = Vec3::Distance(o->transform()->position(), here);
      if ((!IsCraft(o) && range > kDogfightFixedRange) || range > kDogfightCraftRange) {
        if (!nearestFar || cost(o) < cost(nearestFar)) nearestFar = o;
        continue;
      }
      if (o == current_.Get()) current = o;
      if (!best || cost(o) < cost(best)) best = o;
    }
    if (current && best && cost(best) > 0.6f * cost(current)) best = current;
    Goal g;
    if (!best && nearestFar) {
      best = nearestFar;
      Approach(g, player, best);
    }
    current_ = best;
    g.target = best;
    // Whatever crosses the nose on the way is shot at too: every kill counts somewhere.
    g.opportunistic = true;
    return g;
  }

 private:
  platform::Ref<GameObject> current_;
};

/// Goes after the objects the mission counts, taking shields down first, and fights whatever
/// comes near when none is left to reach.
class CountedTargets : public Objective {
 public:
  explicit CountedTargets(const Rule& rule) : rule_(rule) {}

  Goal Next(platform::World& world, const GameObject& player) override {
    const float now = world.time.time;
    if (now >= nextScan_ || !Alive(current_.Get())) {
      nextScan_ = now + kScanInterval;
      Choose(world, player);
    }
    GameObject* target = current_.Get();
    if (!Alive(target)) {
      Goal g = dogfight_.Next(world, player);
      g.opportunistic = true;
      return g;
    }
    Goal g;
    g.target = target;
    Approach(g, player, target);
    return g;
  }

 private:
  void Choose(platform::World& world, const GameObject& player) {
    const Vec3 here = player.transform()->position();
    std::vector<GameObject*> found;
    std::vector<GameObject*> unlockers;
    auto collect = [&](const Names& names, std::vector<GameObject*>& out) {
      for (GameObject* o : world.objects())
        if (Alive(o) && Named(o, names)) out.push_back(o);
    };
    for (const Names& group : rule_.groups) {
      collect(group, found);
      if (!found.empty()) break;
    }
    std::vector<GameObject*> open;
    for (GameObject* o : found)
      if (!Shielded(o)) open.push_back(o);
    if (open.empty() && !rule_.unlock.empty()) {
      // Whatever holds the shield up, on the ships of the shielded targets (or anywhere, when
      // the targets are still to appear).
      collect(rule_.unlock, unlockers);
      for (GameObject* u : unlockers) {
        const bool onShieldedShip =
            found.empty() || std::any_of(found.begin(), found.end(), [u](GameObject* f) { return Root(f) == Root(u); });
        if (onShieldedShip) open.push_back(u);
      }
    }
    GameObject* current = current_.Get();
    if (current && std::find(open.begin(), open.end(), current) == open.end()) current = nullptr;
    GameObject* best = nullptr;
    auto cost = [&](const GameObject* o) { return Vec3::Distance(o->transform()->position(), here); };
    for (GameObject* o : open)
      if (!best || cost(o) < cost(best)) best = o;
    // Stay on the one being worked on unless another is much nearer.
    if (current && best && cost(best) > 0.5f * cost(current)) best = current;
    current_ = best;
  }

  const Rule& rule_;
  Dogfight dogfight_;
  platform::Ref<GameObject> current_;
  float nextScan_ = 0.0f;
};

}  // namespace

std::unique_ptr<Objective> SpaceObjectiveFor(platform::World&) {
  for (const Rule& r : Rules())
    if (r.kind == G::target_type) return std::make_unique<CountedTargets>(r);
  return std::make_unique<Dogfight>();
}

}  // namespace content::bot
