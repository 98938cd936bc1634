/*
 * Asks for a stage objective first, because the space lookup never returns null.
 */
#include "content/bot/objectives.h"

namespace content::bot {

std::unique_ptr<Objective> ObjectiveFor(platform::World& world) {
  if (auto stage = StageObjectiveFor(world)) return stage;
  return SpaceObjectiveFor(world);
}

}  // namespace content::bot
