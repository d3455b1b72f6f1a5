// The folder the desktop game keeps its saved progress in (--data-dir). The game's read-only
// data is found by frontends/common/data_dir.h.
#pragma once

#include <optional>
#include <string>

namespace desktop {

// The folder for the saved progress: created with its parents when missing. Returns the
// reason on failure.
std::optional<std::string> EnsureFolder(const std::string& dir);

}  // namespace desktop
