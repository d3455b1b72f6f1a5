// What both programs' command lines share: --version, the one form of every error, --seed.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontends/common/exit_codes.h"

namespace frontend {

// The exit code of a command line that cannot be used.
inline const int kExitBadCommandLine = ExitCode(Stop::BadInput);

// Why a program stops before it runs: --help or --version (code 0, output for standard output),
// or a bad command line (code 2, output for standard error).
struct CommandLineExit {
  int code = 0;
  std::string output;
};

// The version of both programs, set once in the top-level CMakeLists.txt.
const char* Version();

// The one form of every command-line error: "PROGRAM: SUBJECT: PROBLEM", where SUBJECT is the
// option (or the argument, or the variable) at fault, then where to read the usage.
CommandLineExit BadCommandLine(const std::string& program, const std::string& subject,
                               const std::string& problem);

// A value from the command line as a message quotes it: 'VALUE', on one line whatever it holds.
std::string Given(const std::string& value);

// Gives the app --version ("PROGRAM VERSION") and the same line at the top of its --help.
void AddVersion(CLI::App& app);

// Parses the arguments (args[0] is the program). Nothing when the program goes on; else why it
// stops, with every mistake CLI11 finds (an unknown option, a stray argument, a missing value
// or a missing required argument) and every empty value put in the one form of BadCommandLine.
std::optional<CommandLineExit> ParseArguments(CLI::App& app, const std::vector<std::string>& args);

// A --seed value: a whole number from 0 to 2^64 - 1 in decimal digits only (no sign, no space).
std::optional<uint64_t> ParseSeedText(const std::string& text);

// What BadCommandLine says of a --seed value that ParseSeedText refused.
std::string SeedProblem(const std::string& text);

}  // namespace frontend
