// The desktop game's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/daily/calendar.h"

namespace desktop {

enum class RendererKind { Software, Accelerated };

struct DesktopOptions {
  std::optional<std::string> dataDir;  // where the saved progress lives
  int windowWidth = 450;               // window size in screen coordinates
  int windowHeight = 800;
  std::optional<uint64_t> seed;           // seed of the random source (tests and replays)
  std::optional<std::string> wordsDir;    // the three word lists from here
  std::optional<game::CivilDate> date;    // today for the daily instead of the clock's (tests)
  std::optional<std::string> adsFile;     // the simulated networks' behaviour
  std::optional<std::string> stateFile;   // the state JSON, rewritten after every change
  std::optional<std::string> recordFile;  // the session's input as a driver script
  RendererKind renderer = RendererKind::Software;
  bool stats = false;    // print frame-time percentiles per screen at exit
  bool verbose = false;  // the log's info lines in the terminal too, not only in its file
  // Instead of the game: print the save code, or replace the progress with this code's.
  bool exportSave = false;
  std::optional<std::string> importCode;
};

// What parsing the command line decided.
struct ParseResult {
  DesktopOptions options;
  bool exit = false;   // stop now (after --help or --version, or on an error)
  int exitCode = 0;    // 0 after --help or --version, else frontend::Stop::BadInput's code
  std::string output;  // the help text or the error message, for the caller to print
};

// Parses the arguments (argv[0] is the program). `rendererEnv` is the LEXITRAIL_RENDERER
// variable, if set; the --renderer option wins over it.
ParseResult ParseCommandLine(const std::vector<std::string>& args,
                             const std::optional<std::string>& rendererEnv);

}  // namespace desktop
