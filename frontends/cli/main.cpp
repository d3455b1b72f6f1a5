// lexitrail-cli: runs the real game without a window, from a script, on the virtual clock.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "adsdk/config.h"
#include "engine/store_sqlite/sqlite_prefs.h"
#include "frontends/cli/script.h"
#include "frontends/common/data_dir.h"
#include "frontends/common/size_text.h"
#include "game/config.h"

namespace fs = std::filesystem;

namespace {

constexpr int kExitBadInput = 2;

int Fail(const std::string& message) {
  std::cerr << "lexitrail-cli: " << message << '\n';
  return kExitBadInput;
}

// Where the game's data lives: --data or LEXITRAIL_DATA_DIR when given (and then it must hold
// the data); else the source tree for the program in its build folder, and <datadir>/lexitrail
// beside an installed one.
std::optional<fs::path> FindGameData(const std::string& option, const char* argv0,
                                     std::string* error) {
  const char* env = std::getenv("LEXITRAIL_DATA_DIR");
  std::string chosen, named;
  if (!option.empty()) {
    chosen = option;
    named = "--data " + option;
  } else if (env != nullptr && *env != '\0') {
    chosen = env;
    named = std::string("LEXITRAIL_DATA_DIR=") + env;
  }
  if (!chosen.empty()) {
    if (frontend::IsDataDir(chosen)) return fs::path(chosen);
    *error = named + ": expected a folder holding scenes/TitleScene.json and assets/config.json";
    return std::nullopt;
  }
  frontend::DataDirPlaces places = frontend::BuiltPlaces();
  places.exeDir = frontend::ExecutableDir(argv0);
  if (auto dir = frontend::FindDataDir(frontend::DataDirCandidates(places))) return fs::path(*dir);
  *error = "cannot find the game's data (scenes/ and assets/) next to " + places.exeDir +
           " or in " + places.installDir + "; give --data DIR";
  return std::nullopt;
}

std::string CheckWordsDir(const std::string& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return "--words " + dir + ": not a folder";
  for (const char* name : {"antonyms.txt", "homophones.txt", "synonyms.txt"}) {
    const fs::path file = fs::path(dir) / name;
    std::ifstream in(file);
    if (!in) return "--words " + dir + ": cannot read " + file.string();
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Runs Lexitrail without a window: reads a script of commands (one a line) and prints\n"
      "one line per event on standard output. Exit code 0 when the script ran to its end,\n"
      "2 when a line or an option could not be used.",
      "lexitrail-cli"};
  std::string script_path;
  std::string seed_text;
  std::string store_path;
  std::string words_dir;
  std::string screen_text = "750x1334";
  float dpi = 320;
  std::string ads_file;
  std::string data_dir;
  app.add_option("SCRIPT", script_path, "the script file, or - to read it from standard input")
      ->type_name("FILE")
      ->required();
  auto* seed_option =
      app.add_option("--seed", seed_text, "seed of the random source (default: from the OS)")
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
  app.add_option("--dpi", dpi, "screen density, 0 when unknown")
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
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? 0 : kExitBadInput;
  }

  cli::SessionOptions options;
  const auto screen = frontend::ParseSizeText(screen_text);
  if (!screen)
    return Fail("--screen " + screen_text + ": expected WIDTHxHEIGHT in pixels, like 750x1334");
  options.screen.width = screen->width;
  options.screen.height = screen->height;
  if (!(dpi >= 0 && dpi <= 10000)) return Fail("--dpi: expected a density from 0 to 10000");
  options.screen.dpi = dpi;
  if (seed_option->count() > 0) {
    uint64_t seed = 0;
    const char* end = seed_text.data() + seed_text.size();
    const auto [stop, ec] = std::from_chars(seed_text.data(), end, seed);
    if (ec != std::errc() || stop != end)
      return Fail("--seed " + seed_text +
                  ": expected a whole number from 0 to 18446744073709551615");
    options.seed = seed;
  }

  std::string error;
  const std::optional<fs::path> data = FindGameData(data_dir, argv[0], &error);
  if (!data) return Fail(error);
  options.assetsDir = (*data / "assets").string();
  options.scenesDir = (*data / "scenes").string();

  if (!words_dir.empty()) {
    if (std::string problem = CheckWordsDir(words_dir); !problem.empty()) return Fail(problem);
    options.wordsDir = words_dir;
  }
  if (!ads_file.empty()) {
    try {
      options.ads = adsdk::LoadBehaviourFile(ads_file);
    } catch (const adsdk::ConfigError& e) {
      return Fail(std::string("--ads: ") + e.what());
    }
  }

  // Read the script before the game starts, so a wrong path prints nothing else.
  std::ifstream script_file;
  std::istream* script = &std::cin;
  if (script_path != "-") {
    script_file.open(script_path);
    if (!script_file)
      return Fail("cannot read the script " + script_path + ": " + std::strerror(errno));
    script = &script_file;
  }

  std::unique_ptr<engine::SqlitePrefs> store;
  if (!store_path.empty()) {
    store = engine::SqlitePrefs::Open(store_path, &error);
    if (!store) return Fail("--store: " + error);
    for (const std::string& warning : store->warnings())
      std::cerr << "lexitrail-cli: " << warning << '\n';
    options.store = store.get();
    options.storeError = [s = store.get()] { return s->last_error(); };
  }

  try {
    cli::Session session(std::move(options), std::cout);
    return session.Run(*script);
  } catch (const game::ConfigError& e) {
    return Fail(e.what());
  } catch (const engine::SceneError& e) {
    return Fail(e.what());
  } catch (const std::exception& e) {
    return Fail(std::string("the game could not start: ") + e.what());
  }
}
