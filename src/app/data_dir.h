#pragma once

#include <filesystem>
#include <string>

namespace app {

/// The save and log folder: the given one, else $XDG_DATA_HOME/sortie, else ~/.local/share/sortie.
std::filesystem::path ResolveDataDir(const std::string& given);
/// A fresh private temporary folder (sim without --data-dir).
std::filesystem::path MakeTempDataDir();

}  // namespace app
