#pragma once
#include "app/Options.h"

namespace sg {

/// Runs the game with the given options; returns the process exit code.
int runApp(const Options& options);

}  // namespace sg
