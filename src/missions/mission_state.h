#pragma once

namespace sortie {

/// Class-level mission state of the flight scene's director and the target kinds. The
/// director `GameManager` derives from this; every flight scene sets the fields up again.
struct GameManagerState {
  static int game_pass_cnt;  ///< targets still to destroy; the mission is won below 1
  static bool weapon_lock;
  static int target_type;    ///< one of the TARGET_* kinds
  static int enemy_type;     ///< enemy mix the spawners read
  static bool inTheVoidmoon; ///< inside a zone
  static bool intrench;
  static bool donotGenerate;
  static int game_fail_cnt;  ///< docked wings lost; the mission is lost above 6

  static constexpr int TARGET_DREKK = 1;
  static constexpr int TARGET_RAV = 2;
  static constexpr int TARGET_CANON = 3;
  static constexpr int TARGET_SHUTTLE = 4;
  static constexpr int TARGET_SSHIELD = 5;
  static constexpr int TARGET_PYREL = 6;
  static constexpr int TARGET_SHIELDG = 7;
  static constexpr int TARGET_TOWER = 8;
  static constexpr int TARGET_MORVATH = 9;
  static constexpr int TARGET_HOLE = 10;
  static constexpr int TARGET_DOCKDREKK = 11;
  static constexpr int TARGET_DREKKDENFEDER = 12;
  static constexpr int TARGET_HUNDRA = 13;
  static constexpr int TARGET_DOCKWING = 14;
  static constexpr int TARGET_ENGINE = 15;
  static constexpr int TARGET_WALKER = 16;
  static constexpr int TARGET_DUALLASER = 17;
  static constexpr int TARGET_LANDING = 18;
  static constexpr int TARGET_RADAR = 19;
  static constexpr int TARGET_TANK = 20;
  static constexpr int TARGET_ETANK = 21;
  static constexpr int TARGET_ERV = 22;
  static constexpr int TARGET_COTROLSHIP = 23;
  static constexpr int TARGET_CORESHIP = 24;
  static constexpr int TARGET_IONCANNON = 25;
  static constexpr int TARGET_VMII = 26;
  static constexpr int TARGET_UNION = 27;

  /// Process-start values (tests).
  static void ResetToInitial();
};

/// Class-level flags other subsystems share; each owner component derives from its struct
/// so the fields read as `GameUI::victory`, `FlightView::indexCamera` and so on.
struct GameUIState {
  static bool victory;    ///< the mission goal was reached
  static int modestatic;  ///< copy of the interface mode; non-zero = not in normal flight
};

struct PlayerControllerState {
  static bool but_onfire;  ///< the fire button is held
};

struct RadarSystemState {
  static bool show_radar;
  static float screenScale[2];
};

struct FlightViewState {
  static int indexCamera;  ///< current camera
};

}  // namespace sortie
