/*
 * Turns the argument list into options, or into an exit code and a text for the caller to print.
 * CLI11 first fills local strings and the flags; the code then converts and checks the options
 * that were given, one after another. The first problem ends the parse, so a result with `exit`
 * set may hold options that are only partly filled in.
 */
#include "frontends/desktop/options.h"

#include <CLI/CLI.hpp>

#include "frontends/common/command_line.h"
#include "frontends/common/size_text.h"

namespace desktop {

namespace {

// The window's sides in screen coordinates.
constexpr int kMinWindowSide = 100;
constexpr int kMaxWindowSide = 10000;

// Matches exactly, case included, for both the option and the environment variable; the caller
// words the error, since only it knows where the name came from.
std::optional<RendererKind> RendererFromName(const std::string& name) {
  if (name == "software") return RendererKind::Software;
  if (name == "accelerated") return RendererKind::Accelerated;
  return std::nullopt;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args,
                             const std::optional<std::string>& rendererEnv) {
  ParseResult result;
  DesktopOptions& o = result.options;
  CLI::App app{"Lexitrail: follow the trail of letters to find the word.", "lexitrail"};
  app.footer(frontend::ExitCodesHelp());
  frontend::AddVersion(app);
  // CLI11 keeps references to these strings and writes to them while parsing, so they must outlive
  // the ParseArguments call.
  std::string data_dir, window, seed, words, ads, state, record, renderer, date;
  app.add_option("--data-dir", data_dir,
                 "Folder of the saved progress, created if missing (default: the user's data "
                 "folder for Lexitrail)")
      ->type_name("DIR");
  app.add_option("--window", window, "Window size in screen coordinates, WxH (default 450x800)")
      ->type_name("WxH");
  app.add_option("--seed", seed,
                 "Seed of the random source, 0 to 18446744073709551615 (tests and replays)")
      ->type_name("N");
  app.add_option("--words", words,
                 "Read antonyms.txt, homophones.txt and synonyms.txt from this folder")
      ->type_name("DIR");
  app.add_option("--date", date,
                 "Today's date for the daily puzzle, instead of the clock's (tests and replays)")
      ->type_name("YYYY-MM-DD");
  app.add_option("--ads", ads, "JSON file with the simulated ad networks' behaviour")
      ->type_name("FILE");
  app.add_option("--state-file", state,
                 "Rewrite this file with the game's state as JSON after every change")
      ->type_name("PATH");
  app.add_option("--record", record,
                 "Write the session's input as a lexitrail-cli script to this file")
      ->type_name("FILE");
  app.add_option("--renderer", renderer,
                 "software (default) or accelerated (the GPU); also LEXITRAIL_RENDERER")
      ->type_name("KIND");
  app.add_flag("--stats", o.stats,
               "At exit, print how long the frames took to draw, per screen (percentiles)");
  app.add_flag("--verbose", o.verbose,
               "Show the log's information lines in the terminal too (warnings and errors are "
               "always shown; every line goes to lexitrail.log beside the saved progress)");
  std::string import_code;
  app.add_flag("--export", o.exportSave,
               "Print the save code of the saved progress, to carry it to another device, and "
               "exit");
  app.add_option("--import", import_code,
                 "Replace the saved progress with the save code's (in one save), say what it "
                 "held, and exit")
      ->type_name("CODE");

  // Captures `result` by reference and returns a copy, so each early exit is a single return
  // statement.
  auto stop = [&](frontend::CommandLineExit why) {
    result.exit = true;
    result.exitCode = why.code;
    result.output = std::move(why.output);
    return result;
  };
  auto fail = [&](const std::string& subject, const std::string& problem) {
    return stop(frontend::BadCommandLine(app.get_name(), subject, problem));
  };
  // Has to run before the count() checks below, which ask what it parsed.
  if (auto why = frontend::ParseArguments(app, args)) return stop(std::move(*why));

  // count() separates an option that was given from one left out, so the optional fields stay
  // unset unless the player named them.
  if (app.count("--data-dir")) o.dataDir = data_dir;
  if (app.count("--import")) {
    // The flag was already written into `o` during parsing, so this one check catches the pair in
    // either order on the command line.
    if (o.exportSave) return fail("--export", "cannot be given with --import");
    o.importCode = import_code;
  }
  if (app.count("--window")) {
    const auto size = frontend::ParseSizeText(window, kMinWindowSide, kMaxWindowSide);
    // The limits are spelled out in this message, so it must change together with kMinWindowSide
    // and kMaxWindowSide.
    if (!size)
      return fail("--window",
                  "expected WxH with sides from 100 to 10000, got " + frontend::Given(window));
    o.windowWidth = size->width;
    o.windowHeight = size->height;
  }
  if (app.count("--seed")) {
    o.seed = frontend::ParseSeedText(seed);
    // Tests whether a seed was parsed, not its value: 0 is a valid seed and passes.
    if (!o.seed) return fail("--seed", frontend::SeedProblem(seed));
  }
  if (app.count("--words")) o.wordsDir = words;
  if (app.count("--date")) {
    std::string why;
    o.date = game::ParseDate(date, &why);
    if (!o.date) return fail("--date", why);
  }
  if (app.count("--ads")) o.adsFile = ads;
  if (app.count("--state-file")) o.stateFile = state;
  if (app.count("--record")) o.recordFile = record;
  if (app.count("--renderer")) {
    auto kind = RendererFromName(renderer);
    if (!kind)
      return fail("--renderer",
                  "expected software or accelerated, got " + frontend::Given(renderer));
    o.renderer = *kind;
  } else if (rendererEnv && !rendererEnv->empty()) {
    // Reached only without --renderer, so a bad value in the variable cannot stop a run that names
    // its renderer; an empty variable counts as unset and keeps the software default.
    auto kind = RendererFromName(*rendererEnv);
    if (!kind)
      return fail("LEXITRAIL_RENDERER",
                  "expected software or accelerated, got " + frontend::Given(*rendererEnv));
    o.renderer = *kind;
  }
  return result;
}

}  // namespace desktop
