#pragma once

#include <optional>
#include <string>
#include <vector>

#include "missions/game_manager.h"

namespace sortie {

enum class Campaign { Rebellion, Republic };

inline constexpr int kRebellionMissions = 60;
inline constexpr int kRepublicMissions = 22;
/// Kills an unknown mission number asks for.
inline constexpr int kEmptyMissionCounter = 35;

/// One thing a mission setup does, in table order.
struct MissionStep {
  enum class Kind {
    Place,         ///< instantiate `what` at position/euler; keep the instance in `slot` when given
    Hide,          ///< make the instance in `slot` inactive
    DestroyAlly,   ///< destroy the scene ally in `slot` if it exists
    MoveDirector,  ///< move the director's own object to position
    IntoOssaly,    ///< run the Ossaly zone entry
  };
  Kind kind = Kind::Place;
  platform::TemplateRef GameManagerTemplates::*what = nullptr;
  platform::Vec3 position;
  platform::Vec3 euler;  ///< degrees; zero is identity
  SceneSlot slot = SceneSlot::None;
};

/// The mission state a setup writes; an empty value leaves what the previous mission left.
struct MissionCounters {
  int game_pass_cnt = kEmptyMissionCounter;
  std::optional<bool> weapon_lock;
  std::optional<int> target_type;
  std::optional<int> enemy_type;
  std::optional<bool> inTheVoidmoon;
  std::optional<bool> intrench;
  std::optional<bool> donotGenerate;
};

/// A mission setup: its state and its steps. REBELLION plans that keep the preset enemy groups
/// end with their two placements.
struct MissionPlan {
  Campaign campaign = Campaign::Rebellion;
  int mission = 0;
  MissionCounters counters;
  bool presets = false;  ///< value of pre_drekk_gen after a REBELLION setup
  std::vector<MissionStep> steps;
};

/// The setup of a mission of a campaign at a difficulty (0 Easy .. 3 Super) with a fighter index
/// (REBELLION 4 is the freighter). REPUBLIC has no difficulty or fighter variants.
MissionPlan PlanMission(Campaign campaign, int mission, int difficulty, int fighter);

/// Counters a mission writes; the briefings must agree with them.
MissionCounters MissionCountersFor(Campaign campaign, int mission, int difficulty, int fighter = 0);

struct PlacedObject {
  std::string templateName;
  platform::Vec3 position;
  platform::Vec3 euler;
  SceneSlot slot = SceneSlot::None;
};

/// Every instantiation a plan makes, in order, resolved through these template fields
/// (a zone entry in the plan contributes the surface it creates).
std::vector<PlacedObject> PlacedObjects(const MissionPlan& plan, const GameManagerTemplates& fields);

/// Template names a mission instantiates with the director's default fields, the difficulty
/// variants applied as the director applies them.
std::vector<std::string> MissionTemplateNames(Campaign campaign, int mission, int difficulty, int fighter = 0);

}  // namespace sortie
