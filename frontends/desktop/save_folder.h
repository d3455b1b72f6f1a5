// Where the desktop game keeps its saved progress: the --data-dir folder, or the user's data
// folder for Lexitrail. The game and its --export and --import commands open the same store.
#pragma once

#include <optional>
#include <string>

namespace desktop {

// The store's file name inside the folder.
inline constexpr const char* kStoreFile = "progress.db";
// The game's log, beside the store.
inline constexpr const char* kLogFile = "lexitrail.log";

struct SaveFolder {
  std::string folder;       // set when found
  std::string error;        // why not, otherwise
  std::string why;          // the --data-dir folder's own problem ("it exists and is not a folder")
  bool fromOption = false;  // the folder came from --data-dir
};

// The folder of the saved progress: --data-dir's (created with its parents when missing), else
// the user's data folder (SDL's, created by it).
SaveFolder FindSaveFolder(const std::optional<std::string>& dataDir);

// --export or --import: opens the store in the save folder, prints its save code or replaces
// its progress with the given code's, and returns the exit code. No window opens.
int RunSaveCodeCommand(const std::optional<std::string>& dataDir, bool exportSave,
                       const std::optional<std::string>& importCode);

}  // namespace desktop
