#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "content/bot/objectives.h"

#include "platform/math.h"
#include "platform/scene/object.h"

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace content::bot {

/// A stand-in player for headless runs of the missions. Like a player watching the screen it only
/// looks at where craft and targets are and which way its own craft points, and it acts only
/// through the inputs a player has: the steering axes (or the tilt, under tilt control), the fire
/// button and the speed keys. Once the mission's director has started it asks the mission's
/// objective for a goal every frame: it leads and fires at the goal's target, flies to its
/// waypoint, pulls up above its floor, fires at enemies that cross the nose and keeps the wanted
/// speed (a goal's cruise still lets it boost across a long empty leg, as a player would). Before
/// that it fights the nearest enemy near the battle. It breaks off before a collision, watches for
/// hulls ahead, passes over fixed targets in runs and fires a missile when it has a lock.
class BotPilot {
 public:
  struct Settings {
    float boltSpeed = 480.0f;     ///< for the lead
    float fireRange = 650.0f;
    float fireCone = 0.8f;        ///< degrees off the lead point, at least
    float fullDeflection = 3.0f;  ///< degrees of error that call for a full stick
    float breakOffRange = 55.0f;
    float breakOffTime = 1.3f;    ///< away from anything about to fill the windscreen
    float passTime = 0.7f;        ///< past a craft shot at from close by, before turning back onto it
    float leash = 900.0f;         ///< how far from the battle centre it strays before turning back
    float floorLookAhead = 2.5f;  ///< seconds of sink rate that must stay above the goal's floor
    float waypointReach = 60.0f;  ///< a waypoint closer than this counts as flown through
    float pullOutTime = 1.4f;     ///< seconds short of a fixed target at which a run pulls out
    float runLength = 450.0f;     ///< how far out a run over a fixed target extends
    float runTime = 7.0f;         ///< longest extension, seconds
    float hullLookMin = 120.0f;   ///< how far ahead hulls are looked for, at least
    float hullLookTime = 2.0f;    ///< and in seconds of flight
    float hullTurnTime = 0.5f;    ///< a turn away from a hull lasts at least this long
    float hullBrakeTime = 1.2f;   ///< a hull this many seconds of flight ahead is turned from braking
    float missileInterval = 2.0f; ///< seconds before a second missile goes after the same fixed target
    float salvoInterval = 0.3f;   ///< and after the same craft: a salvo, the fighters are tough
  };

  explicit BotPilot(platform::World& world);
  BotPilot(platform::World& world, Settings settings);

  /// Writes this frame's input from the current picture; call before each frame.
  void Drive();
  /// Flies by this objective from now on instead of the mission's (tests, tools).
  void SetObjective(std::unique_ptr<Objective> objective) { objective_ = std::move(objective); }

  /// What the pilot decided last frame (tests and logs).
  struct Decision {
    platform::Vec2 stick;  ///< (yaw, pitch) wanted of the craft, -1..1; positive yaw turns right, positive pitch dives
    bool fire = false;
    bool boost = false;
    bool breakingOff = false;
    bool hasTarget = false;
    bool slow = false;
    bool pullingUp = false;        ///< the floor overrode the stick
    bool toWaypoint = false;       ///< steering for the goal's waypoint
    bool switchWeapon = false;     ///< the weapon switch button is down
  };
  const Decision& last() const { return last_; }

  /// The axis values that give a wanted (yaw, pitch) under the record's reversal settings, as the
  /// player controls read the desktop axes: "Horizontal" then "Vertical".
  static platform::Vec2 DesktopAxesFor(platform::Vec2 stick);
  /// The device tilt that gives a wanted (yaw, pitch) under tilt control, for a device calibrated
  /// flat at the start, with the record's sensitivity and reversal settings.
  static platform::Vec3 TiltFor(platform::Vec2 stick);

 private:
  struct Track {
    platform::Ref<platform::GameObject> object;
    platform::Vec3 position;
    platform::Vec3 velocity;
    float seen = 0.0f;
    float radius = 4.0f;  ///< off its middle by this much a bolt still hits
  };
  platform::GameObject* Player() const;
  void Observe(float now, platform::GameObject* extra);
  Track* Find(const platform::GameObject* o);
  static bool IsCraft(const platform::GameObject* o);
  static bool IsPartOf(const platform::GameObject* o, const platform::GameObject* whole);
  void SeeHull(const platform::GameObject& player, const platform::GameObject* target, const platform::Vec3& here,
               const platform::Vec3& forward, const platform::Vec3& aim, float speed, float pullOut, float now);
  /// How far the way is free of anything solid but craft along a direction, up to length.
  float Clearance(const platform::GameObject& player, const platform::Vec3& here, const platform::Vec3& dir,
                  float length);
  /// The stick that turns the nose toward a world direction.
  platform::Vec2 StickToward(const platform::GameObject& player, const platform::Vec3& dir) const;
  Track* Choose(const platform::Vec3& here, const platform::Vec3& forward);
  /// The goal of the mission's objective, or today's dogfight before the director has started.
  Goal NextGoal(platform::GameObject& player, const platform::Vec3& here, const platform::Vec3& forward);
  platform::Vec3 Lead(const Track& t, const platform::Vec3& here) const;
  void ChooseWeapon(platform::GameObject& player, const Goal& goal, const platform::GameObject* goalTarget,
                    Decision& d, float now);
  void Write(const Decision& d);

  platform::World& world_;
  Settings settings_;
  std::vector<Track> tracks_;
  platform::Ref<platform::GameObject> target_;
  platform::Vec3 battleCentre_{};
  bool centreKnown_ = false;
  float breakOffUntil_ = -1.0f;
  platform::Vec2 breakOffStick_{};
  platform::Vec3 escape_{};      ///< world direction of the turn away from a hull
  float hullUntil_ = -1.0f;
  float brakeUntil_ = -1.0f;
  std::unique_ptr<Objective> objective_;
  platform::Ref<platform::GameObject> extendFrom_;  ///< fixed target the current run pulled out of
  float extendUntil_ = 0.0f;
  platform::Ref<platform::GameObject> lastMissileTarget_;
  float lastMissileTime_ = -100.0f;
  bool switchHeld_ = false;
  bool boosting_ = false;
  bool slowing_ = false;
  platform::Vec3 lastHere_{};
  platform::Vec3 ownVelocity_{};
  bool haveHere_ = false;
  platform::Vec3 lastLos_{};
  float lastTime_ = 0.0f;
  bool haveLos_ = false;
  Decision last_;
};

}  // namespace content::bot
