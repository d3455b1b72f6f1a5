// Lexitrail on the desktop: parses the command line and runs the game in a window.
#include <signal.h>

#include <cstdio>
#include <cstdlib>

#include "frontends/common/data_dir.h"
#include "frontends/desktop/app.h"
#include "frontends/desktop/options.h"
#include "frontends/desktop/save_folder.h"
#include "frontends/desktop/sdl_services.h"
#include "frontends/desktop/startup_messages.h"

#ifndef LEXITRAIL_FONT
#define LEXITRAIL_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

int main(int argc, char** argv) {
  // A save meeting a file size limit (ulimit -f) fails and is retried instead of ending the game.
  signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv, argv + argc);
  const char* env = std::getenv("LEXITRAIL_RENDERER");
  const desktop::ParseResult parsed = desktop::ParseCommandLine(
      args, env != nullptr ? std::optional<std::string>(env) : std::nullopt);
  if (parsed.exit) {
    std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    if (parsed.exitCode != 0)
      desktop::ShowStartupMessage(desktop::OtherStartupMessage(parsed.output));
    return parsed.exitCode;
  }
  if (parsed.options.exportSave || parsed.options.importCode)
    return desktop::RunSaveCodeCommand(parsed.options.dataDir, parsed.options.exportSave,
                                       parsed.options.importCode);
  const char* data = std::getenv("LEXITRAIL_DATA_DIR");
  desktop::PrepareProcess();  // before SDL starts, and any thread
  return desktop::RunDesktop(parsed.options, {data != nullptr ? data : "",
                                              frontend::ExecutableDir(argv[0]), LEXITRAIL_FONT});
}
