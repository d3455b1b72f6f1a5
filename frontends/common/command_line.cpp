/*
 * Turns program arguments into either a go-ahead or a finished message with its exit code. A
 * caller sets up its CLI11 app, lets AddVersion add the version flag, then runs ParseArguments,
 * which converts CLI11's exceptions, leftover words and empty values into CommandLineExit values.
 * Nothing here prints or exits; the caller does both with what it gets back. Seed text is checked
 * separately, after parsing, and its problem text is meant to go through BadCommandLine too.
 */
#include "frontends/common/command_line.h"

#include <charconv>
#include <sstream>

#ifndef LEXITRAIL_VERSION
#error "LEXITRAIL_VERSION comes from the project's version in the top-level CMakeLists.txt"
#endif

namespace frontend {

namespace {

// The option an ArgumentMismatch is about: CLI11 starts its message with the option's name.
std::string OptionNamed(const std::string& message) {
  // "--seed: ..." gives "--seed"; a message that does not begin with a dash gives an empty name,
  // and the caller then quotes CLI11's whole text.
  const auto colon = message.find(':');
  if (colon == std::string::npos || message.rfind("-", 0) != 0) return {};
  return message.substr(0, colon);
}

}  // namespace

const char* Version() {
  return LEXITRAIL_VERSION;
}

CommandLineExit BadCommandLine(const std::string& program, const std::string& subject,
                               const std::string& problem) {
  return {kExitBadCommandLine,
          StopLine(program, subject, problem) + "\nRun " + program + " --help for the options.\n"};
}

std::string Given(const std::string& value) {
  return "'" + engine::ShownName(value) + "'";
}

// Reads the app's name and description at the time of the call, so both must be set before it; a
// second call would put the version line in the description twice.
void AddVersion(CLI::App& app) {
  const std::string line = app.get_name() + " " + Version();
  app.set_version_flag("--version", line, "Print the program's name and version and exit");
  app.description(line + "\n" + app.get_description());
}

std::optional<CommandLineExit> ParseArguments(CLI::App& app, const std::vector<std::string>& args) {
  const std::string program = app.get_name();
  // Unknown words are collected rather than thrown, so that they can be named one by one.
  app.allow_extras();
  // These pointers borrow from args, which must stay unchanged until parse returns.
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::CallForHelp& e) {
    // exit() writes the help text into the streams given to it, so it is captured here rather than
    // printed.
    std::ostringstream out, err;
    app.exit(e, out, err);
    return CommandLineExit{0, out.str()};
  } catch (const CLI::CallForAllHelp& e) {
    std::ostringstream out, err;
    app.exit(e, out, err);
    return CommandLineExit{0, out.str()};
  } catch (const CLI::CallForVersion& e) {
    return CommandLineExit{0, std::string(e.what()) + "\n"};
  } catch (const CLI::RequiredError& e) {
    // Names the first required option that was not given; if no option fits, CLI11's own text is
    // used below.
    for (const CLI::Option* option : app.get_options())
      if (option->get_required() && option->count() == 0)
        return BadCommandLine(program, option->get_name(), "missing; it is required");
    return BadCommandLine(program, "command line", e.what());
  } catch (const CLI::ArgumentMismatch& e) {
    const std::string option = OptionNamed(e.what());
    if (!option.empty()) {
      // CLI11 reports an option given twice the same way as one given no value.
      for (const CLI::Option* o : app.get_options())
        if (o->check_name(option) && o->count() > 1)
          return BadCommandLine(program, option, "given more than once; give it once");
      return BadCommandLine(program, option, "needs a value");
    }
    return BadCommandLine(program, "command line", e.what());
  } catch (const CLI::ParseError& e) {
    // ParseError is the base of the types caught above, so this handler has to stay last or it
    // would take their cases.
    return BadCommandLine(program, "command line", e.what());
  }
  const std::vector<std::string> extras = app.remaining();
  if (!extras.empty()) {
    // Only the first leftover word is reported. "--foo=3" is named as "--foo", while a lone "-"
    // counts as a stray argument.
    const std::string& word = extras.front();
    if (word.size() > 1 && word[0] == '-')
      return BadCommandLine(program, word.substr(0, word.find('=')), "not an option of " + program);
    return BadCommandLine(program, word, "unexpected argument");
  }
  // An empty value names nothing: taken as "the default" it would quietly play without a save
  // (--store '') or read other files than the ones meant.
  for (const CLI::Option* option : app.get_options()) {
    // Options that can stand without a value, such as flags, and options not given at all have
    // nothing to check.
    if (option->get_expected_min() == 0 || option->count() == 0) continue;
    for (const std::string& value : option->results())
      if (value.empty())
        return BadCommandLine(program, option->get_name(),
                              "the value is empty (expected " + option->get_type_name() + ")");
  }
  return std::nullopt;
}

std::optional<uint64_t> ParseSeedText(const std::string& text) {
  uint64_t seed = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, seed);
  // from_chars takes no leading space or sign for an unsigned type and reports overflow, so
  // 18446744073709551616 fails through ec. "12x" parses as 12 but stops before the end, which the
  // second test catches.
  if (ec != std::errc() || stop != end) return std::nullopt;
  return seed;
}

std::string SeedProblem(const std::string& text) {
  return "expected a whole number from 0 to 18446744073709551615, got " + Given(text);
}

}  // namespace frontend
