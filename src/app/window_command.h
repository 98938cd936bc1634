#pragma once

#include "app/cli.h"

namespace app {

/// The window commands (menu, play, shot): opens the data dir, log and save, registers the content,
/// loads the first scene and hands the world to the desktop host. Returns the exit code.
int RunWindow(const Options& o);

}  // namespace app
