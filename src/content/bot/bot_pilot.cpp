#include "content/bot/bot_pilot.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include "missions/mission_state.h"

#include "combat/damage_manager.h"
#include "combat/weapon_controller.h"
#include "combat/weapon_launcher.h"
#include "missions/game_manager.h"
#include "missions/menu_start_record.h"
#include "piloting/flight_system.h"
#include "platform/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace content::bot {

using platform::GameObject;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;
using R = sortie::MenuStartRecord;

namespace {

constexpr float kAvoidRange = 45.0f;
/// Slower than this, a target counts as fixed (a turret, a ship's part) and is attacked in runs.
constexpr float kFixedSpeed = 8.0f;
/// The device is held flat while the controls calibrate the tilt at the start of the mission.
constexpr float kCalibrationTime = 0.25f;
/// How far the battle centre moves toward each newly seen enemy craft.
constexpr float kCentreFollow = 0.2f;
/// With nothing to shoot, farther than this from the battle centre the craft turns back to it.
constexpr float kLoiterRange = 400.0f;
/// A craft nearer than this and further than this many degrees off the nose is turned onto slowly.
constexpr float kTurnFightRange = 350.0f;
constexpr float kTurnFightAngle = 15.0f;
/// Below this share of its hit points the craft no longer slows for a turning fight.
constexpr float kHurtShare = 0.5f;
/// A bolt that grazes a hull by this much still hits it (the bolt's own size).
constexpr float kBoltRadius = 1.4f;
/// Off the nose by this much at the target's range still counts as on it, whatever its size.
constexpr float kMinHitRadius = 4.0f;
/// Braking for a hull stops at this speed: the brake takes the cruise off, not the way.
constexpr float kBrakeFloor = 70.0f;
/// A hull nearer than this is edged away from even while the way out ahead is clear.
constexpr float kHullMargin = 25.0f;

float Sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

/// The middle of what can be hit: a tower's box stands on its foot, a craft's sits round it.
Vec3 HitCentre(const GameObject& o) {
  const platform::Transform* t = o.transform();
  if (const auto* box = o.GetComponent<platform::BoxCollider>()) return t->TransformPoint(box->center);
  if (const auto* ball = o.GetComponent<platform::SphereCollider>()) return t->TransformPoint(ball->center);
  return t->position();
}

/// How far off its middle a bolt still hits the object, seen from anywhere: the middle one of a
/// box's half sizes (a long, flat craft is hit across its width), a ball's radius.
float HitRadius(const GameObject& o) {
  const Vec3 s = o.transform()->lossyScale();
  if (const auto* box = o.GetComponent<platform::BoxCollider>()) {
    float h[3] = {std::fabs(box->size.x * s.x), std::fabs(box->size.y * s.y), std::fabs(box->size.z * s.z)};
    std::sort(std::begin(h), std::end(h));
    return std::max(kMinHitRadius, h[1] * 0.5f + kBoltRadius);
  }
  if (const auto* ball = o.GetComponent<platform::SphereCollider>())
    return std::max(kMinHitRadius, ball->radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) + kBoltRadius);
  return kMinHitRadius;
}

/// Degrees to turn right (yaw) and down (pitch) to point at a local direction.
Vec2 Errors(Vec3 local) {
  const float flat = std::sqrt(local.x * local.x + local.z * local.z);
  return {std::atan2(local.x, local.z) * platform::kRad2Deg, std::atan2(-local.y, flat) * platform::kRad2Deg};
}

}  // namespace

BotPilot::BotPilot(platform::World& world) : BotPilot(world, Settings{}) {}

BotPilot::BotPilot(platform::World& world, Settings settings) : world_(world), settings_(settings) {}

Vec2 BotPilot::DesktopAxesFor(Vec2 stick) {
  // The controls negate x when its reversal setting is 1 and y when its setting is 0.
  return {R::isXReverse == 1 ? -stick.x : stick.x, R::isYReverse == 0 ? -stick.y : stick.y};
}

Vec3 BotPilot::TiltFor(Vec2 stick) {
  const float sens = R::control_sen >= 1 && R::control_sen <= 9 ? static_cast<float>(R::control_sen) : 5.0f;
  // Under tilt the controls negate an axis whose reversal setting is 1.
  const float x = (R::isXReverse == 1 ? -stick.x : stick.x) / sens;
  const float y = (R::isYReverse == 1 ? -stick.y : stick.y) / sens;
  return {x, y, -std::sqrt(std::max(0.0f, 1.0f - x * x - y * y))};
}

GameObject* BotPilot::Player() const { return world_.FindWithTag("User"); }

void BotPilot::Observe(float now, GameObject* extra) {
  std::erase_if(tracks_, [](const Track& t) { return !t.object || t.object->destroyRequested(); });
  auto see = [&](GameObject* o) {
    const Vec3 p = HitCentre(*o);
    Track* t = Find(o);
    if (!t) {
      tracks_.push_back({o, p, {}, now, HitRadius(*o)});
      // Where new enemy craft show up is where the fight is fed from: the battle drifts there.
      if (o->tag() == "Enemy" && IsCraft(o)) battleCentre_ = Vec3::Lerp(battleCentre_, p, kCentreFollow);
      return;
    }
    const float dt = now - t->seen;
    if (dt > 1e-4f) {
      // Smoothed, so one jumpy frame does not throw the lead off.
      t->velocity = Vec3::Lerp(t->velocity, (p - t->position) / dt, 0.5f);
      t->position = p;
      t->seen = now;
    }
  };
  for (GameObject* o : world_.FindGameObjectsWithTag("Enemy")) see(o);
  if (extra && extra->tag() != "Enemy" && !extra->destroyRequested()) see(extra);
}

BotPilot::Track* BotPilot::Find(const GameObject* o) {
  auto it = std::find_if(tracks_.begin(), tracks_.end(), [o](const Track& t) { return t.object.Get() == o; });
  return it == tracks_.end() ? nullptr : &*it;
}

BotPilot::Track* BotPilot::Choose(const Vec3& here, const Vec3& forward) {
  // Near and ahead is best; a target stays until something clearly better shows up.
  auto cost = [&](const Track& t) {
    const Vec3 d = t.position - here;
    const float dist = d.Magnitude();
    const float ahead = dist > 1e-3f ? Vec3::Dot(d / dist, forward) : 1.0f;
    return dist * (1.6f - 0.6f * ahead);
  };
  Track* best = nullptr;
  Track* current = nullptr;
  for (Track& t : tracks_) {
    if (!t.object || t.object->tag() != "Enemy") continue;
    if (t.object == target_.Get()) current = &t;
    if (!best || cost(t) < cost(*best)) best = &t;
  }
  if (current && best && cost(*best) > 0.6f * cost(*current)) best = current;
  target_ = best ? best->object : nullptr;
  return best;
}

Goal BotPilot::NextGoal(GameObject& player, const Vec3& here, const Vec3& forward) {
  if (!objective_) {
    // The objective reads the mission's kind, which the director sets up as it starts.
    auto* director = world_.FindObjectOfType<sortie::GameManager>();
    if (director && director->started()) objective_ = ObjectiveFor(world_);
  }
  if (objective_) return objective_->Next(world_, player);
  Goal g;
  Observe(world_.time.time, nullptr);
  if (Track* t = Choose(here, forward)) g.target = t->object;
  return g;
}

Vec3 BotPilot::Lead(const Track& t, const Vec3& here) const {
  // Lead by the bolt's flight time, twice over so the lead itself is aimed at.
  float lead = Vec3::Distance(t.position, here) / settings_.boltSpeed;
  const Vec3 p = t.position + t.velocity * lead;
  lead = Vec3::Distance(p, here) / settings_.boltSpeed;
  return t.position + t.velocity * lead;
}

bool BotPilot::IsCraft(const GameObject* o) {
  for (const platform::Transform* t = o->transform(); t; t = t->parent())
    if (t->gameObject()->GetComponent<sortie::FlightSystem>()) return true;
  return false;
}

bool BotPilot::IsPartOf(const GameObject* o, const GameObject* whole) {
  for (const platform::Transform* t = o->transform(); t; t = t->parent())
    if (t->gameObject() == whole) return true;
  return false;
}

void BotPilot::SeeHull(const GameObject& player, const GameObject* target, const Vec3& here, const Vec3& forward,
                       const Vec3& aim, float speed, float pullOut, float now) {
  // A hull, a rock or a shield ahead along the flight path, or close beside it: turn along it and
  // away before it is reached. Craft are left to the proximity check, the target to the pull-out.
  const Vec3 path = ownVelocity_.SqrMagnitude() > 1.0f ? ownVelocity_.Normalized() : forward;
  const float look = std::max(settings_.hullLookMin, speed * settings_.hullLookTime);
  const platform::Transform* t = player.transform();
  struct Ray {
    Vec3 dir;
    float length;
  };
  // Rays fanned a little round the path see the hull an edge-grazing or diving path would meet.
  // And the way the nose is being turned: a craft turning onto a target under a ceiling meets it
  // before the path does.
  const Vec3 toAim = aim - here;
  const float aimLength = std::min(look * 0.6f, toAim.Magnitude());
  const Ray rays[] = {{path, look},
                      {aimLength > 1.0f ? toAim / toAim.Magnitude() : path, aimLength > 1.0f ? aimLength : look},
                      {(path - t->up() * 0.5f).Normalized(), look * 0.6f},
                      {(path + t->up() * 0.5f).Normalized(), look * 0.6f},
                      {(path - t->right() * 0.5f).Normalized(), look * 0.6f},
                      {(path + t->right() * 0.5f).Normalized(), look * 0.6f}};
  // In a zone's narrow ways (the trench, the tunnel) only the path itself is watched.
  const size_t count = sortie::GameManagerState::inTheVoidmoon ? 1 : std::size(rays);
  bool seen = false;
  bool onTarget = false;
  bool nearestOnPath = false;
  platform::RaycastHit nearest;
  float nearestShare = 2.0f;
  for (size_t i = 0; i < count; ++i) {
    const Ray& r = rays[i];
    platform::RaycastHit hit;
    if (!world_.physics().Raycast(here + r.dir * 3.0f, r.dir, r.length, &hit) || !hit.collider) continue;
    const GameObject* o = hit.collider->gameObject();
    if (IsPartOf(o, &player) || IsCraft(o)) continue;
    const bool isTarget = target && IsPartOf(o, target);
    if (isTarget && hit.distance > pullOut) continue;
    const float share = hit.distance / r.length;
    if (share < nearestShare) {
      nearestShare = share;
      nearest = hit;
      onTarget = isTarget;
      nearestOnPath = i == 0;
      seen = true;
    }
  }
  if (!seen) {
    // The hull is out of the rays: the turn away already chosen runs out along the same way.
    if (now < breakOffUntil_ && now < hullUntil_) breakOffStick_ = StickToward(player, escape_);
    return;
  }
  // Close ahead and at full speed the turn is too wide: braking halves it. Slow already, it
  // would only hang in front of the hull.
  if (!sortie::GameManagerState::inTheVoidmoon && nearestOnPath && ownVelocity_.Magnitude() > kBrakeFloor &&
      nearest.distance < speed * settings_.hullBrakeTime)
    brakeUntil_ = now + 0.2f;
  // A way out once chosen is kept while it stays clear as far as the path is watched: picked
  // afresh each frame, it flips from a climb to a dive as the nose swings and the craft flies on
  // into the hull between the two; kept while only partly clear, it runs along a wall into it.
  const float probe = look;
  const Vec3 n = nearest.normal.SqrMagnitude() > 1e-4f ? nearest.normal.Normalized() : -path;
  if (now > hullUntil_ + 0.3f || Clearance(player, here, escape_, probe) < probe) {
    // A new way out near the last one: swinging from a climb to a dive crosses the hull's face.
    const Vec3 last = now > hullUntil_ + 0.3f ? Vec3{} : escape_;
    Vec3 slide = path - n * Vec3::Dot(path, n);
    // Along a wall the way out never goes further down: a dive that meets a tower ends on the deck.
    slide.y = std::max(slide.y, 0.0f);
    if (slide.SqrMagnitude() < 0.05f) slide = t->up();
    escape_ = (slide.Normalized() + n * 1.2f).Normalized();
    // Other ways round, looked along in turn: the one the wall's slope suggests may be blocked
    // by the next part of the hull. Clear first, then the least turn, near the last way out, up
    // rather than down.
    auto score = [&](const Vec3& dir) {
      return 3.0f * Clearance(player, here, dir, probe) / probe + Vec3::Dot(dir, path) + Vec3::Dot(dir, last) +
             0.5f * std::min(dir.y, 0.0f);
    };
    float best = score(escape_) + 0.2f;
    for (float angle : {40.0f, 75.0f}) {
      const float c = std::cos(angle * platform::kDeg2Rad), sn = std::sin(angle * platform::kDeg2Rad);
      for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * 45.0f * platform::kDeg2Rad;
        const Vec3 dir = (path * c + (t->right() * std::cos(a) + t->up() * std::sin(a)) * sn).Normalized();
        const float sc = score(dir);
        if (sc > best) {
          best = sc;
          escape_ = dir;
        }
      }
    }
  }
  hullUntil_ = now + settings_.hullTurnTime;
  // A way out that is clear down its middle can still take a wing along the hull beside it: close
  // by, the craft also edges away from the hull.
  Vec3 steer = escape_;
  if (nearest.distance < kHullMargin) steer = (escape_ + n * (1.5f * (1.0f - nearest.distance / kHullMargin))).Normalized();
  breakOffStick_ = StickToward(player, steer);
  breakOffUntil_ = std::max(breakOffUntil_, now + settings_.hullTurnTime);
  if (onTarget) {
    extendFrom_ = const_cast<GameObject*>(target);
    extendUntil_ = now + settings_.runTime;
  }
}

float BotPilot::Clearance(const GameObject& player, const Vec3& here, const Vec3& dir, float length) {
  platform::RaycastHit hit;
  if (!world_.physics().Raycast(here + dir * 3.0f, dir, length, &hit) || !hit.collider) return length;
  const GameObject* o = hit.collider->gameObject();
  if (IsPartOf(o, &player) || IsCraft(o)) return length;
  return hit.distance;
}

Vec2 BotPilot::StickToward(const GameObject& player, const Vec3& dir) const {
  // Steered by where the way out lies off the nose, not by its angles: far off the nose a yaw
  // angle wraps round and swings the craft from side to side instead of pulling it up. Well off
  // the nose the stick goes over all the way.
  const Vec3 local = (player.transform()->rotation().Inverse() * dir).Normalized();
  Vec2 s{local.x * 2.0f, -local.y * 2.0f};
  if (local.z < 0.5f && s.x * s.x + s.y * s.y > 1e-6f) s = s / std::max(std::fabs(s.x), std::fabs(s.y));
  return {platform::Clamp(s.x, -1.0f, 1.0f), platform::Clamp(s.y, -1.0f, 1.0f)};
}

void BotPilot::ChooseWeapon(GameObject& player, const Goal& goal, const GameObject* goalTarget, Decision& d,
                            float now) {
  // The head-up display shows the weapon in hand, the missiles left and the lock-on marker: with
  // a lock on the target (or on any enemy, when the goal allows) and missiles in the rack, one
  // goes off, then the guns come back.
  auto* weapons = player.GetComponent<sortie::WeaponController>();
  if (!weapons || sortie::GameManagerState::weapon_lock) return;
  int missiles = -1;
  for (size_t i = 0; i < weapons->WeaponLists.size(); ++i)
    if (sortie::WeaponLauncher* l = weapons->WeaponLists[i].Get(); l && l->Seeker) missiles = static_cast<int>(i);
  if (missiles < 0) return;
  sortie::WeaponLauncher* rack = weapons->WeaponLists[static_cast<size_t>(missiles)].Get();
  GameObject* locked = rack->target.Get();
  const bool wanted = locked && (locked == goalTarget || (goal.opportunistic && locked->tag() == "Enemy"));
  const float interval = locked && IsCraft(locked) ? settings_.salvoInterval : settings_.missileInterval;
  const bool ready = !rack->Reloading && rack->Ammo > 0 && wanted && !d.breakingOff &&
                     !(locked == lastMissileTarget_.Get() && now < lastMissileTime_ + interval);
  const bool inHand = weapons->CurrentWeapon == missiles;
  if (ready != inHand) {
    // One press per switch: the button goes down only on a frame after it was up.
    d.switchWeapon = !switchHeld_;
    d.fire = false;
    return;
  }
  if (inHand) {
    d.fire = true;
    lastMissileTarget_ = locked;
    lastMissileTime_ = now;
  }
}

void BotPilot::Drive() {
  GameObject* player = Player();
  if (!player) {
    Write({});
    return;
  }
  const float now = world_.time.time;
  const platform::Transform* t = player->transform();
  const Vec3 here = t->position();
  const Vec3 forward = t->forward();
  const Quat toLocal = t->rotation().Inverse();
  if (!centreKnown_) {
    battleCentre_ = here;
    centreKnown_ = true;
  }
  if (haveHere_ && now - lastTime_ > 1e-4f)
    ownVelocity_ = Vec3::Lerp(ownVelocity_, (here - lastHere_) / (now - lastTime_), 0.5f);

  const Goal goal = NextGoal(*player, here, forward);
  GameObject* goalTarget = goal.target.Get();
  if (goalTarget && goalTarget->destroyRequested()) goalTarget = nullptr;
  Observe(now, goalTarget);

  Decision d;
  Vec3 aim = here + forward * 100.0f;
  float distance = 0.0f;
  Track* target = goalTarget ? Find(goalTarget) : nullptr;
  if (target) {
    distance = Vec3::Distance(target->position, here);
    aim = Lead(*target, here);
    d.hasTarget = true;
  }
  // A waypoint is flown to while there is no target, or while the target is still out of reach.
  if (goal.waypoint && (!target || distance > settings_.fireRange) &&
      Vec3::Distance(*goal.waypoint, here) > settings_.waypointReach) {
    aim = *goal.waypoint;
    d.hasTarget = false;
    d.toWaypoint = true;
  }
  // Far from the battle, a craft that runs is let go; a fixed target was chosen to be flown to.
  const bool chasing = target && (distance <= 400.0f || !IsCraft(goalTarget));
  const float fromCentre = Vec3::Distance(here, battleCentre_);
  if (!goal.waypoint && ((fromCentre > settings_.leash && !chasing) || (!target && fromCentre > kLoiterRange))) {
    aim = battleCentre_;
    d.hasTarget = false;
  }

  const Vec2 err = Errors(toLocal * (aim - here));
  // Feed the sight line's own turn forward, so a crossing target is tracked without lagging.
  Vec2 feed{};
  const Vec3 los = (aim - here).Normalized();
  const float dt = now - lastTime_;
  if (haveLos_ && dt > 1e-4f && d.hasTarget) {
    const Vec3 turn = toLocal * (Vec3::Cross(lastLos_, los) / dt);
    // A full stick turns RotationSpeed x 0.03 degrees per physics step.
    const float fullRate = sortie::FlightSystem::RotationSpeedForSensitivity(R::control_sen) * 0.03f /
                           std::max(world_.time.fixedDeltaTime, 1e-3f);
    feed = Vec2{turn.y, turn.x} * (platform::kRad2Deg / fullRate);
  }
  lastLos_ = los;
  lastTime_ = now;
  lastHere_ = here;
  haveHere_ = true;
  haveLos_ = true;
  d.stick = {platform::Clamp(err.x / settings_.fullDeflection + feed.x, -1.0f, 1.0f),
             platform::Clamp(err.y / settings_.fullDeflection + feed.y, -1.0f, 1.0f)};

  // Anything about to fill the windscreen, or the target itself at point-blank range: pull away.
  auto avoid = [&](const Vec3& other, float seconds) {
    const Vec3 local = toLocal * (other - here);
    if (local.z <= 0.0f) return;
    // The way out is kept once chosen: picked again each frame it flips as the nose swings past.
    if (breakOffUntil_ < now) breakOffStick_ = {-Sign(local.x), local.y > 0.0f ? 1.0f : -1.0f};
    breakOffUntil_ = std::max(breakOffUntil_, now + seconds);
  };
  for (const char* tag : {"Enemy", "Player"})
    for (GameObject* o : world_.FindGameObjectsWithTag(tag))
      if (Vec3::Distance(o->transform()->position(), here) < kAvoidRange)
        avoid(o->transform()->position(), settings_.breakOffTime);
  // A slow target mounted on something bigger (a turret, a ship's part) is attacked in runs.
  const bool fixedTarget = target && target->velocity.Magnitude() < kFixedSpeed && goalTarget->transform()->parent();
  const float speed = std::max(ownVelocity_.Magnitude(), 40.0f);
  // A part on a hull is passed over, not rammed: the pull-out starts a turn radius or two early.
  // A dive needs more room to pull out of than a level pass.
  const float dive = 1.0f + std::max(0.0f, -forward.y);
  const float pullOut =
      fixedTarget ? std::max(settings_.breakOffRange, speed * settings_.pullOutTime * dive) : settings_.breakOffRange;
  if (d.hasTarget && distance < pullOut && breakOffUntil_ < now) {
    avoid(aim, fixedTarget ? settings_.breakOffTime : settings_.passTime);
    if (fixedTarget) {
      extendFrom_ = target->object;
      extendUntil_ = now + settings_.runTime;
    }
  }
  SeeHull(*player, goalTarget, here, forward, aim, speed, pullOut, now);
  if (now < breakOffUntil_) {
    d.stick = breakOffStick_;
    d.breakingOff = true;
  } else if (GameObject* from = extendFrom_.Get(); from && from == goalTarget) {
    // After a pass over a fixed target, fly out far enough for the next run to be a long one.
    const Vec3 away = here - from->transform()->position();
    if (away.Magnitude() < settings_.runLength && now < extendUntil_) {
      const Vec2 e = Errors(toLocal * (away.Normalized() + forward));
      d.stick = {platform::Clamp(e.x / settings_.fullDeflection, -1.0f, 1.0f),
                 platform::Clamp(e.y / settings_.fullDeflection, -1.0f, 1.0f)};
      d.breakingOff = true;
    } else {
      extendFrom_ = nullptr;
    }
  }

  // The floor wins over everything: sinking toward it, the nose comes up toward level flight.
  if (goal.floor) {
    const float sink = std::min(0.0f, ownVelocity_.y) * settings_.floorLookAhead;
    if (here.y + sink < *goal.floor || (here.y < *goal.floor + 20.0f && forward.y < 0.0f)) {
      const Vec3 flat{forward.x, 0.0f, forward.z};
      const Vec3 climb = (flat.SqrMagnitude() > 1e-4f ? flat.Normalized() : Vec3{0, 0, 1}) + Vec3{0, 0.6f, 0};
      const Vec2 up = Errors(toLocal * climb);
      d.stick = {platform::Clamp(up.x / settings_.fullDeflection, -1.0f, 1.0f) * 0.3f,
                 platform::Clamp(up.y / settings_.fullDeflection, -1.0f, 1.0f)};
      d.pullingUp = true;
    }
  }

  const float offNose = std::sqrt(err.x * err.x + err.y * err.y);
  const float cone = std::max(settings_.fireCone,
                              std::atan2((target ? target->radius : kMinHitRadius), std::max(distance, 1.0f)) * platform::kRad2Deg);
  d.fire = d.hasTarget && !d.breakingOff && distance < settings_.fireRange && offNose < cone;
  if (!d.fire && goal.opportunistic && !d.breakingOff) {
    for (const Track& other : tracks_) {
      if (!other.object || other.object->tag() != "Enemy") continue;
      const float range = Vec3::Distance(other.position, here);
      if (range > settings_.fireRange) continue;
      const Vec2 e = Errors(toLocal * (Lead(other, here) - here));
      const float c = std::max(settings_.fireCone, std::atan2(other.radius, std::max(range, 1.0f)) * platform::kRad2Deg);
      if (std::sqrt(e.x * e.x + e.y * e.y) < c) {
        d.fire = true;
        break;
      }
    }
  }
  ChooseWeapon(*player, goal, goalTarget, d, now);
  if (goal.throttle > 0) d.boost = !d.breakingOff;
  else if (goal.throttle < 0) d.slow = true;
  else d.boost = !d.breakingOff && (!d.hasTarget || distance > 550.0f) && offNose < 25.0f;
  // Close behind a craft that is off the nose, the turn is tighter slow than at full speed; but a
  // slow craft is the easiest thing in the sky to hit, so once badly hurt it keeps its speed.
  const auto* ownHp = player->GetComponent<sortie::DamageManager>();
  const bool hurt = ownHp && ownHp->HPmax > 0 && static_cast<float>(ownHp->HP) < kHurtShare * static_cast<float>(ownHp->HPmax);
  if (!hurt && goal.throttle == 0 && d.hasTarget && !fixedTarget && distance < kTurnFightRange &&
      offNose > kTurnFightAngle && !d.breakingOff)
    d.slow = true;
  if (now < brakeUntil_) {
    d.slow = true;
    d.boost = false;
  }
  Write(d);
}

void BotPilot::Write(const Decision& d) {
  platform::Input& in = world_.input;
  if (R::isctype1 == 1) {
    const Vec2 axes = DesktopAxesFor(d.stick);
    in.SetAxis("Horizontal", axes.x);
    in.SetAxis("Vertical", axes.y);
  } else {
    in.SetAxis("Horizontal", 0.0f);
    in.SetAxis("Vertical", 0.0f);
    in.SetAcceleration(world_.time.time < kCalibrationTime ? Vec3{0.0f, 0.0f, -1.0f} : TiltFor(d.stick));
  }
  in.SetButton("XBox_A", d.fire);
  in.SetButton("XBox_B", d.switchWeapon);
  switchHeld_ = d.switchWeapon;
  if (d.boost != boosting_) in.SetKey(platform::Key::Z, d.boost);
  if (d.slow != slowing_) in.SetKey(platform::Key::X, d.slow);
  boosting_ = d.boost;
  slowing_ = d.slow;
  last_ = d;
}

}  // namespace content::bot
