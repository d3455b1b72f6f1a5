// The headless driver's script: one command a line, run against the real game on the
// virtual clock, with every event written to an output stream as one line.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "adsdk/config.h"
#include "engine/engine.h"
#include "engine/keys.h"
#include "engine/prefs.h"
#include "frontends/common/game_session.h"

namespace cli {

// A script line that cannot run; what() says what was expected and what was found.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Verb {
  Wait,
  Tap,
  Press,
  Enter,
  Release,
  Cancel,
  Back,
  Drag,
  Solve,
  Set,
  AdFill,
  AdOutcome,
  AdClose,
  Text,
  Dump,
  Echo,
  Key,
  Date,
  Paste
};

// One parsed script line. Only the members its verb uses are set.
struct Command {
  Verb verb = Verb::Echo;
  double seconds = 0;              // wait
  std::vector<std::string> names;  // tap, press, enter, text: one; drag: one or more
  std::string key;                 // set; dump MEMBER
  int32_t value = 0;               // set
  adsdk::Network network = adsdk::Network::Mobile;  // ad fill, ad outcome
  bool fill = true;                                 // ad fill
  adsdk::RewardedOutcome rewarded = adsdk::RewardedOutcome::EarnedThenClosed;  // ad outcome first
  adsdk::VideoOutcome video = adsdk::VideoOutcome::Finished;                   // ad outcome second
  std::string words;                         // echo, paste: joined by single spaces
  engine::Key pressed = engine::Key::Enter;  // key
  std::optional<game::CivilDate> date;       // date YYYY-MM-DD
  int64_t days = 0;                          // date +N / -N
};

// How far one `date +N` may move the calendar (about a century).
inline constexpr int64_t kMaxDateMoveDays = 36500;

// The longest `wait` one line may ask for (a day of virtual time); more is taken for a typo.
inline constexpr double kMaxWaitSeconds = 86400;

// The largest script file read, and the longest line of any script (a file or standard input).
inline constexpr std::uintmax_t kMaxScriptBytes = 64 * 1024 * 1024;
inline constexpr size_t kMaxScriptLineBytes = 4096;

// Parses one line. Nothing for a blank line or a comment ("#" first); throws ScriptError for a
// malformed one.
std::optional<Command> ParseLine(std::string_view line);

// How a session starts the game.
struct SessionOptions {
  std::string assetsDir = "assets";
  std::string scenesDir = "scenes";
  std::optional<std::string> wordsDir;  // the three word lists from here instead
  std::optional<uint64_t> seed;         // none: seeded from the operating system
  std::optional<game::CivilDate> date;  // today for the daily; none: the local clock's date
  engine::Screen screen;
  adsdk::BehaviourConfig ads;
  // The durable store, handed to the session; null keeps the preferences in memory.
  std::unique_ptr<engine::PrefsStore> store;
  // Why the store's last save failed, for the error line of `set`.
  std::function<std::string()> storeError;
};

// A running game driven by script lines. Everything it prints goes to `out`: "log LINE" for each
// line the game logs, and the lines of `text`, `echo`, `dump` and errors.
class Session {
 public:
  // Starts the game on the title screen. Throws game::ConfigError or engine::SceneError.
  Session(SessionOptions options, std::ostream& out);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs the script line by line. Returns 0 once it has run to its end, or 2 after printing
  // "error N: MESSAGE" for the first line N that cannot run (or that is longer than
  // kMaxScriptLineBytes).
  int Run(std::istream& script);
  // Parses and runs one line; throws ScriptError when it cannot run.
  void RunLine(std::string_view line);
  // Runs one command; throws ScriptError when it cannot run.
  void Execute(const Command& command);

  engine::Engine& engine() { return session_.engine(); }
  adsdk::Simulation& ads() { return session_.ads(); }
  game::Game& game() { return session_.game(); }
  // Click sounds played since the game started.
  int Clicks() const { return session_.clicks(); }
  // Whether the script's pointer holds a press, as the pointer routing sees it.
  bool pointerPressed() const { return session_.pointerPressed(); }

 private:
  // The one active object the name or path matches; throws ScriptError naming what matched.
  engine::Object& Resolve(const std::string& name, const char* verb) const;
  void Drag(const std::vector<std::string>& names, const char* verb);
  // Throws unless a press at the object's centre would reach the game now (no ad over it).
  engine::Vec2 PressPoint(const engine::Object& object, const char* verb);
  // Runs the clock on to the end of the moment a new screen takes no presses, if it is in it.
  void WaitOutNewScreen();
  // The pointer goes down at p, first letting go of a press still held, without a click.
  void Press(engine::Vec2 p);
  void Print(const std::string& line);
  // The script ended (or stopped at an error): settles the game as a quit would, flushes.
  void Stop();

  std::ostream& out_;
  SessionOptions options_;
  game::MemoryTransfer* clipboard_;  // what IMPORT reads and EXPORT fills; the session owns it
  frontend::GameSession session_;
  engine::Vec2 pointer_{-1, -1};  // where the script's pointer is
};

}  // namespace cli
