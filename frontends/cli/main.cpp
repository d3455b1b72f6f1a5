// lexitrail-cli: runs the real game without a window, from a script, on the virtual clock.
#include <signal.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "adsdk/config.h"
#include "engine/files/bounded_read.h"
#include "engine/store_sqlite/sqlite_prefs.h"
#include "frontends/cli/script.h"
#include "frontends/common/command_line.h"
#include "frontends/common/data_dir.h"
#include "frontends/common/exit_codes.h"
#include "frontends/common/save_code_command.h"
#include "frontends/common/size_text.h"
#include "game/config.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgram = "lexitrail-cli";

// Says why the driver stops, in the line both programs share, and gives the stop's exit code.
int Fail(frontend::Stop stop, const std::string& message) {
  std::cerr << frontend::StopLine(kProgram, "", message) << '\n';
  return frontend::ExitCode(stop);
}

// A command line that cannot be used, in the one form both programs share.
int FailOption(const std::string& subject, const std::string& problem) {
  std::cerr << frontend::BadCommandLine(kProgram, subject, problem).output;
  return frontend::kExitBadCommandLine;
}

// Where the game's data lives: --data or LEXITRAIL_DATA_DIR when given (and then it must hold
// the data); else the source tree for the program in its build folder, and <datadir>/lexitrail
// beside an installed one. On failure `subject` is what to blame: the option, the variable, or
// empty when the data was looked for and not found.
std::optional<fs::path> FindGameData(const std::string& option, const char* argv0,
                                     std::string* subject, std::string* error) {
  const char* env = std::getenv("LEXITRAIL_DATA_DIR");
  std::string chosen;
  // The option wins over the variable. An empty value of either counts as not given, so the next
  // source is tried.
  if (!option.empty()) {
    chosen = option;
    *subject = "--data";
  } else if (env != nullptr && *env != '\0') {
    chosen = env;
    *subject = "LEXITRAIL_DATA_DIR";
  }
  // A folder that was asked for is never replaced by a search: if it does not hold the data, the
  // call fails, so a mistyped path cannot quietly run the game on other data.
  if (!chosen.empty()) {
    if (frontend::IsDataDir(chosen)) return fs::path(chosen);
    *error = "expected a folder holding scenes/TitleScene.json and assets/config.json, got " +
             frontend::Given(chosen);
    return std::nullopt;
  }
  // The search leaves subject empty even when it fails, which is how main() tells a missing
  // installation from a wrong option or variable.
  frontend::DataDirPlaces places = frontend::BuiltPlaces();
  places.exeDir = frontend::ExecutableDir(argv0);
  if (auto dir = frontend::FindDataDir(frontend::DataDirCandidates(places))) return fs::path(*dir);
  *error = "cannot find the game's data (scenes/ and assets/) next to " +
           engine::ShownName(places.exeDir) + " or in " + engine::ShownName(places.installDir) +
           "; give --data DIR";
  return std::nullopt;
}

}  // namespace

// Works in stages, each returning its own exit code on failure: parse the command line, reject
// options that do not go together, turn the texts into session options, find the data, read the
// script, open the store, then run either a save code command or a session. The store comes after
// the other inputs because opening it can create a file, which a mistyped option should not leave
// behind.
int main(int argc, char** argv) {
  // A save that meets a file size limit (ulimit -f) fails and is retried instead of ending the run.
  signal(SIGXFSZ, SIG_IGN);
  CLI::App app{
      "Runs Lexitrail without a window: reads a script of commands (one a line) and prints\n"
      "one line per event on standard output.",
      kProgram};
  app.footer(frontend::ExitCodesHelp());
  frontend::AddVersion(app);
  // The parser writes into these variables through references, so they must outlive the parse.
  // Size, density, date and seed stay as text until later, so that their errors take the form
  // FailOption() gives.
  std::string script_path;
  std::string seed_text;
  std::string store_path;
  std::string words_dir;
  std::string screen_text = "750x1334";
  std::string dpi_text = "320";
  std::string ads_file;
  std::string data_dir;
  std::string date_text;
  bool export_save = false;
  std::string import_code;
  // Not marked as required here, because --export and --import run without a script; the check
  // after parsing asks for it in the other case.
  auto* script_option =
      app.add_option("SCRIPT", script_path, "the script file, or - to read it from standard input")
          ->type_name("FILE");
  // The option's handle is kept so that count() can tell an option given with an empty value from
  // one not given at all.
  auto* seed_option = app.add_option("--seed", seed_text,
                                     "seed of the random source, 0 to 18446744073709551615 "
                                     "(default: from the OS)")
                          ->type_name("N");
  app.add_option("--store", store_path,
                 "the durable store at PATH, created if missing (default: a store in memory)")
      ->type_name("PATH");
  app.add_option("--words", words_dir,
                 "read antonyms.txt, homophones.txt and synonyms.txt from DIR (default: the "
                 "game's lists)")
      ->type_name("DIR");
  app.add_option("--screen", screen_text, "screen width and height in pixels")
      ->type_name("WxH")
      ->capture_default_str();
  app.add_option("--dpi", dpi_text, "screen density, 0 when unknown")
      ->type_name("N")
      ->capture_default_str();
  app.add_option("--ads", ads_file,
                 "the simulated networks' configuration, a JSON file (default: the game's "
                 "defaults)")
      ->type_name("FILE");
  app.add_option("--data", data_dir,
                 "the folder holding the game's assets/ and scenes/ (default: found next to the "
                 "program; also LEXITRAIL_DATA_DIR)")
      ->type_name("DIR");
  auto* date_option = app.add_option("--date", date_text,
                                     "today's date for the daily puzzle (default: the local "
                                     "clock's)")
                          ->type_name("YYYY-MM-DD");
  app.add_flag("--export", export_save,
               "print the save code of the --store's progress instead of running a script");
  auto* import_option =
      app.add_option("--import", import_code,
                     "replace the --store's progress with the save code's, in one save, "
                     "instead of running a script")
          ->type_name("CODE");
  if (auto why = frontend::ParseArguments(app, std::vector<std::string>(argv, argv + argc))) {
    (why->code == 0 ? std::cout : std::cerr) << why->output;
    return why->code;
  }
  // Tests count() and not the text, so an --import with an empty code still selects the save code
  // command and does not fall through to running a script.
  const bool save_code_command = export_save || import_option->count() > 0;
  if (export_save && import_option->count() > 0)
    return FailOption("--export", "cannot be given with --import");
  if (save_code_command && script_option->count() > 0)
    return FailOption(export_save ? "--export" : "--import",
                      "runs instead of a script; give no SCRIPT with it");
  if (save_code_command && store_path.empty())
    return FailOption(export_save ? "--export" : "--import",
                      "needs --store PATH, the progress to read or replace");
  if (!save_code_command && script_option->count() == 0)
    return FailOption("SCRIPT", "missing; it is required unless --export or --import is given");

  cli::SessionOptions options;
  const auto screen = frontend::ParseSizeText(screen_text);
  if (!screen)
    return FailOption("--screen", "expected WIDTHxHEIGHT in pixels, like 750x1334, got " +
                                      frontend::Given(screen_text));
  options.screen.width = screen->width;
  options.screen.height = screen->height;
  float dpi = -1;
  const char* dpi_end = dpi_text.data() + dpi_text.size();
  const auto [dpi_stop, dpi_ec] = std::from_chars(dpi_text.data(), dpi_end, dpi);
  // The whole text must be the number: "320dpi" stops at the "d", short of dpi_end, and is
  // refused. The range is written as a negated "inside" test because from_chars also accepts
  // "nan", for which both comparisons are false; testing dpi < 0 || dpi > 10000 would let it pass.
  if (dpi_ec != std::errc() || dpi_stop != dpi_end || !(dpi >= 0 && dpi <= 10000))
    return FailOption("--dpi",
                      "expected a density from 0 to 10000, got " + frontend::Given(dpi_text));
  options.screen.dpi = dpi;
  // Without --date the field stays unset. An empty date that was given still reaches the parser
  // and is judged there, and --seed below works the same way.
  if (date_option->count() > 0) {
    std::string why;
    options.date = game::ParseDate(date_text, &why);
    if (!options.date) return FailOption("--date", why);
  }
  if (seed_option->count() > 0) {
    options.seed = frontend::ParseSeedText(seed_text);
    if (!options.seed) return FailOption("--seed", frontend::SeedProblem(seed_text));
  }

  std::string subject, error;
  const std::optional<fs::path> data = FindGameData(data_dir, argv[0], &subject, &error);
  // A named subject means the user chose the folder, so it is a command line error; an empty one
  // means the search found nothing, and the program cannot run.
  if (!data)
    return subject.empty() ? Fail(frontend::Stop::CannotRun, error) : FailOption(subject, error);
  options.assetsDir = (*data / "assets").string();
  options.scenesDir = (*data / "scenes").string();

  if (!words_dir.empty()) {
    if (const engine::Status checked = frontend::CheckWordsDir(words_dir); !checked)
      return FailOption("--words", checked.fault().Message());
    options.wordsDir = words_dir;
  }
  if (!ads_file.empty()) {
    // A ConfigError here concerns the file the user named, so it is reported against --ads and not
    // as a failure of the game.
    try {
      options.ads = adsdk::LoadBehaviourFile(ads_file);
    } catch (const adsdk::ConfigError& e) {
      return FailOption("--ads", e.what());
    }
  }

  // Read the script before the game starts, so a wrong path prints nothing else.
  std::istringstream script_file;
  // Points at standard input unless a script file is read below. The stream for the file is
  // declared outside that block because the session reads through this pointer much later.
  std::istream* script = &std::cin;
  // A save code command reads no script, and "-" keeps standard input. A file is read whole, up to
  // kMaxScriptBytes, and its text moved into the stream.
  if (!save_code_command && script_path != "-") {
    engine::Result<std::string> text = engine::ReadBoundedFile(script_path, cli::kMaxScriptBytes);
    if (!text) return FailOption(script_path, text.fault().what + " (the script)");
    script_file.str(std::move(*text));
    script = &script_file;
  }

  std::unique_ptr<engine::SqlitePrefs> store;
  if (!store_path.empty()) {
    // Opens with the default options, so prepare_in_background is off: the file's last step is
    // done when this returns, and the warnings printed below are complete without a call to
    // FinishOpening().
    store = engine::SqlitePrefs::Open(store_path, &error);
    if (!store)
      return Fail(frontend::Stop::SaveRefused,
                  frontend::StopLine("--store", "", error + " (the file is left as it was)"));
    for (const std::string& warning : store->warnings())
      std::cerr << "lexitrail-cli: " << warning << '\n';
    // Takes the plain pointer before the next line moves ownership into the options. The store
    // object itself stays where it is, so the pointer remains good for as long as the new owner
    // keeps the store; the callback must not be called after that.
    options.storeError = [s = store.get()] { return s->last_error(); };
    options.store = std::move(store);
  }

  // The store cannot be null here: these commands were refused above without a store path, and a
  // failed Open() has already returned. No session is made, and the helper's result is the exit
  // code.
  if (save_code_command)
    return export_save
               ? frontend::ExportSave(*options.store, std::cout)
               : frontend::ImportSave(kProgram, *options.store, import_code, std::cout, std::cerr);

  int code = 0;
  try {
    // The options, with the store in them, are moved into the session and must not be read after
    // this line. Construction is inside the try block so that faults in loading and in running
    // reach the same handlers.
    cli::Session session(std::move(options), std::cout);
    code = session.Run(*script);
  } catch (const engine::FaultError& e) {
    // A faulty list from --words is what the command line gave; anything else is the game's own.
    const bool given = !words_dir.empty() && e.fault().file.rfind(words_dir, 0) == 0;
    // The fault counts as the user's input when its file name begins with the --words folder: with
    // --words lists, a fault in lists/antonyms.txt gives BadInput. Without --words it is
    // CannotRun.
    return Fail(given ? frontend::Stop::BadInput : frontend::Stop::CannotRun, e.what());
  } catch (const engine::SceneError& e) {
    return Fail(frontend::Stop::CannotRun, e.what());
  } catch (const std::exception& e) {
    // This general handler stays last because handlers are tried in order; placed first, it would
    // also take every exception type derived from std::exception.
    return Fail(frontend::Stop::CannotRun, std::string("the game could not start: ") + e.what());
  }
  // A save that failed during the run is still pending: one last try, and say so if it fails.
  if (store && store->pending_count() > 0 && !store->Save())
    return Fail(frontend::Stop::NotSaved,
                "the last changes to the progress could not be saved to " +
                    engine::ShownName(store->path()) + ": " + store->last_error());
  return code;
}
