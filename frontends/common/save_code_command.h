// --export and --import, the same in both programs: the save code of the store on standard
// output, or a code read into the store in one save, with what it held and the code of the save
// it replaced (to go back with --import).
#pragma once

#include <iosfwd>
#include <string>

#include "engine/prefs.h"

namespace frontend {

// Prints the code of the store's save on a line of its own. Returns the exit code (0).
int ExportSave(const engine::PrefsStore& store, std::ostream& out);

// Reads `code` into the store, all of it in one save, and prints "imported: WHAT IT HOLDS" and
// "replaced: CODE" on `out`. A code that cannot be used changes nothing: PROGRAM: --import: WHY
// on `err`, and the bad-input exit code; a save that fails is said, with the
// not-saved exit code (the store on disk is left as it was).
int ImportSave(const std::string& program, engine::PrefsStore& store, const std::string& code,
               std::ostream& out, std::ostream& err);

}  // namespace frontend
