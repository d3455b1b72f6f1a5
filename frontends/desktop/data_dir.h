// Where the game's read-only data (assets/ and scenes/) is found.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace desktop {

// The candidate folders in the order they are tried: the one the LEXITRAIL_DATA_DIR variable
// names (if set), next to an installed program (<exe dir>/../share/lexitrail), the source tree
// the program was built from, then the configured install folder.
std::vector<std::string> DataDirCandidates(const std::string& envDir, const std::string& exeDir,
                                           const std::string& sourceDir,
                                           const std::string& installDir);

// The first candidate that holds assets/config.json and scenes/TitleScene.json.
std::optional<std::string> FindDataDir(const std::vector<std::string>& candidates);

// The folder for the saved progress: created with its parents when missing. Returns the
// reason on failure.
std::optional<std::string> EnsureFolder(const std::string& dir);

}  // namespace desktop
