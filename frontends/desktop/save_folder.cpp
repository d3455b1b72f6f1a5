#include "frontends/desktop/save_folder.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/files/fault.h"
#include "engine/store_sqlite/sqlite_prefs.h"
#include "frontends/common/exit_codes.h"
#include "frontends/common/save_code_command.h"
#include "frontends/desktop/data_dir.h"

namespace desktop {

SaveFolder FindSaveFolder(const std::optional<std::string>& dataDir) {
  SaveFolder found;
  if (dataDir) {
    found.fromOption = true;
    if (auto why = EnsureFolder(*dataDir)) {
      found.why = *why;
      found.error = "cannot use the data folder " + engine::ShownName(*dataDir) + ": " + *why;
      return found;
    }
    found.folder = *dataDir;
    return found;
  }
  // An empty or relative XDG_DATA_HOME means "unset"; SDL would take it as a path from the
  // current or root folder.
#if !defined(_WIN32)
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] != '/')
    unsetenv("XDG_DATA_HOME");
#endif
  char* pref = SDL_GetPrefPath("Lexitrail", "lexitrail");
  if (pref == nullptr) {
    found.error = std::string("cannot find the user's data folder: ") + SDL_GetError() +
                  " (choose one with --data-dir DIR)";
    return found;
  }
  found.folder = pref;
  SDL_free(pref);
  return found;
}

int RunSaveCodeCommand(const std::optional<std::string>& dataDir, bool exportSave,
                       const std::optional<std::string>& importCode) {
  const char* program = "lexitrail";
  const SaveFolder found = FindSaveFolder(dataDir);
  if (found.folder.empty()) {
    std::cerr << frontend::StopLine(program, "", found.error) << '\n';
    return frontend::ExitCode(frontend::Stop::SaveRefused);
  }
  const std::string path = (std::filesystem::path(found.folder) / kStoreFile).string();
  std::string error;
  std::unique_ptr<engine::SqlitePrefs> store = engine::SqlitePrefs::Open(path, &error);
  if (!store) {
    std::cerr << frontend::StopLine(program, "",
                                    "cannot open the saved progress at " + engine::ShownName(path) +
                                        ": " + error + " (the file is left as it was)")
              << '\n';
    return frontend::ExitCode(frontend::Stop::SaveRefused);
  }
  for (const std::string& warning : store->warnings())
    std::cerr << program << ": " << warning << '\n';
  if (exportSave) return frontend::ExportSave(*store, std::cout);
  return frontend::ImportSave(program, *store, importCode.value_or(""), std::cout, std::cerr);
}

}  // namespace desktop
