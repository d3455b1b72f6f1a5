// The headless driver's script: parsing every command, and running lines against the game.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/cli/script.h"
#include "game/puzzle/game_scene.h"

namespace {

using cli::Command;
using cli::ParseLine;
using cli::ScriptError;
using cli::Verb;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Returns the ScriptError's message as a plain string, so a test can match on its wording. A line
// that parses, or one that is skipped, gives "(parsed)", which then shows up in the failed match.
// Other exception types are not caught and fail the test themselves.
std::string ParseError(const std::string& line) {
  try {
    ParseLine(line);
  } catch (const ScriptError& e) {
    return e.what();
  }
  return "(parsed)";
}

TEST(CliParse, BlankAndCommentLinesAreSkipped) {
  // A skipped line is an empty optional, not an exception, which keeps "nothing to do" apart from
  // "malformed". The indented case shows that leading blanks are dropped before the # is looked
  // for.
  for (const char* line : {"", "   ", "\t", "# tap btnPlay", "   # indented", "#"})
    EXPECT_FALSE(ParseLine(line).has_value()) << "'" << line << "'";
}

TEST(CliParse, CommandsAndTheirArguments) {
  auto wait = ParseLine("wait 2.6");
  // The assertion has to stop the test here, because the lines below dereference the optional.
  ASSERT_TRUE(wait);
  EXPECT_EQ(wait->verb, Verb::Wait);
  EXPECT_DOUBLE_EQ(wait->seconds, 2.6);
  EXPECT_DOUBLE_EQ(ParseLine("wait .5")->seconds, 0.5);
  EXPECT_DOUBLE_EQ(ParseLine("wait 0")->seconds, 0);
  // 86400 is the largest wait allowed and is itself accepted; the malformed table below refuses
  // 86400.5.
  EXPECT_DOUBLE_EQ(ParseLine("wait 86400")->seconds, 86400);

  // Runs of blanks and tabs separate words, and those at both ends are dropped. The slashes stay
  // inside the one name, since paths are resolved when the command runs and not when it is parsed.
  auto tap = ParseLine("  tap \t canvasRequests/panel/btnOK  ");
  ASSERT_TRUE(tap);
  EXPECT_EQ(tap->verb, Verb::Tap);
  EXPECT_THAT(tap->names, ElementsAre("canvasRequests/panel/btnOK"));
  EXPECT_EQ(ParseLine("press btn_0_0")->verb, Verb::Press);
  EXPECT_EQ(ParseLine("enter btn_0_1")->verb, Verb::Enter);
  EXPECT_EQ(ParseLine("release")->verb, Verb::Release);
  EXPECT_EQ(ParseLine("back")->verb, Verb::Back);
  EXPECT_EQ(ParseLine("solve")->verb, Verb::Solve);
  EXPECT_EQ(ParseLine("dump")->verb, Verb::Dump);
  EXPECT_EQ(ParseLine("text txtSliding")->verb, Verb::Text);

  auto drag = ParseLine("drag btn_0_0 btn_0_1 btn_1_1");
  ASSERT_TRUE(drag);
  EXPECT_EQ(drag->verb, Verb::Drag);
  EXPECT_THAT(drag->names, ElementsAre("btn_0_0", "btn_0_1", "btn_1_1"));

  auto set = ParseLine("set TOTAL_COIN 250");
  ASSERT_TRUE(set);
  EXPECT_EQ(set->verb, Verb::Set);
  EXPECT_EQ(set->key, "TOTAL_COIN");
  EXPECT_EQ(set->value, 250);
  // Both ends of the 32-bit range parse, and one leading plus is allowed. One step past either end
  // is an error in the malformed table, so the pair fixes the exact limits.
  EXPECT_EQ(ParseLine("set K -2147483648")->value, INT32_MIN);
  EXPECT_EQ(ParseLine("set K +2147483647")->value, INT32_MAX);

  auto key = ParseLine("key backspace");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->verb, Verb::Key);
  // Key names are matched in lower case only: "backspace" works here, while "key Enter" is refused
  // below.
  EXPECT_EQ(key->pressed, engine::Key::Backspace);

  auto echo = ParseLine("echo  two   words ");
  // The words are split first and then joined with single blanks, so the original spacing is lost.
  // An echo with no words is valid and carries an empty string.
  ASSERT_TRUE(echo);
  EXPECT_EQ(echo->verb, Verb::Echo);
  EXPECT_EQ(echo->words, "two words");
  EXPECT_EQ(ParseLine("echo")->words, "");
}

TEST(CliParse, AdCommands) {
  // Each row lists every ad field, including those its command does not mention, which must keep
  // their defaults: fill true, EarnedThenClosed and Finished. For example, "ad outcome second
  // skipped" may change only the network and the video outcome.
  struct Case {
    const char* line;
    Verb verb;
    adsdk::Network network;
    bool fill;
    adsdk::RewardedOutcome rewarded;
    adsdk::VideoOutcome video;
  };
  using adsdk::Network;
  using R = adsdk::RewardedOutcome;
  using V = adsdk::VideoOutcome;
  // In scripts "first" stands for Network::Mobile and "second" for Network::Placement. The outcome
  // words depend on the network: earned, closed and failed set the rewarded outcome, while
  // finished, skipped and failed set the video outcome. So "failed" lands in a different field for
  // each network.
  const Case cases[] = {
      {"ad fill first on", Verb::AdFill, Network::Mobile, true, R::EarnedThenClosed, V::Finished},
      {"ad fill second off", Verb::AdFill, Network::Placement, false, R::EarnedThenClosed,
       V::Finished},
      {"ad outcome first earned", Verb::AdOutcome, Network::Mobile, true, R::EarnedThenClosed,
       V::Finished},
      {"ad outcome first closed", Verb::AdOutcome, Network::Mobile, true, R::ClosedBeforeReward,
       V::Finished},
      {"ad outcome first failed", Verb::AdOutcome, Network::Mobile, true, R::FailedToShow,
       V::Finished},
      {"ad outcome second finished", Verb::AdOutcome, Network::Placement, true, R::EarnedThenClosed,
       V::Finished},
      {"ad outcome second skipped", Verb::AdOutcome, Network::Placement, true, R::EarnedThenClosed,
       V::Skipped},
      {"ad outcome second failed", Verb::AdOutcome, Network::Placement, true, R::EarnedThenClosed,
       V::Failed},
  };
  for (const Case& c : cases) {
    auto command = ParseLine(c.line);
    ASSERT_TRUE(command) << c.line;
    EXPECT_EQ(command->verb, c.verb) << c.line;
    EXPECT_EQ(command->network, c.network) << c.line;
    EXPECT_EQ(command->fill, c.fill) << c.line;
    EXPECT_EQ(command->rewarded, c.rewarded) << c.line;
    EXPECT_EQ(command->video, c.video) << c.line;
  }
  EXPECT_EQ(ParseLine("ad close")->verb, Verb::AdClose);
}

TEST(CliParse, MalformedLinesSayWhatWasExpected) {
  // The line is a std::string because some rows are put together at run time, while the message is
  // only the part of the error text that the row insists on.
  struct Case {
    std::string line;
    const char* message;
  };
  // Several rows sit just past a limit: a key of 65 letters where 64 are allowed, and integers one
  // beyond each end of the 32-bit range. The row with the control byte adds it as a separate char,
  // because inside one literal the E after \x01 would be read as another hex digit. Its expected
  // text stops before the quoted key, so the way such a byte is printed is left open.
  const Case cases[] = {
      {"jump btnOK", "unknown command 'jump'; expected one of wait, tap,"},
      {"Tap btnOK", "unknown command 'Tap'"},
      {"wait", "expected 'wait SECONDS', got 0 words after 'wait'"},
      {"wait 1 2", "expected 'wait SECONDS', got 2 words after 'wait'"},
      {"wait soon", "wait: expected seconds as a decimal number like 2.5, got 'soon'"},
      {"wait -1", "got '-1'"},
      {"wait 1e3", "got '1e3'"},
      {"wait inf", "got 'inf'"},
      {"wait nan", "got 'nan'"},
      {"wait 1.2.3", "got '1.2.3'"},
      {"wait .", "got '.'"},
      {"wait 86400.5", "wait: expected at most 86400 seconds, got 86400.5"},
      {"tap", "expected 'tap NAME', got 0 words"},
      {"text a b", "expected 'text NAME', got 2 words"},
      {"tap canvasRequests//btnOK", "tap: expected an object name or a path like"},
      {"press /btnOK", "with an empty name in it"},
      {"enter btnOK/", "with an empty name in it"},
      {"drag btn_0_0 /", "drag: expected an object name"},
      {"release now", "expected 'release', got 1 word after 'release'"},
      {"solve btn_0_0", "expected 'solve'"},
      {"dump time scene", "expected 'dump'"},
      {"key", "expected 'key NAME', got 0 words"},
      {"key tab",
       "key: expected one of up, down, left, right, space, enter, escape, backspace, got "
       "'tab'"},
      {"key Enter", "got 'Enter'"},
      {"drag", "expected 'drag NAME NAME ...' with at least one NAME"},
      {"set TOTAL_COIN", "expected 'set KEY VALUE', got 1 word"},
      {"set TOTAL_COIN 2147483648", "set TOTAL_COIN: expected a 32-bit integer"},
      {"set TOTAL_COIN -2147483649", "expected a 32-bit integer"},
      {"set TOTAL_COIN 1.5", "got '1.5'"},
      {"set TOTAL_COIN lots", "got 'lots'"},
      {"set TOTAL_COIN +", "got '+'"},
      {"set TOTAL_COIN -", "got '-'"},
      {"set TOTAL_COIN +-5",
       "set TOTAL_COIN: expected a 32-bit integer (-2147483648 to "
       "2147483647), got '+-5'"},
      {"set TOTAL_COIN ++5", "got '++5'"},
      {"set TOTAL_COIN -+5", "got '-+5'"},
      {"set TOTAL-COIN 5",
       "set: expected a KEY of letters, digits and _ (at most 64), got "
       "'TOTAL-COIN'"},
      {std::string("set K") + '\x01' + "EY 5", "set: expected a KEY of letters, digits and _"},
      {"set " + std::string(65, 'K') + " 5", "set: expected a KEY"},
      {"ad", "expected 'ad fill', 'ad outcome' or 'ad close', got 'ad' alone"},
      {"ad play", "got 'ad play'"},
      {"ad fill third on", "with network first or second, got 'third'"},
      {"ad fill first maybe", "got 'maybe' instead of on or off"},
      {"ad fill first", "expected 'ad fill first|second on|off', got 2 words"},
      {"ad outcome first finished",
       "expected 'ad outcome first earned|closed|failed', got 'finished'"},
      {"ad outcome second earned",
       "expected 'ad outcome second finished|skipped|failed', got 'earned'"},
      {"ad close now", "expected 'ad close', got 2 words"},
  };
  for (const Case& c : cases) EXPECT_THAT(ParseError(c.line), HasSubstr(c.message)) << c.line;
}

// A store whose saves fail, as a full disk would make them.
class FailingStore final : public engine::PrefsStore {
 public:
  // False is the only sign of failure given here. The reason shown to the user comes separately,
  // from the storeError callback in the session options.
  bool Commit() override { return false; }
};

// Runs whole scripts through a real session and keeps that session alive afterwards, so a test can
// look at the engine, the clicks and the ads once the script has ended or stopped.
class CliSession : public ::testing::Test {
 protected:
  cli::SessionOptions Options() {
    cli::SessionOptions options;
    // The paths start from the compiled-in source directory, so the tests do not depend on the
    // working directory. The fixed seed below keeps the random choices the same from run to run.
    options.assetsDir = std::string(LEXITRAIL_SOURCE_DIR) + "/assets";
    options.scenesDir = std::string(LEXITRAIL_SOURCE_DIR) + "/scenes";
    options.wordsDir = std::string(LEXITRAIL_SOURCE_DIR) + "/tests/data/words";
    options.seed = 7;
    return options;
  }
  // Runs the script on a fresh game; returns the exit code.
  int Run(const std::string& script, cli::SessionOptions options) {
    // Assigning the new session straight over the old one would build the new one first, with both
    // alive for a moment. Resetting beforehand avoids that, and it also means that pointers into
    // the previous session's engine end here.
    session.reset();  // one engine at a time
    out.str("");
    session = std::make_unique<cli::Session>(std::move(options), out);
    std::istringstream in(script);
    // The tests below see 0 for a script that reached its end and 2 for one that stopped at a line
    // it could not run.
    return session->Run(in);
  }
  int Run(const std::string& script) { return Run(script, Options()); }
  // Splits what the latest Run() printed. A final newline adds no empty entry, so back() is the
  // last line really printed.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string LastLine() const {
    auto lines = Lines();
    return lines.empty() ? "" : lines.back();
  }

  // The session is given this stream by reference. Members are destroyed in reverse order, so the
  // stream must stay declared before the session to outlive it.
  std::ostringstream out;
  std::unique_ptr<cli::Session> session;
};

TEST_F(CliSession, LinesThatCannotRunStopTheScriptWithTheirNumber) {
  struct Case {
    const char* script;
    const char* last;
  };
  const Case cases[] = {
      {"tap btnNope\necho after",
       "error 1: tap: expected one active object matching 'btnNope' in scene 'TitleScene', but "
       "none matches"},
      {"# the dialog's close, then nothing left to close\ntap btnPlay\ntap btnAnto\ntap btnClose\n"
       "tap btnClose\necho after",
       "error 5: tap: expected one active object matching 'btnClose' in scene 'GameScene', but "
       "only hidden ones match: Canvas/canvasRequests/panel/btnClose, "
       "Canvas/canvasSettings/panel/btnClose, Canvas/canvasTransfer/panel/btnClose"},
      {"\n\ntext btnPlay", "error 3: text: expected a text widget, but 'Canvas/btnPlay' has none"},
      {"ad close", "error 1: ad close: expected a full-screen ad on screen, but none is showing"},
      {"solve", "error 1: solve: expected the puzzle screen, but the scene is 'TitleScene'"},
      {"tap btnPlay\nsolve",
       "error 2: solve: expected the puzzle screen, but the scene is 'HomeScene'"},
      {"echo ok\r\nwait x\r\n",
       "error 2: wait: expected seconds as a decimal number like 2.5, got 'x'"},
  };
  for (const Case& c : cases) {
    // The exit code and the last line together show that the script stopped, since otherwise "echo
    // after" would have printed below the error.
    EXPECT_EQ(Run(c.script), 2) << c.script;
    EXPECT_EQ(LastLine(), c.last) << c.script;
  }
}

TEST_F(CliSession, DragWithABadNameTouchesNothing) {
  // The first name is valid and only the second is not. All names must therefore be resolved
  // before the pointer goes down, or btnPlay would be left pressed with no release to follow.
  EXPECT_EQ(Run("drag btnPlay btnNope"), 2);
  EXPECT_EQ(session->engine().activeSceneName(), "TitleScene");
  EXPECT_EQ(session->Clicks(), 0);
  EXPECT_FALSE(session->engine().pointerPressed());
}

TEST_F(CliSession, ScriptToItsEndExitsZeroAndPrintsEventsInOrder) {
  EXPECT_EQ(Run("echo start\ntap btnPlay\ntap btnAnto\ntext txtSliding\necho end"), 0);
  EXPECT_THAT(
      Lines(),
      ElementsAre("log RewardAds: initialising the reward ads for game id 3000001 with test "
                  "mode disabled.",
                  "echo start", "log bad - good", "text txtSliding Find the ANTONYM of 'BAD'",
                  "echo end"));
  // One click for each of the two taps; echo and text add none.
  EXPECT_EQ(session->Clicks(), 2);
}

// `back` is the phone's back: a screen at a time, and `leave` where the game would close.
TEST_F(CliSession, BackGoesAScreenBackAtATimeAndSaysWhereTheGameWouldClose) {
  // The first back closes the definition over the first level.
  EXPECT_EQ(Run("tap btnPlay\ntap btnAnto\nwait 0.5\nback\ntap btnHint\nback\necho puzzle\n"
                "back\nwait 0.1\necho home\nback\nwait 0.1\necho title\nback\necho end"),
            0);
  // Log lines are removed, so the comparison covers just the echoes and "leave". rfind with
  // position 0 can match only at the start of the line, which makes it a prefix test.
  std::vector<std::string> lines = Lines();
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.rfind("log ", 0) == 0; }),
              lines.end());
  // Of the five backs, the first two close panels, the next two go to the home and title screens,
  // and only the last prints "leave". The script goes on after it, as "echo end" shows.
  EXPECT_THAT(lines, ElementsAre("echo puzzle", "echo home", "echo title", "leave", "echo end"));
  EXPECT_EQ(session->engine().activeSceneName(), "TitleScene");
  EXPECT_THAT(ParseError("back now"), HasSubstr("back"));
}

TEST_F(CliSession, SetWritesAndSavesTheStore) {
  auto owned = std::make_unique<engine::MemoryPrefs>();
  // Ownership moves into the options and then into the session, so a reference is kept for the
  // checks. It stays valid because the fixture still holds the session.
  engine::MemoryPrefs& store = *owned;
  auto options = Options();
  options.store = std::move(owned);
  EXPECT_EQ(Run("set TOTAL_COIN 250\nset GAME_TYPE 2", std::move(options)), 0);
  EXPECT_EQ(store.GetInt("TOTAL_COIN"), 250);
  EXPECT_EQ(store.GetInt("GAME_TYPE"), 2);
  // Each set saves by itself, so two sets make two saves.
  EXPECT_EQ(store.saves(), 2);
}

TEST_F(CliSession, SetReportsAStoreThatCannotSave) {
  auto options = Options();
  options.store = std::make_unique<FailingStore>();
  options.storeError = [] { return std::string("disk full"); };
  EXPECT_EQ(Run("set TOTAL_COIN 250\necho after", std::move(options)), 2);
  EXPECT_EQ(LastLine(), "error 1: set TOTAL_COIN: the store could not save: disk full");
}

// `set` can put anything into the store under a running game, as a damaged or edited store
// file could; the game must neither read past its tables nor wrap its counters round.
TEST_F(CliSession, EditedStoreValuesNeverBreakTheGame) {
  // Reaches the first puzzle and closes its definition dialog, ready for solve or for a tap on the
  // board.
  const std::string level = "tap btnPlay\ntap btnAnto\ntap btnOK\n";
  // A type beyond the tables reads as the last type: the completion pays and advances that one.
  EXPECT_EQ(Run(level + "solve\nset GAME_TYPE 99\nwait 2.6"), 0);
  // The warning must appear exactly once, however often the bad value is read. Each matching line
  // adds 1, since the comparison turns into an int.
  int warnings = 0;
  for (const std::string& line : Lines())
    warnings += line == "log Saved progress: GAME_TYPE holds 99, outside 0 to 2; read as 2";
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(session->engine().prefs().GetInt("TOTAL_COIN"), 5);
  EXPECT_EQ(session->engine().prefs().GetInt("CURRENT_LEVEL_2"), 1);
  // The level played was an antonym one, yet type 0 must not advance, because the type was changed
  // between the solve and the payout.
  EXPECT_FALSE(session->engine().prefs().HasKey("CURRENT_LEVEL_0"));

  // With the balance already at the maximum, the payout for the level has to leave it there, while
  // the level counter still moves on.
  EXPECT_EQ(Run("set TOTAL_COIN 2147483647\n" + level + "solve\nwait 2.6"), 0);
  EXPECT_EQ(session->engine().prefs().GetInt("TOTAL_COIN"), INT32_MAX);
  EXPECT_EQ(session->engine().prefs().GetInt("CURRENT_LEVEL_0"), 1);

  // The balance starts 47 below the maximum, so a larger reward has to stop at INT32_MAX instead
  // of turning negative.
  EXPECT_EQ(Run("set TOTAL_COIN 2147483600\n" + level +
                "wait 1\ntap btnSettings\ntap btnMoreCoin\ntap btnOK\nwait 6"),
            0);
  EXPECT_EQ(session->engine().prefs().GetInt("TOTAL_COIN"), INT32_MAX);

  EXPECT_EQ(Run("set CURRENT_LEVEL_0 2147483647\ntap btnPlay\ntap btnAnto\ntext txtGType"), 0);
  EXPECT_EQ(LastLine(), "text txtGType ANTONYMS-LEVEL 344/344");
}

// Each "/" of a name may skip levels: canvasRequests/btnOK is canvasRequests/panel/btnOK. A name
// must still match one object.
TEST_F(CliSession, PathStepsMaySkipLevels) {
  EXPECT_EQ(Run("tap btnPlay\ntap btnAnto\ntext canvasRequests/txtTitle\ntap canvasRequests/btnOK\n"
                "echo closed"),
            0);
  EXPECT_EQ(LastLine(), "echo closed");
  // The first text finds one label and passes; the second matches three, and that is the line that
  // stops the script.
  EXPECT_EQ(Run("tap btnPlay\ntext Canvas/btnAnto/label\ntext Canvas/label"), 2);
  EXPECT_THAT(LastLine(), HasSubstr("but 3 match (give more of the path)"));
  EXPECT_EQ(Run("tap btnPlay\ntap btnAnto\ntap canvasSettings/btnOK"), 2);
  EXPECT_THAT(LastLine(), HasSubstr("none matches"));
}

// Seed 13: a press on the board, the settings panel tapped open while that press is held, the
// panels closed again and a new press. The held press used to stay open under the panels, so
// the new press's enter extended the old selection and left its line showing. Now every press
// gets its release, and after every step the selection, its cells and its lines agree.
TEST_F(CliSession, APressThePanelsInterruptedLeavesNoStrayLine) {
  auto options = Options();
  options.seed = 13;
  options.wordsDir.reset();
  // Compares three views of one selection: the puzzle's list, the flags on the cells and the
  // visible lines. A line joins two neighbours, so 3 cells need 2 lines, while 0 cells need 0 and
  // not -1.
  auto check = [this](const std::string& step) {
    SCOPED_TRACE(step);
    const game::GameScene* puzzle = game::GameScene::Inst.get();
    ASSERT_NE(puzzle, nullptr);
    const size_t n = puzzle->Selection().size();
    int selected = 0, lines = 0;
    for (const auto& row : puzzle->GetBoard())
      for (const auto& cell : row) selected += cell.selected ? 1 : 0;
    // Goes through all the lines, not just the first n - 1, so that one left showing beyond the
    // selection is counted.
    for (int i = 0; i < puzzle->LineCount(); ++i) lines += puzzle->Line(i)->visible() ? 1 : 0;
    EXPECT_EQ(selected, static_cast<int>(n));
    EXPECT_EQ(lines, n > 0 ? static_cast<int>(n) - 1 : 0);
  };
  ASSERT_EQ(Run("tap btnPlay\ntap btnAnto\ntap btnOK", std::move(options)), 0);
  check("start");
  for (const char* step : {"press btn_3_4", "tap btnSettings", "tap btnMoreCoin", "tap btnClose",
                           "press btn_4_4", "enter btn_3_3", "release"}) {
    // RunLine carries on in the session that Run() left open, which allows a check between steps;
    // a single script could be checked only at its end.
    session->RunLine(step);
    check(step);
  }
}

TEST_F(CliSession, AdCommandsSteerTheNetworks) {
  // Neither network fills: after a second of loading no video is ready.
  EXPECT_EQ(Run("ad fill first off\nad fill second off\ntap btnPlay\ntap btnAnto\nwait 1\n"
                "tap btnOK\ntap btnHint\ntap btnOK"),
            0);
  EXPECT_EQ(LastLine(), "log No RewardAds available.");

  // Only the second network fills, and its next video is skipped: no coins.
  EXPECT_EQ(Run("ad fill first off\nad outcome second skipped\ntap btnPlay\ntap btnAnto\nwait 1\n"
                "tap btnOK\ntap btnHint\ntap btnOK\nwait 6"),
            0);
  EXPECT_THAT(Lines(), ::testing::Contains("log Reward Failed"));
  EXPECT_EQ(session->engine().prefs().GetInt("TOTAL_COIN"), 0);

  // The player closes the interstitial: it leaves the screen at once.
  EXPECT_EQ(Run("tap btnPlay\ntap btnAnto\ntap btnOK\nsolve\nwait 2.7\nad close"), 2);
  // The ad is already up after 2.7 seconds but cannot be closed yet. The same script with a wait
  // of 3.5 seconds succeeds below.
  EXPECT_THAT(LastLine(), ::testing::HasSubstr("the close button takes no press yet"));
  EXPECT_EQ(Run("tap btnPlay\ntap btnAnto\ntap btnOK\nsolve\nwait 3.5\nad close"), 0);
  EXPECT_FALSE(session->ads().Screen().fullscreen.has_value());
}

}  // namespace
