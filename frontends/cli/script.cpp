/*
 * Turns lines of script text into commands and plays them against a running game. ParseLine checks
 * the form of a line and fills a Command without touching the game; Execute then looks up objects,
 * drives the pointer, clock, ads and calendar, and prints results. Either step reports trouble by
 * throwing ScriptError, which Run turns into a numbered error line and exit code 2. Pointer
 * commands share one remembered position, so a press, its moves and its release may come from
 * separate lines. Command results, game log lines and shared texts go to the same output stream in
 * the order they happen.
 */
#include "frontends/cli/script.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>

#include "engine/widgets.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"
#include "game/state/state_json.h"

namespace cli {

namespace {

// Shown only in the unknown-command error. It is kept by hand beside the branches of ParseLine, so
// a new verb has to be added in both places.
constexpr const char* kVerbs =
    "wait, tap, press, enter, release, cancel, drag, solve, key, back, set, ad, date, text, dump, "
    "echo, paste";

// Splits on runs of spaces and tabs, with no quoting or escapes, so no word can hold a blank. "
// tap  a " gives "tap" and "a"; a blank line gives an empty list.
std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    // At trailing blanks end equals i; skipping that case keeps empty words out, which lets
    // callers read the first character of a word unchecked.
    if (end > i) words.emplace_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// Throws unless the line holds exactly `count` words after the verb.
void ExpectArgs(const std::vector<std::string>& words, size_t count, const std::string& usage) {
  // Needs at least the verb in words: on an empty list the unsigned subtraction would wrap round.
  // ParseLine returns before this for blank lines.
  if (words.size() - 1 == count) return;
  throw ScriptError("expected '" + usage + "', got " + std::to_string(words.size() - 1) +
                    (words.size() - 1 == 1 ? " word" : " words") + " after '" + words[0] + "'");
}

// A name or a path of names joined by "/", none of them empty.
std::string CheckName(const std::string& name, const std::string& verb) {
  // Each pass checks one segment. For "a//b" the first is "a", then begin is 2 and the next slash
  // is also at 2, so the segment is empty and the name is refused. A trailing slash fails too, as
  // begin then equals the size.
  size_t begin = 0;
  while (true) {
    const size_t end = name.find('/', begin);
    const size_t stop = end == std::string::npos ? name.size() : end;
    if (stop == begin)
      throw ScriptError(verb +
                        ": expected an object name or a path like 'canvasRequests/btnOK', got " +
                        Quoted(name) + " with an empty name in it");
    if (end == std::string::npos) return name;
    begin = end + 1;
  }
}

// Plain decimal seconds: digits with an optional fraction ("2", "2.5", ".5").
double ParseSeconds(const std::string& text) {
  // This scan is stricter than from_chars, which would also take a minus sign, "inf" or "nan". The
  // flag doubles as the verdict: "." alone never sets it, and a second point or a foreign
  // character clears it and ends the scan.
  bool digits = false;
  bool point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      digits = false;
      break;
    }
  }
  double seconds = 0;
  if (digits) {
    // from_chars ignores the locale, so the point is the decimal mark on every machine. The number
    // must use up the whole text, and one too large for a double is refused through ec.
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
    digits = ec == std::errc() && end == text.data() + text.size() && std::isfinite(seconds);
  }
  if (!digits)
    throw ScriptError("wait: expected seconds as a decimal number like 2.5, got " + Quoted(text));
  // The limit itself is allowed: 86400 passes and 86400.5 does not. A negative value can't get
  // here, since the scan refuses signs.
  if (seconds > kMaxWaitSeconds)
    throw ScriptError("wait: expected at most " +
                      std::to_string(static_cast<int>(kMaxWaitSeconds)) + " seconds, got " + text);
  return seconds;
}

int32_t ParseInt32(const std::string& text, const std::string& what) {
  // Parsed in 64 bits so that a value just outside the range, such as 2147483648, is read whole
  // and caught by the comparison below; one beyond 64 bits fails through ec instead.
  int64_t value = 0;
  const char* begin = text.data();
  const char* last = text.data() + text.size();
  // One sign at most: "+-5" is a typo, not -5.
  if (begin != last && *begin == '+') ++begin;
  // from_chars accepts a leading minus but not a plus, so the plus is skipped by hand. begin
  // differs from text.data() only after that skip, which is why "-5" passes and "+-5" doesn't.
  const bool second_sign = begin != last && begin != text.data() && *begin == '-';
  const auto [end, ec] = std::from_chars(begin, last, value);
  if (second_sign || ec != std::errc() || end != last || begin == last || value < INT32_MIN ||
      value > INT32_MAX)
    throw ScriptError(what + ": expected a 32-bit integer (" + std::to_string(INT32_MIN) + " to " +
                      std::to_string(INT32_MAX) + "), got " + Quoted(text));
  return static_cast<int32_t>(value);
}

adsdk::Network ParseNetwork(const std::string& text, const std::string& usage) {
  if (text == "first") return adsdk::Network::Mobile;
  if (text == "second") return adsdk::Network::Placement;
  throw ScriptError("expected '" + usage + "' with network first or second, got " + Quoted(text));
}

// The counts given to ExpectArgs include the sub-command: "ad fill first on" has three words after
// "ad".
Command ParseAd(const std::vector<std::string>& words) {
  Command command;
  const std::string sub = words.size() > 1 ? words[1] : "";
  if (sub == "fill") {
    const std::string usage = "ad fill first|second on|off";
    ExpectArgs(words, 3, usage);
    command.verb = Verb::AdFill;
    command.network = ParseNetwork(words[2], usage);
    if (words[3] != "on" && words[3] != "off")
      throw ScriptError("expected '" + usage + "', got " + Quoted(words[3]) +
                        " instead of on or off");
    command.fill = words[3] == "on";
    return command;
  }
  if (sub == "outcome") {
    // The quotes in the middle are deliberate: ExpectArgs and ParseNetwork put one quote before
    // and one after the whole text, so the two forms come out quoted separately.
    const std::string usage =
        "ad outcome first earned|closed|failed' or 'ad outcome second finished|skipped|failed";
    ExpectArgs(words, 3, usage);
    command.verb = Verb::AdOutcome;
    command.network = ParseNetwork(words[2], usage);
    const std::string& outcome = words[3];
    // Each network has its own outcome words and its own field. "skipped" is refused for first and
    // "closed" for second, while "failed" is valid for both but sets a different member. Execute
    // picks the field by the same test on network.
    if (command.network == adsdk::Network::Mobile) {
      if (outcome == "earned")
        command.rewarded = adsdk::RewardedOutcome::EarnedThenClosed;
      else if (outcome == "closed")
        command.rewarded = adsdk::RewardedOutcome::ClosedBeforeReward;
      else if (outcome == "failed")
        command.rewarded = adsdk::RewardedOutcome::FailedToShow;
      else
        throw ScriptError("expected 'ad outcome first earned|closed|failed', got " +
                          Quoted(outcome));
    } else {
      if (outcome == "finished")
        command.video = adsdk::VideoOutcome::Finished;
      else if (outcome == "skipped")
        command.video = adsdk::VideoOutcome::Skipped;
      else if (outcome == "failed")
        command.video = adsdk::VideoOutcome::Failed;
      else
        throw ScriptError("expected 'ad outcome second finished|skipped|failed', got " +
                          Quoted(outcome));
    }
    return command;
  }
  if (sub == "close") {
    ExpectArgs(words, 1, "ad close");
    command.verb = Verb::AdClose;
    return command;
  }
  throw ScriptError("expected 'ad fill', 'ad outcome' or 'ad close', got " +
                    (sub.empty() ? std::string("'ad' alone") : Quoted("ad " + sub)));
}

// The next line of the stream without its line feed: false at the end, and `tooLong` set when it
// holds more than `limit` bytes (the rest of it is not read).
bool NextLine(std::istream& in, std::string& line, size_t limit, bool& tooLong) {
  // Reads straight from the stream buffer, a byte at a time, so an endless line can't grow the
  // string past the limit.
  line.clear();
  tooLong = false;
  std::streambuf* buffer = in.rdbuf();
  bool any = false;
  while (true) {
    // Kept as an int so that a byte of value 255 stays distinct from the end marker.
    const int c = buffer->sbumpc();
    // A last line without a line feed still counts, while a stream ending just after a line feed
    // yields no extra empty line.
    if (c == std::char_traits<char>::eof()) return any;
    any = true;
    if (c == '\n') return true;
    // Tested after the line feed and before the append, so a line of exactly limit bytes passes
    // and the next byte trips it. The remainder stays in the stream, so a caller that read on
    // would get the tail as a new line; Run stops instead.
    if (line.size() == limit) {
      tooLong = true;
      return true;
    }
    line.push_back(static_cast<char>(c));
  }
}

// A line of log or widget text kept on one output line.
std::string OneLine(std::string text) {
  // Readers of the output take one line as one event, so a break inside a text would look like
  // another event. Each break character becomes one space: "a\r\nb" turns into "a", two spaces,
  // "b".
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

std::optional<Command> ParseLine(std::string_view line) {
  const std::vector<std::string> words = SplitWords(line);
  // A "#" starts a comment only as the first character of the first word, after any indent; in
  // "echo # x" it is ordinary text.
  if (words.empty() || words[0][0] == '#') return std::nullopt;
  const std::string& verb = words[0];
  Command command;
  if (verb == "wait") {
    ExpectArgs(words, 1, "wait SECONDS");
    command.verb = Verb::Wait;
    command.seconds = ParseSeconds(words[1]);
  } else if (verb == "tap" || verb == "press" || verb == "enter" || verb == "text") {
    ExpectArgs(words, 1, verb + " NAME");
    command.verb = verb == "tap"     ? Verb::Tap
                   : verb == "press" ? Verb::Press
                   : verb == "enter" ? Verb::Enter
                                     : Verb::Text;
    command.names.push_back(CheckName(words[1], verb));
  } else if (verb == "dump" && words.size() == 2) {
    // One member of the state alone, so a script can follow one part of the game.
    command.verb = Verb::Dump;
    // Not checked here, because the members are known only once the state is built; Execute
    // reports a missing one. An empty key stands for the whole state.
    command.key = words[1];
  } else if (verb == "release" || verb == "cancel" || verb == "solve" || verb == "dump" ||
             verb == "back") {
    // A dump with two or more words after it also lands here and is refused, since the branch
    // above takes exactly one.
    ExpectArgs(words, 0, verb);
    command.verb = verb == "release"  ? Verb::Release
                   : verb == "cancel" ? Verb::Cancel
                   : verb == "solve"  ? Verb::Solve
                   : verb == "back"   ? Verb::Back
                                      : Verb::Dump;
  } else if (verb == "drag") {
    // A single NAME is enough: the pointer then goes down and up at the same spot, with no move
    // between.
    if (words.size() < 2)
      throw ScriptError("expected 'drag NAME NAME ...' with at least one NAME, got none");
    command.verb = Verb::Drag;
    for (size_t i = 1; i < words.size(); ++i) command.names.push_back(CheckName(words[i], verb));
  } else if (verb == "set") {
    ExpectArgs(words, 2, "set KEY VALUE");
    command.verb = Verb::Set;
    if (!engine::IsPlainKey(words[1]))
      throw ScriptError("set: expected a KEY of letters, digits and _ (at most 64), got " +
                        Quoted(OneLine(words[1])));
    command.key = words[1];
    command.value = ParseInt32(words[2], "set " + words[1]);
  } else if (verb == "ad") {
    // Replaces the whole command, including the verb, which ParseAd sets for each sub-command.
    command = ParseAd(words);
  } else if (verb == "key") {
    ExpectArgs(words, 1, "key NAME");
    command.verb = Verb::Key;
    const std::optional<engine::Key> key = engine::KeyFromName(words[1]);
    if (!key)
      throw ScriptError("key: expected one of " + engine::KeyNames() + ", got " + Quoted(words[1]));
    command.pressed = *key;
  } else if (verb == "date") {
    ExpectArgs(words, 1, "date YYYY-MM-DD|+DAYS|-DAYS");
    command.verb = Verb::Date;
    const std::string& arg = words[1];
    // A leading sign means a move relative to the calendar's current day, worked out when the
    // command runs; without one the argument is a full date.
    if (arg[0] == '+' || arg[0] == '-') {
      int64_t days = 0;
      const auto [end, ec] = std::from_chars(arg.data() + 1, arg.data() + arg.size(), days);
      if (arg.size() < 2 || ec != std::errc() || end != arg.data() + arg.size() ||
          days > kMaxDateMoveDays)
        throw ScriptError("date: expected a number of days from 0 to " +
                          std::to_string(kMaxDateMoveDays) + " after the sign, got " +
                          Quoted(OneLine(arg)));
      command.days = arg[0] == '-' ? -days : days;
    } else {
      std::string why;
      command.date = game::ParseDate(arg, &why);
      if (!command.date) throw ScriptError("date: " + OneLine(why));
    }
  } else if (verb == "echo" || verb == "paste") {
    command.verb = verb == "echo" ? Verb::Echo : Verb::Paste;
    // The words are joined again with single spaces, so runs of blanks in the line are not kept.
    // With no words the text stays empty, which is allowed for both verbs.
    for (size_t i = 1; i < words.size(); ++i) command.words += (i > 1 ? " " : "") + words[i];
  } else {
    throw ScriptError("unknown command " + Quoted(verb) + "; expected one of " + kVerbs);
  }
  return command;
}

namespace {

// A shared text comes out as a line of its own, "share TEXT".
class PrintingSharer final : public engine::TextSharer {
 public:
  explicit PrintingSharer(std::ostream& out) : out_(out) {}
  void Share(const std::string& text, engine::ShareDone done) override {
    out_ << "share " << OneLine(text) << '\n';
    // The callback runs before Share returns, so the game gets its answer at once; it may be
    // empty, hence the test.
    if (done) done("SHARED");
  }

 private:
  std::ostream& out_;
};

// Runs while Session's members are being initialised. It moves the store out of options, leaving
// that pointer null, and hands back through clipboard a plain pointer to an object the services
// own.
frontend::SessionServices ServicesOf(SessionOptions& options, game::MemoryTransfer** clipboard,
                                     std::ostream& out) {
  frontend::SessionServices services;
  services.prefs = std::move(options.store);
  auto transfer = std::make_unique<game::MemoryTransfer>();
  *clipboard = transfer.get();
  services.transfer = std::move(transfer);
  services.sharer = std::make_unique<PrintingSharer>(out);
  return services;
}

}  // namespace

// The order of the members matters: options_ must exist before ServicesOf takes the store from it,
// and clipboard_ must be declared before session_, or its nullptr would overwrite the pointer
// ServicesOf stored. The body reads options_, as the parameter has been moved from.
Session::Session(SessionOptions options, std::ostream& out)
    : out_(out),
      options_(std::move(options)),
      clipboard_(nullptr),
      session_(ServicesOf(options_, &clipboard_, out)) {
  // EXPORT in the settings puts the code on the driver's clipboard; the output shows it.
  clipboard_->onGive = [this](const std::string& code) { Print("clipboard " + code); };
  // Every log line reaches the output as it is written, so it lands between the lines of the
  // commands that caused it.
  engine().log().AddSink(
      [this](engine::LogLevel, const std::string& line) { Print("log " + OneLine(line)); });
  // The log sink is already in place, so lines logged while the game is made and started are
  // printed too.
  game::GameOptions game_options;
  game_options.assetsDir = options_.assetsDir;
  game_options.scenesDir = options_.scenesDir;
  game_options.wordsDir = options_.wordsDir;
  game_options.ads = options_.ads;
  game_options.date = options_.date;
  session_.SetScreen(options_.screen);
  // Tests whether a seed was given, not its value, so a seed of 0 is used as it is.
  session_.MakeGame(std::move(game_options), options_.seed ? *options_.seed : engine::SeedFromOs());
  session_.Start();
  out_.flush();
}

Session::~Session() {
  // Covers callers of RunLine and Execute, which don't flush by themselves.
  out_.flush();
}

void Session::Print(const std::string& line) {
  out_ << line << '\n';
}

int Session::Run(std::istream& script) {
  std::string line;
  int number = 0;
  bool too_long = false;
  while (NextLine(script, line, kMaxScriptLineBytes, too_long)) {
    // Blank lines and comments count as well, so the number in an error matches the line in the
    // script, starting at 1.
    ++number;
    try {
      if (too_long)
        throw ScriptError("the line is longer than " + std::to_string(kMaxScriptLineBytes) +
                          " characters");
      RunLine(line);
    } catch (const ScriptError& e) {
      // This handler has to come before the std::exception one, which would also catch a
      // ScriptError and blame the game for a script mistake.
      Print("error " + std::to_string(number) + ": " + OneLine(e.what()));
      // The game is settled after an error too, so what was played up to the bad line is saved as
      // after a full run.
      Stop();
      return 2;
    } catch (const std::exception& e) {
      Print("error " + std::to_string(number) + ": the game failed: " + OneLine(e.what()));
      Stop();
      return 2;
    }
    // Lets a program reading the output through a pipe see the results of one line before it sends
    // the next.
    out_.flush();
  }
  Stop();
  return 0;
}

void Session::Stop() {
  // The end of the script is the player quitting: what the game would save later is saved now.
  session_.Settle();
  out_.flush();
}

void Session::RunLine(std::string_view line) {
  // NextLine removes only the line feed. In a file with CRLF endings the carriage return would
  // otherwise stick to the last word, and "release" would be an unknown command.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (std::optional<Command> command = ParseLine(line)) Execute(*command);
}

engine::Object& Session::Resolve(const std::string& name, const char* verb) const {
  const std::vector<engine::Object*> found = session_.engine().Find(name, true);
  auto list = [](const std::vector<engine::Object*>& objects) {
    std::string text;
    for (const engine::Object* o : objects) text += (text.empty() ? "" : ", ") + o->Path();
    return text;
  };
  // Several matches are an error rather than a choice of the first, so a script can't silently act
  // on the wrong object.
  if (found.size() == 1) return *found.front();
  const std::string expected = std::string(verb) + ": expected one active object matching " +
                               Quoted(name) + " in scene " +
                               Quoted(session_.engine().activeSceneName());
  if (found.empty()) {
    // A second search, now with inactive objects, serves only the message. The active search found
    // none, so whatever turns up here is hidden.
    const std::vector<engine::Object*> hidden = session_.engine().Find(name, false);
    if (!hidden.empty())
      throw ScriptError(expected + ", but only hidden ones match: " + list(hidden));
    throw ScriptError(expected + ", but none matches");
  }
  throw ScriptError(expected + ", but " + std::to_string(found.size()) +
                    " match (give more of the path): " + list(found));
}

// Asks the session where a press at this point would go before making it, so a blocked press
// becomes an error with its reason instead of being lost.
engine::Vec2 Session::PressPoint(const engine::Object& object, const char* verb) {
  const engine::Vec2 at = object.ScreenPosition();
  std::string why;
  const auto route = session_.PressRoute(at, &why);
  if (route == frontend::PointerInput::Route::Game) return at;
  const char* hint = route == frontend::PointerInput::Route::Gate ? " (wait first)"
                     : route == frontend::PointerInput::Route::Banner
                         ? ""
                         : " (close it with 'ad close')";
  throw ScriptError(std::string(verb) + ": the press would not reach the game: " + why + hint);
}

void Session::Press(engine::Vec2 p) {
  // A press while another is held first lets go of the held one, so every press gets one release.
  session_.DropPress();
  pointer_ = p;
  session_.PointerDown(p);
}

void Session::Drag(const std::vector<std::string>& names, const char* verb) {
  // Every name must resolve before the pointer goes down, so a bad name leaves no half drag.
  for (const std::string& name : names) Resolve(name, verb);
  // Only the starting point is checked for its route; the moves that follow are sent without that
  // check.
  Press(PressPoint(Resolve(names.front(), verb), verb));
  // For names A, B, C the pointer goes down at A, moves to B and C, and goes up at C. Each name is
  // resolved again at its turn, so its position is the one after the moves before it.
  for (size_t i = 1; i < names.size(); ++i) {
    pointer_ = Resolve(names[i], verb).ScreenPosition();
    session_.PointerMove(pointer_);
  }
  session_.PointerUp(pointer_);
}

void Session::WaitOutNewScreen() {
  game::AdInputGuard& guard = session_.game().inputGuard();
  // Runs no time when no new screen is holding presses back, or when the guard has another refusal
  // as well; the command then goes on to its own checks, which report it.
  if (guard.NewScreenRefusal().empty() || !guard.Refusal().empty()) return;
  // Converts microseconds to seconds: with an end at 2500000 and the clock at 2100000, the game
  // runs for 0.4 seconds.
  session_.RunFor(static_cast<double>(guard.NewScreenEndsMicros() - session_.engine().nowMicros()) /
                  1e6);
}

void Session::Execute(const Command& command) {
  // A script's press comes once a new screen has been up for the moment it takes no presses,
  // as a player's would: the clock runs on to it first.
  if (command.verb == Verb::Tap || command.verb == Verb::Press || command.verb == Verb::Drag ||
      command.verb == Verb::Solve)
    WaitOutNewScreen();
  // Without a default case, a compiler can warn when a new Verb has no branch here.
  switch (command.verb) {
    case Verb::Wait:
      session_.RunFor(command.seconds);
      return;
    case Verb::Tap:
      Press(PressPoint(Resolve(command.names.front(), "tap"), "tap"));
      session_.PointerUp(pointer_);
      return;
    case Verb::Press:
      // The press stays held across the following lines until a release, a cancel or another press
      // ends it.
      Press(PressPoint(Resolve(command.names.front(), "press"), "press"));
      return;
    case Verb::Enter:
      // Moves the pointer without checking the route. Between a press and a release it spells out
      // a drag step by step, with room for a wait or a dump in the middle.
      pointer_ = Resolve(command.names.front(), "enter").ScreenPosition();
      session_.PointerMove(pointer_);
      return;
    case Verb::Release:
      session_.PointerUp(pointer_);
      return;
    case Verb::Cancel:
      session_.PointerCancel();
      return;
    case Verb::Drag:
      Drag(command.names, "drag");
      return;
    case Verb::Solve: {
      if (!game::GameScene::Inst)
        throw ScriptError("solve: expected the puzzle screen, but the scene is " +
                          Quoted(session_.engine().activeSceneName()));
      const std::vector<game::GridPos> path = game::GameScene::Inst->AnswerPath();
      if (path.empty()) throw ScriptError("solve: the puzzle has no answer path");
      std::vector<std::string> names;
      // Cells become object names so that the answer takes the same path as a written drag, with
      // the same lookups and press check.
      for (const game::GridPos& p : path) names.push_back(game::CellName(p.row, p.col));
      Drag(names, "solve");
      return;
    }
    case Verb::Set: {
      engine::PrefsStore& prefs = session_.engine().prefs();
      prefs.SetInt(command.key, command.value);
      if (!prefs.Save()) {
        // storeError is optional, and calling an empty std::function would throw, so the message
        // then goes without a reason.
        const std::string why = options_.storeError ? options_.storeError() : std::string();
        throw ScriptError("set " + command.key + ": the store could not save" +
                          (why.empty() ? "" : ": " + why));
      }
      // A switch of the way letters are picked shows at once, as the settings' switch does.
      if (game::GameScene::Inst) game::GameScene::Inst->FollowPickMode();
      return;
    }
    case Verb::AdFill:
      ads().SetFill(command.network, command.fill ? adsdk::Fill::Always() : adsdk::Fill::Never());
      return;
    case Verb::AdOutcome:
      if (command.network == adsdk::Network::Mobile)
        ads().SetNextRewardedOutcome(command.rewarded);
      else
        ads().SetNextVideoOutcome(command.video);
      return;
    case Verb::AdClose:
      // Asked before closing, so that an ad which is up but too new gets its own message instead
      // of the one for no ad at all.
      if (std::string why; session_.game().inputGuard().AdTooNew(&why))
        throw ScriptError("ad close: the close button takes no press yet: " + why +
                          " (wait first)");
      if (!session_.game().inputGuard().CloseAd())
        throw ScriptError("ad close: expected a full-screen ad on screen, but none is showing");
      return;
    case Verb::Text: {
      const std::string& name = command.names.front();
      engine::Object& object = Resolve(name, "text");
      const auto* text = object.GetComponent<engine::Text>();
      if (text == nullptr)
        throw ScriptError("text: expected a text widget, but " + Quoted(object.Path()) +
                          " has none");
      // Prints the name as the script wrote it, not the full path, so the output can be matched to
      // the command.
      Print("text " + name + " " + OneLine(text->text()));
      return;
    }
    case Verb::Dump: {
      const nlohmann::json state =
          game::StateJson(session_.engine(), ads(), session_.game().inputGuard(), Clicks());
      if (command.key.empty()) {
        Print("state " + game::StateText(state));
        return;
      }
      // Looks among the top-level members only; a nested value is reached by dumping the member
      // that holds it.
      const auto member = state.find(command.key);
      if (member == state.end())
        throw ScriptError("dump: the state has no member " + Quoted(OneLine(command.key)) + " now");
      Print("state " + command.key + " " + game::StateText(*member));
      return;
    }
    case Verb::Echo:
      Print(command.words.empty() ? "echo" : "echo " + command.words);
      return;
    case Verb::Date: {
      game::Calendar& calendar = session_.game().daily().calendar;
      if (command.date) {
        calendar.SetToday(*command.date);
      } else {
        // Counted from the calendar's own day, so moves add up: "date +1" twice goes two days on.
        // The result is checked before it is set, so a refused move leaves the day unchanged.
        const game::CivilDate moved = game::AddDays(calendar.Today(), command.days);
        if (!game::IsValidDate(moved))
          throw ScriptError("date: the calendar would leave the years 1 to 9999");
        calendar.SetToday(moved);
      }
      const game::CivilDate today = calendar.Today();
      Print("date " + game::FormatDate(today) + " daily #" +
            std::to_string(game::DayNumberOf(today)));
      return;
    }
    case Verb::Paste:
      // Replaces what was on the clipboard; "paste" alone empties it.
      clipboard_->clipboard = command.words;
      return;
    case Verb::Back: {
      std::string refusal;
      // Three results: false means there was nothing to go back to, true with a refusal means the
      // press was blocked, and true without one means it went through. After "leave" the script
      // carries on.
      if (!session_.Back(&refusal)) {
        Print("leave");  // nothing to go back to: a phone would close the game here
        return;
      }
      if (!refusal.empty()) throw ScriptError("back: it would not reach the game: " + refusal);
      return;
    }
    case Verb::Key:
      if (const std::string refusal = session_.Key(command.pressed); !refusal.empty())
        throw ScriptError(std::string("key ") + engine::KeyName(command.pressed) +
                          ": the key would not reach the game: " + refusal);
      return;
  }
}

}  // namespace cli
