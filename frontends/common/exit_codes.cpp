/*
 * Keeps the meaning of each exit code in one table, which both the code lookup and the help text
 * read, and formats the error line that goes with a stop.
 */
#include "frontends/common/exit_codes.h"

namespace frontend {

const std::vector<ExitRule>& ExitTable() {
  // Built on first use, because kExitBadCommandLine in command_line.h calls ExitCode during static
  // initialization, when a table at namespace scope might not exist yet. The help text lists the
  // rows in this order.
  static const std::vector<ExitRule> table = {
      {Stop::Done, 0, "ran to its end with every change saved (or --help, --version)"},
      {Stop::CannotRun, 1,
       "cannot run here: no display, the game's own files missing or broken, an internal error"},
      {Stop::BadInput, 2, "a bad command line, or a file, option value or script line given to it"},
      {Stop::SaveRefused, 3,
       "the saved progress cannot be opened (damaged, not a save, in use, read-only); it is "
       "left as it was"},
      {Stop::NotSaved, 4, "the session ended with progress that could not be saved"},
      {Stop::OutputLost, 5, "a recording or state file could not be written"},
  };
  return table;
}

int ExitCode(Stop stop) {
  for (const ExitRule& rule : ExitTable())
    if (rule.stop == stop) return rule.code;
  // A stop without a row gets the same code as CannotRun.
  return 1;
}

std::string ExitCodesHelp() {
  std::string text = "Exit codes:";
  for (const ExitRule& rule : ExitTable())
    text += "\n  " + std::to_string(rule.code) + "  " + rule.meaning;
  return text;
}

std::string StopLine(const std::string& program, const std::string& subject,
                     const std::string& what) {
  // Only the subject is put through ShownName; program and what are added as they are.
  return program + ": " + (subject.empty() ? "" : engine::ShownName(subject) + ": ") + what;
}

std::string StopLine(const std::string& program, const std::string& subject,
                     const engine::Fault& fault) {
  return StopLine(program, subject, fault.Message());
}

}  // namespace frontend
