/*
 * Chooses where saves and logs go; ResolveDataDir only builds a path, and its callers create the
 * folder.
 */
#include "app/data_dir.h"

#include <cstdlib>
#include <unistd.h>

namespace app {

std::filesystem::path ResolveDataDir(const std::string& given) {
  if (!given.empty()) return given;
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "sortie";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "sortie";
  return std::filesystem::current_path() / "sortie-data";
}

std::filesystem::path MakeTempDataDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "sortie-sim-XXXXXX").string();
  // mkdtemp writes the final name into tmpl itself.
  if (mkdtemp(tmpl.data())) return tmpl;
  return std::filesystem::temp_directory_path();
}

}  // namespace app
