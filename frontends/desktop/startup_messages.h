// What a player who started the game from the desktop menu (and so sees no terminal) is told
// when it cannot start: what is wrong, which file, and what to do, in plain words.
#pragma once

#include <string>
#include <vector>

namespace desktop {

// The saved progress at `path` cannot be opened, for the store's `reason`. `fileExists` and
// `fileWritable` say what was found there; the message fits a save another game has open,
// something that is not a file, a damaged or foreign file, a read-only one, or a folder where a
// new one cannot be made.
std::string SaveRefusedMessage(const std::string& path, const std::string& reason, bool fileExists,
                               bool fileWritable);
// The folder for the saved progress cannot be made or used; `why` as the system says it.
std::string DataFolderMessage(const std::string& folder, const std::string& why);
// The game's own files (assets/ and scenes/) were found in none of these places.
std::string MissingGameFilesMessage(const std::vector<std::string>& lookedIn);
// Any other refusal: the reason as the terminal shows it.
std::string OtherStartupMessage(const std::string& reason);

// Shows the message in a box of its own (no game window is needed) and waits for the player to
// close it. Does nothing when LEXITRAIL_NO_DIALOGS is set (tests) or no display can show it.
void ShowStartupMessage(const std::string& message);

}  // namespace desktop
