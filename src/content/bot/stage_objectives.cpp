#include "content/bot/objectives.h"

namespace content::bot {

std::unique_ptr<Objective> StageObjectiveFor(platform::World&) { return nullptr; }

}  // namespace content::bot
