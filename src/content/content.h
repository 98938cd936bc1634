#pragma once

namespace content {

/// Registers every template and scene of the game with the engine (idempotent).
void RegisterAll();

}  // namespace content
