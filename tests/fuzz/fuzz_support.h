// What the fuzz targets share: the game's data in the source tree, a scratch folder of the
// process's own, and a whole game session run from script lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "frontends/cli/script.h"

namespace fuzz {

inline std::string SourceDir() {
  return LEXITRAIL_SOURCE_DIR;
}

// A folder for this process's files, made once and emptied at exit by nobody: the test's build
// folder holds it.
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() /
             ("lexitrail_fuzz_" + std::to_string(static_cast<long>(::getpid())));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The longest wait a fuzzed session runs: longer ones are cut to this, so that one input cannot
// take minutes of virtual frames (the driver itself accepts a day).
inline constexpr double kMaxFuzzWaitSeconds = 6;
// At most this many commands of one input run.
inline constexpr int kMaxFuzzCommands = 400;

// Runs the script text against the session, line by line, until a line cannot run.
inline void RunScript(cli::Session& session, std::string_view script) {
  int commands = 0;
  size_t begin = 0;
  while (begin <= script.size() && commands < kMaxFuzzCommands) {
    size_t end = script.find('\n', begin);
    if (end == std::string_view::npos) end = script.size();
    const std::string_view line = script.substr(begin, end - begin);
    begin = end + 1;
    if (line.size() > cli::kMaxScriptLineBytes) return;
    try {
      std::optional<cli::Command> command = cli::ParseLine(line);
      if (!command) continue;
      ++commands;
      if (command->verb == cli::Verb::Wait && command->seconds > kMaxFuzzWaitSeconds)
        command->seconds = kMaxFuzzWaitSeconds;
      session.Execute(*command);
    } catch (const cli::ScriptError&) {
      return;
    }
  }
}

// Options for a session on the game's own data and the small test lists.
inline cli::SessionOptions GameOptions(uint64_t seed) {
  cli::SessionOptions options;
  options.assetsDir = SourceDir() + "/assets";
  options.scenesDir = SourceDir() + "/scenes";
  options.wordsDir = SourceDir() + "/tests/data/words";
  options.seed = seed;
  return options;
}

}  // namespace fuzz
