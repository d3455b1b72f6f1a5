// The desktop game: the window, the frame loop, input, and the services plugged into the engine.
#pragma once

#include <string>

#include "frontends/desktop/options.h"

namespace desktop {

// Where the program looks for its data and font (set by the build).
struct InstallPaths {
  std::string envDataDir;  // LEXITRAIL_DATA_DIR, when set
  std::string sourceDir;   // the source tree the program was built from
  std::string installDir;  // <prefix>/share/lexitrail
  std::string fontPath;    // DejaVu Sans Bold
};

// Runs the game until the window closes; returns the process exit code.
int RunDesktop(const DesktopOptions& options, const InstallPaths& paths);

}  // namespace desktop
