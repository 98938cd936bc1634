#pragma once

#include <cstdint>
#include <string>

namespace content::sim {

/// One headless mission: what the menu would have been told, and who flies.
struct SimOptions {
  int campaign = 0;    ///< 0 REBELLION, 1 REPUBLIC
  int mission = 1;
  int difficulty = 1;  ///< 0 Easy .. 3 Super
  int fighter = 0;     ///< 0..5 in the campaign
  bool bot = true;     ///< false: nobody touches the controls
  float seconds = 600.0f;  ///< give up after this much flight (frames of 1/60 s)
  uint64_t seed = 1;
};

struct SimResult {
  std::string result = "timeout";  ///< victory | defeat | timeout
  bool ran = false;                ///< false when the flight scene could not be flown at all
  float simSeconds = 0.0f;         ///< game time flown
  int score = 0;                   ///< the director's Score
  int kills = 0;                   ///< the director's Killed
  long frames = 0;
  double wallMs = 0.0;
  double loadMs = 0.0;    ///< from the start of loading "xflight" to the end of its first frame
  double flightMs = 0.0;  ///< the frames after the first, without the booking and teardown
  int playerHp = 0;  ///< the flown craft's hit points when the run ended (last seen if it was destroyed)
  int spawnedEnemy = 0, spawnedPlayer = 0;
};

/// Flies a mission as `sortie sim` does: loads the record from the current store as the menu's
/// start does, applies the choices as the menu's buttons would (saving them as they do), loads
/// "xflight" in a headless world and runs it until the mission is won, lost or the time is up,
/// then books a victory the way the game does. The store must be set up by the caller.
SimResult RunFlightSim(const SimOptions& options);

/// The record as the menu leaves it when this mission is started: the menu's load from the
/// current store, then the choices applied and saved as its buttons would. `sortie play` and
/// `sortie shot --scene xflight` start from it too.
void PrepareRecord(const SimOptions& options);

/// The result as the one JSON line the command prints (no newline).
std::string ToJson(const SimResult& r, double peakRssMb);

}  // namespace content::sim
