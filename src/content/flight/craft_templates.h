#pragma once

#include <string>
#include <vector>

#include "content/flight/craft_models.h"

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace content::flight {

/// Builds the player's fighter of a campaign (1 = REPUBLIC) and fighter index 0..5: the object
/// named "Korvane" and tagged "User" with its model, exhaust wired into the player controls,
/// lasers and missiles, flight model, hit points, death reaction, marker and cockpit camera.
platform::GameObject* BuildPlayerCraft(platform::World& w, int campaign, int fighter);

/// How a computer-flown craft is made: its model, side, flight and fight values.
struct AiCraftSpec {
  std::string name;  ///< template name
  CraftKind kind = CraftKind::DrekkFighter;
  kit::Side side = kit::Side::Drekk;
  bool enemy = true;  ///< tag "Enemy" hunting the player and allies, else tag "Player" hunting enemies
  float speed = 42.0f, speedMax = 75.0f, rotation = 55.0f;
  int hp = 90;
  int score = 250;
  std::string bolt;
  std::string muzzle;
  float fireRate = 0.3f;
  bool missiles = false;
  float scale = 1.0f;
};

/// The enemy and allied fighters of both campaigns, the allied freighter and the REPUBLIC escort.
const std::vector<AiCraftSpec>& AiCraftSpecs();
/// Builds one computer-flown craft (the template recipe; the scene also places some directly).
platform::GameObject* BuildAiCraft(platform::World& w, const AiCraftSpec& spec);
/// The spec of a template name; null when unknown.
const AiCraftSpec* FindAiCraftSpec(const std::string& name);

/// Registers every AI craft template and the preset enemy group.
void RegisterCraftTemplates();

}  // namespace content::flight
