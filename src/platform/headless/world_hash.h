#pragma once

#include <cstdint>

namespace platform {

class World;

/// Hash of the world's observable state: every live object's name, tag, active flag and world pose,
/// in creation order, plus the game clock. Two seeded headless runs with the same input must agree.
uint64_t HashWorldState(const World& world);

}  // namespace platform
