// Where a frontend finds the game's read-only data: a folder holding assets/ and scenes/.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/files/fault.h"

namespace frontend {

// The places a program may find its data. Empty fields are left out.
struct DataDirPlaces {
  std::string chosen;       // --data or LEXITRAIL_DATA_DIR, when given
  std::string exeDir;       // the running program's folder
  std::string buildBinDir;  // the folder the build puts its programs in
  std::string sourceDir;    // the source tree the program was built from
  std::string dataFromBin;  // from an installed program's folder to its data (../share/lexitrail)
  std::string installDir;   // the configured install folder, <prefix>/share/lexitrail
};

// The places this build was configured with (all but `chosen` and `exeDir`).
DataDirPlaces BuiltPlaces();

// The candidate folders in the order they are tried: the chosen folder; the source tree for a
// program still in its build folder; the data beside an installed program (<exe
// dir>/../share/lexitrail); the configured install folder; the source tree.
std::vector<std::string> DataDirCandidates(const DataDirPlaces& places);

// Whether `dir` holds assets/config.json and scenes/TitleScene.json.
bool IsDataDir(const std::string& dir);

// The first candidate that holds the game's data.
std::optional<std::string> FindDataDir(const std::vector<std::string>& candidates);

// What keeps `dir` from serving as --words: not a folder, or one of the three lists missing or
// unreadable (the fault names the list). The game checks what the lists hold when it starts.
engine::Status CheckWordsDir(const std::string& dir);

// The running program's folder, read from /proc/self/exe; from `argv0` when that cannot be
// read; empty when neither tells.
std::string ExecutableDir(const char* argv0);

}  // namespace frontend
