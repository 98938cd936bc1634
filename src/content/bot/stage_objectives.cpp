#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/damage_manager.h"
#include "content/bot/objectives.h"
#include "content/bot/stage_sight.h"
#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "piloting/flight_system.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace content::bot {

using platform::GameObject;
using platform::Vec3;
using platform::World;
using K = sortie::GameManagerState;

namespace {

// [SECTION] flying low

/// Height over the ground the craft must not sink below on a surface.
constexpr float kClearance = 35.0f;
/// Height at which ground targets are run in on.
constexpr float kAttackHeight = 90.0f;
/// A run-in passes at least this far over the target's own height (a walker's knee, a tower's top).
constexpr float kOverTarget = 40.0f;
/// How far short of a ground target the run-in starts, so the last stretch is shallow.
constexpr float kRunIn = 450.0f;
/// The pilot leads and fires from this range; beyond it the run-in waypoint is flown.
constexpr float kFireRange = 650.0f;
/// Keep this far inside the surface's exit volume, sideways and from its top.
constexpr float kEdgeMargin = 600.0f;
constexpr float kTopMargin = 80.0f;
/// Patrol circle flown on a surface while nothing counted is in sight.
constexpr float kPatrolRadius = 400.0f;
constexpr float kPatrolHeight = 180.0f;
constexpr int kPatrolPoints = 6;
/// How far the patrol's centre moves toward the spot where each new enemy craft shows up.
constexpr float kArrivalBlend = 0.2f;
/// Once the ground is cleared, a fight in open space keeps this far outside the zone's volume.
constexpr float kVolumeBerth = 400.0f;
/// How far around the tunnel's pit a mission that does not go in keeps high.
constexpr float kPitBerth = 400.0f;

Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

/// Picks what to shoot from what is in sight; null when nothing counted is.
using Picker = std::function<GameObject*(const World&, const Vec3& here, const Vec3& forward)>;

/// A picker, and whether it keeps to its choice by itself.
struct Choice {
  Choice(Picker p, bool h = false) : pick(std::move(p)), holds(h) {}
  Picker pick;
  bool holds;
};

Picker ByName(std::vector<std::string> names) {
  return [names = std::move(names)](const World& w, const Vec3& here, const Vec3&) { return Nearest(Named(w, names), here); };
}

Picker Walkers() {
  return [](const World& w, const Vec3& here, const Vec3&) { return Nearest(WalkerShins(w), here); };
}

/// Hit points at which a craft counts as twice the chase of a fresh fighter.
constexpr float kToughHp = 200.0f;
/// The target being worked on costs this much of its price, so the pick does not swing.
constexpr float kKeepFactor = 0.6f;

/// Near and ahead first: a craft the nose already points at is the quickest kill.
/// It keeps its own choice until another costs clearly less.
Picker AnyEnemy() {
  auto current = std::make_shared<platform::Ref<GameObject>>();
  return [current](const World& w, const Vec3& here, const Vec3& forward) {
    GameObject* best = nullptr;
    float bestCost = 0.0f;
    for (GameObject* o : KillableEnemies(w)) {
      const Vec3 d = o->transform()->position() - here;
      const float dist = d.Magnitude();
      const float ahead = dist > 1e-3f ? Vec3::Dot(d / dist, forward) : 1.0f;
      // A heavy craft takes a long chase; a damaged one, smoking, is nearly down.
      const auto* hp = o->GetComponent<sortie::DamageManager>();
      const float toughness = 0.5f + static_cast<float>(hp ? hp->HP : 0) / kToughHp;
      const float cost = dist * (1.6f - 0.6f * ahead) * toughness * (o == current->Get() ? kKeepFactor : 1.0f);
      if (!best || cost < bestCost) {
        best = o;
        bestCost = cost;
      }
    }
    *current = best;
    return best;
  };
}

/// The shield generator, and the bunker that powers its dome while the dome stands.
Picker ShieldGenerator() {
  return [](const World& w, const Vec3& here, const Vec3&) {
    if (GameObject* g = Nearest(Named(w, {"ShieldG(Clone)"}), here)) return g;
    return Nearest(Named(w, {"Bunker"}), here);
  };
}

/// A capital ship's counted parts; its shield generators first while the reactor is shielded.
Picker ShieldedParts(std::vector<std::string> names) {
  return [names = std::move(names)](const World& w, const Vec3& here, const Vec3&) {
    if (GameObject* part = Nearest(Named(w, names), here)) return part;
    return Nearest(Named(w, {"Deflector-Shield(Clone)"}), here);
  };
}

/// Keeps a target until another is clearly nearer, so the pilot does not swing between two.
class Sticky {
 public:
  GameObject* Hold(GameObject* best, const Vec3& here) {
    GameObject* current = current_.Get();
    if (current && best && current != best && Killable(*current)) {
      const float keep = Vec3::Distance(current->transform()->position(), here);
      const float other = Vec3::Distance(best->transform()->position(), here);
      if (other > 0.6f * keep) best = current;
    }
    current_ = best;
    return best;
  }

 private:
  platform::Ref<GameObject> current_;
};

// [SECTION] the missions of zones and surfaces

/// A mission whose counted targets stand on a surface (go down and fight there) or in space
/// (fight there, and climb back out whenever the craft finds itself down on a surface).
class ZoneMission : public Objective {
 public:
  ZoneMission(const Zone* down, Choice pick) : down_(down), pick_(std::move(pick)) {}
  /// Whether every kill counts for the mission.
  bool EveryKill() const { return pick_.holds; }
  /// The space objective: it flies the mission in open space when there is no zone to go down to,
  /// and picks the enemies to fight when every kill counts.
  void FightAsInSpace(std::unique_ptr<Objective> space) { space_ = std::move(space); }

  Goal Next(World& world, const GameObject& player) override {
    const Vec3 here = player.transform()->position();
    const Zone* zone = nullptr;
    GameObject* surface = AnySurface(world, &zone);
    if (!surface) return InSpace(world, player, here);
    return OnSurface(world, player, *surface, *zone, here);
  }

 private:
  Goal InSpace(World& world, const GameObject& player, const Vec3& here) {
    if (space_ && !down_) return space_->Next(world, player);
    if (space_ && groundCleared_) return ClearOfTheZone(world, player, here);
    Goal g;
    if (down_) {
      // Straight for the planet or station; what flies around it up here does not count.
      if (GameObject* volume = NearestTagged(world, down_->entryTag, here)) {
        g.waypoint = volume->transform()->position();
        g.throttle = 1;
        return g;
      }
    }
    Aim(g, Choose(world, player, here), here, std::nullopt);
    return g;
  }

  Goal OnSurface(World& world, const GameObject& player, GameObject& surface, const Zone& zone, const Vec3& here) {
    const Vec3 forward = player.transform()->forward();
    if (arrivedOn_.Get() != &surface) {
      arrivedOn_ = &surface;
      arrival_ = here;
    }
    Goal g;
    const std::optional<float> ground = GroundBelow(surface, here);
    if (ground) g.floor = *ground + kClearance;
    // The tunnel's pit is a way in with no way back: pass over it high.
    if (std::optional<Box> pit = TaggedBox(surface, "VMII_Tunnel")) {
      const Vec3 c = pit->Centre();
      if (Vec3::Distance(Flat(c), Flat(here)) < kPitBerth) g.floor = std::max(g.floor.value_or(pit->max.y), pit->max.y + kClearance);
    }
    const std::optional<Box> area = TaggedBox(surface, zone.exitTag);
    GameObject* target = Choose(world, player, here);
    Watch(world);
    // Every kill counts and all that stands on the ground is down: the craft that are left are
    // fought in open space, where they cannot climb out of reach over the zone's top.
    if (down_ && space_ && EveryKill() && !GroundTargetsLeft(world, surface)) groundCleared_ = true;
    if ((groundCleared_ || (!down_ && !target)) && area) {
      // Nothing counted down here: back up through the top of the zone.
      g.waypoint = Vec3{here.x, area->max.y + 400.0f, here.z} + Flat(forward) * 200.0f;
      g.throttle = 1;
      return g;
    }
    if (area && Straying(*area, here)) {
      // Leaving the volume would throw the craft back into space: turn in first.
      const Vec3 c = area->Centre();
      g.waypoint = Vec3{c.x, ground.value_or(here.y - kPatrolHeight) + kPatrolHeight, c.z};
      return g;
    }
    if (target) {
      Aim(g, target, here, ground);
      return g;
    }
    // Wait where new enemy craft have been showing up, or where the zone put the craft down: the
    // next ones come in from there, and those that appear far from the craft turn back at once.
    const float floor = ground.value_or(here.y - kPatrolHeight);
    Vec3 centre = seenAny_ ? seen_ : arrival_;
    centre.y = std::max(centre.y, floor + kPatrolHeight);
    if (area) {
      const Box inner = area->Inset({kEdgeMargin + kPatrolRadius, kTopMargin + 100.0f, kEdgeMargin + kPatrolRadius});
      centre = {std::clamp(centre.x, inner.min.x, inner.max.x), std::min(centre.y, inner.max.y),
                std::clamp(centre.z, inner.min.z, inner.max.z)};
    }
    g.waypoint = Patrol(centre, here);
    return g;
  }

  /// Whether anything that can be shot down still stands on the surface (a tower, a walker).
  static bool GroundTargetsLeft(const World& world, const GameObject& surface) {
    for (GameObject* o : KillableEnemies(world)) {
      bool craft = false, onSurface = false;
      for (const platform::Transform* t = o->transform(); t; t = t->parent()) {
        craft = craft || t->gameObject()->GetComponent<sortie::FlightSystem>() != nullptr;
        onSurface = onSurface || t->gameObject() == &surface;
      }
      if (onSurface && !craft) return true;
    }
    return false;
  }

  /// The fight in open space, turning away from the zone's volume before the craft falls in.
  Goal ClearOfTheZone(World& world, const GameObject& player, const Vec3& here) {
    Goal g = space_->Next(world, player);
    GameObject* volume = NearestTagged(world, down_->entryTag, here);
    const auto* sphere = volume ? volume->GetComponent<platform::SphereCollider>() : nullptr;
    if (!sphere) return g;
    const Vec3 centre = volume->transform()->TransformPoint(sphere->center);
    const Vec3 out = here - centre;
    const float radius = sphere->radius * volume->transform()->lossyScale().x;
    if (out.Magnitude() > radius + kVolumeBerth) return g;
    g.target = nullptr;
    g.waypoint = centre + out.Normalized() * (radius + kVolumeBerth * 2.0f);
    g.throttle = 1;
    return g;
  }

  /// Where enemy craft come into the battle: each new one draws the mark toward the spot it first
  /// shows up at. Where they fly afterwards does not count; they follow the craft about.
  void Watch(const World& world) {
    std::erase_if(known_, [](const platform::Ref<GameObject>& r) { return !r; });
    for (GameObject* e : world.FindGameObjectsWithTag("Enemy")) {
      if (!e->GetComponent<sortie::FlightSystem>()) continue;
      if (std::any_of(known_.begin(), known_.end(), [e](const platform::Ref<GameObject>& r) { return r.Get() == e; }))
        continue;
      known_.emplace_back(e);
      const Vec3 p = e->transform()->position();
      seen_ = seenAny_ ? Vec3::Lerp(seen_, p, kArrivalBlend) : p;
      seenAny_ = true;
    }
  }

  GameObject* Choose(World& world, const GameObject& player, const Vec3& here) {
    if (space_ && pick_.holds) {
      // Every kill counts: the enemies are fought as in open space, bar what bolts cannot bring
      // down (a walker's hull).
      GameObject* t = space_->Next(world, player).target.Get();
      if (t && Killable(*t)) return t;
    }
    GameObject* best = pick_.pick(world, here, player.transform()->forward());
    return pick_.holds ? best : sticky_.Hold(best, here);
  }

  static bool Straying(const Box& area, const Vec3& here) {
    return here.x < area.min.x + kEdgeMargin || here.x > area.max.x - kEdgeMargin || here.z < area.min.z + kEdgeMargin ||
           here.z > area.max.z - kEdgeMargin || here.y > area.max.y - kTopMargin;
  }

  /// The target, and while it is out of range the point to fly to: straight at it in space, a
  /// low run-in short of it on the ground.
  static void Aim(Goal& g, GameObject* target, const Vec3& here, std::optional<float> ground) {
    if (!target) return;
    g.target = target;
    // The magazine is short: it is spent on the target, not on what crosses the nose.
    g.opportunistic = false;
    const Vec3 at = target->transform()->position();
    if (Vec3::Distance(at, here) <= kFireRange) return;
    if (!ground) {
      g.waypoint = at;
      return;
    }
    Vec3 back = Flat(here - at);
    back = back.SqrMagnitude() > 1.0f ? back.Normalized() : Vec3{0, 0, -1};
    g.waypoint = at + back * kRunIn;
    g.waypoint->y = std::max(*ground + kAttackHeight, at.y + kOverTarget);
  }

  Vec3 Patrol(const Vec3& centre, const Vec3& here) {
    auto point = [&](int i) {
      const float a = 6.2831853f * static_cast<float>(i) / kPatrolPoints;
      return Vec3{centre.x + kPatrolRadius * std::cos(a), centre.y, centre.z + kPatrolRadius * std::sin(a)};
    };
    if (Vec3::Distance(Flat(point(patrol_)), Flat(here)) < 250.0f) patrol_ = (patrol_ + 1) % kPatrolPoints;
    return point(patrol_);
  }

  const Zone* down_;
  Choice pick_;
  std::unique_ptr<Objective> space_;
  Sticky sticky_;
  int patrol_ = 0;
  bool groundCleared_ = false;  ///< every kill counts and nothing is left standing on the ground
  std::vector<platform::Ref<GameObject>> known_;  ///< enemy craft already counted into the mark
  Vec3 seen_{};
  bool seenAny_ = false;
  Vec3 arrival_{};
  platform::Ref<GameObject> arrivedOn_;
};

// [SECTION] the second station's tunnel

/// Down to the second station, into its tunnel, the reactor shot on the way in, then out through
/// the exit before the collapse.
class TunnelRun : public Objective {
 public:
  static constexpr float kPassUnder = 150.0f;  ///< closer than this the reactor is passed, not shot
  static constexpr float kAhead = 250.0f;      ///< the centre-line point flown to in the shaft
  static constexpr float kMouthClearance = 15.0f;

  Goal Next(World& world, const GameObject& player) override {
    const Vec3 here = player.transform()->position();
    if (GameObject* shaft = world.Find("VMII_Shaft(Clone)")) return InShaft(*shaft, here);
    Goal g;
    if (GameObject* surface = ActiveSurface(world, kSecondStation)) {
      GameObject* mouth = NearestTagged(world, "VMII_Tunnel", here);
      const std::optional<float> ground = GroundBelow(*surface, here);
      if (!mouth) return g;
      const Vec3 at = mouth->transform()->position();
      const float deck = ground.value_or(at.y);
      Vec3 back = Flat(here - at);
      const float off = back.Magnitude();
      back = off > 1.0f ? back / off : Vec3{0, 0, 1};
      const bool lined = off < kRunIn + 150.0f && Vec3::Dot(Flat(player.transform()->forward()), -back) > 0.8f;
      g.floor = deck + (off < kRunIn + 150.0f ? kMouthClearance : kClearance);
      // Level with the pit some way off, then in.
      g.waypoint = lined ? at : at + back * kRunIn + Vec3{0, kAttackHeight * 0.5f, 0};
      if (!lined) g.waypoint->y = std::max(g.waypoint->y, deck + kAttackHeight * 0.5f);
      g.opportunistic = false;
      return g;
    }
    if (GameObject* volume = NearestTagged(world, kSecondStation.entryTag, here)) {
      g.waypoint = volume->transform()->position();
      g.throttle = 1;
    }
    return g;
  }

 private:
  Goal InShaft(GameObject& shaft, const Vec3& here) {
    Goal g;
    g.opportunistic = false;
    const platform::Transform* t = shaft.transform();
    const Vec3 local = t->InverseTransformPoint(here);
    if (const std::optional<float> ground = GroundBelow(shaft, here)) g.floor = *ground + kClearance * 0.5f;
    g.waypoint = t->TransformPoint({0, 0, local.z + kAhead});
    platform::Transform* reactor = t->Find("Reactor");
    if (reactor && Killable(*reactor->gameObject())) {
      g.throttle = -1;
      const Vec3 r = t->InverseTransformPoint(reactor->position());
      if (r.z - local.z > kPassUnder) g.target = reactor->gameObject();
      else g.waypoint = t->TransformPoint({0, -25, local.z + kAhead});
      return g;
    }
    g.throttle = 1;
    return g;
  }
};

// [SECTION] the trench

/// Low along the middle of the trench, the exhaust hole shot at the end.
class TrenchRun : public Objective {
 public:
  static constexpr float kAhead = 350.0f;
  static constexpr float kBelowMiddle = 15.0f;
  static constexpr float kFloorClearance = 15.0f;
  static constexpr float kSlowFromHole = 1500.0f;
  static constexpr float kEndSpeed = 140.0f;
  static constexpr float kHoleRange = 650.0f;
  static constexpr float kHoleClose = 200.0f;

  Goal Next(World& world, const GameObject& player) override {
    Goal g;
    GameObject* trench = world.Find("TrenchObj(Clone)");
    if (!trench) return g;
    const Vec3 here = player.transform()->position();
    Clock(world.time.time, here);
    const std::optional<Box> area = TaggedBox(*trench, "TrenchArea");
    if (!area) return g;
    const std::optional<float> ground = GroundBelow(*trench, here);
    // Low enough to dip the nose at the hole, which sits just above the channel's floor.
    g.floor = ground.value_or(area->min.y) + kFloorClearance;
    // Mid-way between the channel's floor and the top of its volume, clear of both.
    const Vec3 mid = area->Centre();
    g.waypoint = Vec3{mid.x, mid.y - kBelowMiddle, std::min(here.z + kAhead, area->max.z)};
    if (GameObject* hole = Nearest(Named(world, {"Hole(Clone)"}), here)) {
      const float ahead = hole->transform()->position().z - here.z;
      if (ahead < kHoleRange && ahead > kHoleClose) g.target = hole;
      // Slowed down for the end, so the hole is in the sights long before the wall behind it.
      if (ahead < kSlowFromHole && speed_ > kEndSpeed) g.throttle = -1;
    }
    return g;
  }

 private:
  /// The craft's speed over the ground, as a player reads it from the scenery going by.
  void Clock(float now, const Vec3& here) {
    if (seen_ && now - lastTime_ > 1e-4f) speed_ = Vec3::Distance(here, last_) / (now - lastTime_);
    last_ = here;
    lastTime_ = now;
    seen_ = true;
  }

  Vec3 last_{};
  float lastTime_ = 0.0f;
  float speed_ = 0.0f;
  bool seen_ = false;
};

// [SECTION] which missions

enum class Plan { Down, Space, Tunnel, Trench };

struct StageRow {
  bool republic;
  int mission;
  Plan plan;
  const Zone* zone;  ///< the zone to go down to (Down only)
};

constexpr StageRow kRows[] = {
    {false, 11, Plan::Space, nullptr},       {false, 14, Plan::Space, nullptr},
    {false, 17, Plan::Space, nullptr},       {false, 18, Plan::Space, nullptr},
    {false, 22, Plan::Space, nullptr},       {false, 23, Plan::Space, nullptr},
    {false, 26, Plan::Down, &kStation},      {false, 27, Plan::Down, &kStation},
    {false, 29, Plan::Trench, nullptr},      {false, 30, Plan::Space, nullptr},
    {false, 40, Plan::Down, &kIcePlanet},    {false, 43, Plan::Down, &kIcePlanet},
    {false, 45, Plan::Down, &kIcePlanet},    {false, 46, Plan::Down, &kCloudPlanet},
    {false, 47, Plan::Down, &kCloudPlanet},  {false, 48, Plan::Down, &kCloudPlanet},
    {false, 52, Plan::Down, &kForestMoon},   {false, 55, Plan::Down, &kForestMoon},
    {false, 56, Plan::Down, &kSecondStation}, {false, 57, Plan::Down, &kSecondStation},
    {false, 58, Plan::Tunnel, nullptr},      {true, 4, Plan::Space, nullptr},
    {true, 10, Plan::Down, &kOssalyPlanet},  {true, 11, Plan::Down, &kOssalyPlanet},
    {true, 12, Plan::Down, &kOssalyPlanet},  {true, 17, Plan::Down, &kOssalyPlanet},
    {true, 22, Plan::Space, nullptr},
};

/// What counts under the mission's target kind, as the director books it.
Choice PickerFor(int kind) {
  switch (kind) {
    case K::TARGET_RAV: return ShieldedParts({"Solar reactor(Clone)", "Bridge(Clone)", "Bridge"});
    case K::TARGET_SHUTTLE: return ByName({"Shuttle(Clone)"});
    case K::TARGET_PYREL: return ByName({"Pyrelance(Clone)"});
    case K::TARGET_SHIELDG: return ShieldGenerator();
    case K::TARGET_TOWER: return ByName({"Laser_Tower(Clone)"});
    case K::TARGET_WALKER: return Walkers();
    case K::TARGET_LANDING: return ByName({"Craft(Clone)", "Landing Craft(Clone)"});
    case K::TARGET_TANK: return ByName({"Battle Tank(Clone)"});
    case K::TARGET_UNION: return ByName({"Kadrex_Union(Clone)", "Kadrex_Union"});
    default: return {AnyEnemy(), true};
  }
}

}  // namespace

std::unique_ptr<Objective> StageObjectiveFor(World& world) {
  using R = sortie::MenuStartRecord;
  const bool republic = R::IsRepublic();
  const int mission = R::CurrentMission();
  const auto row = std::find_if(std::begin(kRows), std::end(kRows),
                                [&](const StageRow& r) { return r.republic == republic && r.mission == mission; });
  if (row == std::end(kRows)) return nullptr;
  switch (row->plan) {
    case Plan::Tunnel: return std::make_unique<TunnelRun>();
    case Plan::Trench: return std::make_unique<TrenchRun>();
    case Plan::Down:
    case Plan::Space: {
      const bool down = row->plan == Plan::Down;
      auto m = std::make_unique<ZoneMission>(down ? row->zone : nullptr, PickerFor(K::target_type));
      if (!down || m->EveryKill()) m->FightAsInSpace(SpaceObjectiveFor(world));
      return m;
    }
  }
  return nullptr;
}

}  // namespace content::bot
