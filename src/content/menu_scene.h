#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/templates.h"

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace content {

/// "mymenu": the main menu object with its authored interface laid out for the world's screen
/// (wide desktop windows and phone-shaped 2:1 screens alike), a camera and a light. Registers the
/// menu's background templates too.
void RegisterMenuScene();

/// Builds the menu's objects into w (the scene recipe; tests call it to lay the menu out directly).
void BuildMenuScene(platform::World& w);

/// The craft behind the menu: the three Drekk formations, the freighter and the two spawners the
/// menu places, and the single fighters the spawners send. Names already defined are left alone.
void RegisterMenuBackdrop();

/// Flies a backdrop craft or formation straight at a constant velocity, nose first, and starts it
/// over where it began once it has crossed the view, so the menu never runs empty.
class MenuBackdropFlight final : public platform::Component {
 public:
  platform::Vec3 velocity;  ///< world units per second
  float loopAfter = 0.0f;   ///< seconds until it starts over; 0 flies on
  float roll = 0.0f;        ///< degrees per second about its own nose

  void Start() override;
  void Update() override;

 private:
  platform::Vec3 from_;
  float age_ = 0.0f;
};

/// Sends single fighters across the menu at intervals: each leaves near the spawner, heads for a
/// point beside the camera's line of sight (or far ahead of it) and is removed when its pass is over.
class MenuBackdropSpawner final : public platform::Component {
 public:
  std::vector<platform::TemplateRef> craft;  ///< picked at random for each launch
  float interval = 2.5f;                     ///< seconds between launches
  platform::Vec3 aim{0, 0, -30};             ///< the craft pass this point ...
  float missMin = 25.0f, missMax = 70.0f;    ///< ... at this distance across their path
  float launchMin = 0.0f, launchSpread = 40.0f;  ///< launch points lie this far across from the spawner
  float speed = 70.0f;
  float lifetime = 11.0f;
  int maxAlive = 6;

  void Update() override;
  /// Launches one craft now (null when the template is missing or enough are flying).
  platform::GameObject* Launch();
  /// Craft of this spawner still flying.
  int alive() const;

 private:
  float wait_ = 0.4f;
  std::vector<platform::Ref<platform::GameObject>> flying_;
};

}  // namespace content
