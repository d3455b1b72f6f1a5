// The desktop game: the window, the frame loop, input, and the services plugged into the engine.
#pragma once

#include <string>

#include "frontends/desktop/options.h"

namespace desktop {

// Where the program looks for its data and font; the build's own places come from
// frontend::BuiltPlaces().
struct InstallPaths {
  std::string envDataDir;  // LEXITRAIL_DATA_DIR, when set
  std::string exeDir;      // the running program's folder
  std::string fontPath;    // DejaVu Sans Bold
};

// Runs the game until the window closes; returns the process exit code.
int RunDesktop(const DesktopOptions& options, const InstallPaths& paths);

}  // namespace desktop
