#include "frontends/desktop/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <sstream>

namespace desktop {

namespace {

std::optional<RendererKind> RendererFromName(const std::string& name) {
  if (name == "software") return RendererKind::Software;
  if (name == "accelerated") return RendererKind::Accelerated;
  return std::nullopt;
}

}  // namespace

std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  int size[2] = {0, 0};
  const std::string parts[2] = {text.substr(0, x), text.substr(x + 1)};
  for (int i = 0; i < 2; ++i) {
    const std::string& p = parts[i];
    auto [end, err] = std::from_chars(p.data(), p.data() + p.size(), size[i]);
    if (p.empty() || err != std::errc() || end != p.data() + p.size()) return std::nullopt;
    if (size[i] < 100 || size[i] > 10000) return std::nullopt;
  }
  return std::pair<int, int>{size[0], size[1]};
}

ParseResult ParseCommandLine(const std::vector<std::string>& args,
                             const std::optional<std::string>& rendererEnv) {
  ParseResult result;
  DesktopOptions& o = result.options;
  CLI::App app{"Lexitrail: follow the trail of letters to find the word.", "lexitrail"};
  std::string data_dir, window, words, ads, state, record, renderer;
  uint64_t seed = 0;
  app.add_option("--data-dir", data_dir,
                 "Folder of the saved progress, created if missing (default: the user's data "
                 "folder for Lexitrail)");
  app.add_option("--window", window, "Window size in screen coordinates, WxH (default 450x800)");
  app.add_option("--seed", seed, "Seed of the random source, for tests and replays");
  app.add_option("--words", words,
                 "Read antonyms.txt, homophones.txt and synonyms.txt from this folder");
  app.add_option("--ads", ads, "JSON file with the simulated ad networks' behaviour");
  app.add_option("--state-file", state,
                 "Rewrite this file with the game's state as JSON after every change");
  app.add_option("--record", record,
                 "Write the session's input as a lexitrail-cli script to this file");
  app.add_option("--renderer", renderer,
                 "software (default) or accelerated (the GPU); also LEXITRAIL_RENDERER");

  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& e) {
    result.exit = true;
    result.exitCode = app.exit(e, out, err) == 0 ? 0 : 2;
    result.output = out.str() + err.str();
    return result;
  }

  auto fail = [&](const std::string& message) {
    result.exit = true;
    result.exitCode = 2;
    result.output = "lexitrail: " + message + "\nRun with --help for more information.\n";
    return result;
  };
  if (app.count("--data-dir")) {
    if (data_dir.empty()) return fail("--data-dir needs a folder");
    o.dataDir = data_dir;
  }
  if (app.count("--window")) {
    auto size = ParseWindowSize(window);
    if (!size)
      return fail("--window: expected WxH with sides from 100 to 10000, got '" + window + "'");
    o.windowWidth = size->first;
    o.windowHeight = size->second;
  }
  if (app.count("--seed")) o.seed = seed;
  if (app.count("--words")) o.wordsDir = words;
  if (app.count("--ads")) o.adsFile = ads;
  if (app.count("--state-file")) o.stateFile = state;
  if (app.count("--record")) o.recordFile = record;
  if (app.count("--renderer")) {
    auto kind = RendererFromName(renderer);
    if (!kind) return fail("--renderer: expected software or accelerated, got '" + renderer + "'");
    o.renderer = *kind;
  } else if (rendererEnv && !rendererEnv->empty()) {
    auto kind = RendererFromName(*rendererEnv);
    if (!kind)
      return fail("LEXITRAIL_RENDERER: expected software or accelerated, got '" + *rendererEnv +
                  "'");
    o.renderer = *kind;
  }
  return result;
}

}  // namespace desktop
