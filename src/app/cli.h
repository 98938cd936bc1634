#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// Everything the command line can say; defaults are the menu's fresh-install choices.
struct Options {
  std::string command = "menu";  ///< menu | play | sim | shot | help | version
  std::string campaign = "rebellion";
  int mission = 1;
  std::string difficulty = "normal";
  int fighter = 0;
  std::string pilot = "bot";
  float seconds = 600.0f;
  uint64_t seed = 1;
  std::string dataDir;  ///< empty: the default place (sim: a fresh temporary dir)
  std::string scene = "mymenu";
  int frames = 60;
  std::string out;
  std::string page;  ///< shot: briefing | lock (mymenu), settings | upgrades (setupnew); empty: as the scene opens
  std::string view;    ///< shot of xflight: chase | tail (the camera button's later views); empty: the pilot's seat
  std::string zone;    ///< shot of xflight: comma list of zone volume tags the craft enters first
  std::string lookAt;  ///< shot of xflight: a camera framing the first instance of this template
  float lookYaw = 35.0f, lookPitch = 20.0f, lookDistance = 2.6f;  ///< around it, distance in its radii
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool adsOffline = false;  ///< the local ad service fails every load, as without a network
};

struct ParseResult {
  Options options;
  std::string error;  ///< non-empty when the command line is wrong
};

ParseResult Parse(const std::vector<std::string>& args);
std::string HelpText();
/// 0 Easy, 1 Normal, 2 Hard, 3 Super; -1 for an unknown name.
int DifficultyIndex(const std::string& name);

}  // namespace app
