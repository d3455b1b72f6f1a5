// How both programs stop: one table from each kind of fault to its exit code and to what the
// player or the calling script is told, so that the desktop game and the driver agree.
#pragma once

#include <string>
#include <vector>

#include "engine/files/fault.h"

namespace frontend {

enum class Stop {
  Done,         // ran to its end, every change saved
  CannotRun,    // no display, the game's own files missing or broken, an internal error
  BadInput,     // a bad command line, or a file, option value or script line given to it
  SaveRefused,  // the saved progress cannot be opened: damaged, foreign, in use, read-only
  NotSaved,     // the session ended with progress the store could not save
  OutputLost,   // a recording or state file could not be written
};

struct ExitRule {
  Stop stop;
  int code;
  const char* meaning;  // for --help and the manual: "the saved progress cannot be opened"
};

// Every rule, in exit-code order.
const std::vector<ExitRule>& ExitTable();

// The exit code of a stop.
int ExitCode(Stop stop);

// "Exit codes: 0 ..., 1 ..., ..." for a program's --help.
std::string ExitCodesHelp();

// The one line either program prints on standard error for a fault: "PROGRAM: SUBJECT: what",
// the subject (an option, a variable, a path) and the fault's file shown on one line whatever
// they hold. An empty subject is left out.
std::string StopLine(const std::string& program, const std::string& subject,
                     const std::string& what);
std::string StopLine(const std::string& program, const std::string& subject,
                     const engine::Fault& fault);

}  // namespace frontend
