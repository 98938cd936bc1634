#pragma once

#include <string>

namespace sortie {

/// The ad unit of each placement. Settings, not game logic: a build for a real ad network puts
/// its own identifiers here before the first scene starts.
struct AdSettings {
  std::string interstitialUnit = "sortie-local/interstitial-flight";
  std::string tolvanRewardUnit = "sortie-local/reward-tolvan";
  std::string sharedRewardUnit = "sortie-local/reward-solvar-vesk";

  /// The settings in force for the process.
  static AdSettings& Current();
};

}  // namespace sortie
