#pragma once

#include "app/cli.h"

namespace app {

/// `sortie sim`: flies one mission headless and prints the JSON result line. Returns the exit code.
int RunSim(const Options& options);

}  // namespace app
