/*
 * Turns the store's values into a code and back, reporting the outcome as text and an exit code.
 * An import decodes the whole code before it touches the store, and prints to `out` only after the
 * replacement has succeeded.
 */
#include "frontends/common/save_code_command.h"

#include <ostream>

#include "frontends/common/exit_codes.h"
#include "game/progress/save_code.h"

namespace frontend {

int ExportSave(const engine::PrefsStore& store, std::ostream& out) {
  out << game::EncodeSaveCode(store.All()) << '\n';
  out.flush();
  return ExitCode(Stop::Done);
}

int ImportSave(const std::string& program, engine::PrefsStore& store, const std::string& code,
               std::ostream& out, std::ostream& err) {
  const game::SaveCodeRead read = game::DecodeSaveCode(code);
  if (!read.ok()) {
    err << StopLine(program, "--import", read.error + "; nothing was changed") << '\n';
    return ExitCode(Stop::BadInput);
  }
  // Taken before ReplaceSave, after which the store would give the code of the new values.
  const std::string before = game::EncodeSaveCode(store.All());
  if (!game::ReplaceSave(store, read.values)) {
    err << StopLine(program, "--import",
                    "the save could not be written (" + store.SaveError() +
                        "); the saved progress is left as it was")
        << '\n';
    return ExitCode(Stop::NotSaved);
  }
  out << "imported: " << game::SaveSummary(read.values) << '\n' << "replaced: " << before << '\n';
  out.flush();
  return ExitCode(Stop::Done);
}

}  // namespace frontend
