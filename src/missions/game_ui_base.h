#pragma once

#include "missions/mission_state.h"
#include "platform/scene/component.h"

namespace sortie {

/// The part of the in-mission interface that the mission director talks to. The interface
/// component `GameUI` derives from it, so the director finds it by this type.
class GameUIBase : public platform::Component, public GameUIState {
 public:
  static constexpr int MODE_FLIGHT = 0;
  static constexpr int MODE_RESULT = 1;          ///< result panel
  static constexpr int MODE_PANEL = 2;           ///< pause or mission-complete panel
  static constexpr int MODE_VICTORY_PENDING = 3;
  static constexpr int MODE_DEFEAT = 8;          ///< defeat reported
  static constexpr int MODE_DEFEAT_PENDING = 9;

  int Mode = MODE_FLIGHT;
};

}  // namespace sortie
