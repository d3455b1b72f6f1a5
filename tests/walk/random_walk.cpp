#include "tests/walk/random_walk.h"

#include <array>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

#include "frontends/cli/script.h"
#include "game/common.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/save_transfer_dialog.h"
#include "game/state/state_json.h"

namespace walk {

namespace {

// The walk's own generator (splitmix64), apart from the game's random source.
class Dice {
 public:
  explicit Dice(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // 0 to n - 1; the tiny bias of the modulo does not matter to a walk.
  size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }

 private:
  uint64_t state_;
};

constexpr int kBoardSide = 5;

// What the store and the puzzle show after a step.
struct Snapshot {
  std::map<std::string, int32_t> prefs;
  bool onPuzzle = false;
  std::vector<game::GridPos> selection;
  int linesVisible = 0;
  bool enginePressed = false;   // the engine holds a press
  bool routingPressed = false;  // the pointer routing holds one
  bool importAsked = false;     // a save code's import waits for REPLACE
  bool tapping = false;         // letters are picked by tapping
  bool dragging = false;        // a word is open
  bool tryShown = false;        // the try control is on screen
};

Snapshot Take(cli::Session& session) {
  engine::Engine& engine = session.engine();
  Snapshot s;
  s.prefs = engine.prefs().All();
  s.enginePressed = engine.pointerPressed();
  s.routingPressed = session.pointerPressed();
  for (engine::Object* o : engine.Find("canvasTransfer"))
    if (const auto* dialog = o->GetComponent<game::SaveTransferDialog>())
      s.importAsked = s.importAsked || dialog->waiting();
  s.tapping = game::Common::TapToPick();
  if (game::GameScene::Inst && engine.activeSceneName() == "GameScene") {
    const game::GameScene& puzzle = *game::GameScene::Inst;
    s.onPuzzle = true;
    s.selection = puzzle.Selection();
    s.dragging = puzzle.Dragging();
    s.tryShown = puzzle.btnTry && puzzle.btnTry->object().activeSelf();
    for (int i = 0; i < puzzle.LineCount(); ++i)
      if (const engine::LineRenderer* line = puzzle.Line(i); line != nullptr && line->visible())
        ++s.linesVisible;
  }
  return s;
}

int32_t Get(const Snapshot& s, const std::string& key) {
  const auto it = s.prefs.find(key);
  return it == s.prefs.end() ? 0 : it->second;
}

// One step may hold several coin changes (a long wait can finish an ad and a level), but each
// is a level's +5, a hint's -100 or a reward's +200, and a step holds only a few of them.
bool CoinStepsSumTo(int32_t delta) {
  constexpr int kMostOfEachInOneStep = 3;
  for (int levels = 0; levels <= kMostOfEachInOneStep; ++levels)
    for (int hints = 0; hints <= kMostOfEachInOneStep; ++hints)
      for (int rewards = 0; rewards <= kMostOfEachInOneStep; ++rewards)
        if (levels * game::Common::COIN_PER_LEVEL - hints * game::Common::COIN_PER_HINT +
                rewards * game::Common::COIN_PER_REWARD ==
            delta)
          return true;
  return false;
}

// The first rule the step from `before` to `after` breaks, or empty.
std::string Check(const Snapshot& before, const Snapshot& after, WalkResult& result) {
  // REPLACE on an import takes the code's progress (the walk's own, exported earlier) in place
  // of this one: only the ranges hold across that step.
  const bool replaced = before.importAsked && !after.importAsked && before.prefs != after.prefs;
  for (int type = 0; type < 3; ++type) {
    const std::string t = std::to_string(type);
    const int32_t level = Get(after, "CURRENT_LEVEL_" + t);
    const int32_t was = Get(before, "CURRENT_LEVEL_" + t);
    const int32_t levels = game::Common::maxLevels[static_cast<size_t>(type)];
    if (level < 0 || level >= levels)
      return "CURRENT_LEVEL_" + t + " is " + std::to_string(level) + ", outside 0 to " +
             std::to_string(levels - 1);
    if (!replaced && level < was)
      return "CURRENT_LEVEL_" + t + " fell from " + std::to_string(was) + " to " +
             std::to_string(level);
    if (!replaced) result.levelsSolved += level - was;
    if (!replaced && before.tapping) result.levelsSolvedTapping += level - was;
    const int32_t done = Get(after, "DONE_ALL_" + t);
    if (done != 0 && done != 1) return "DONE_ALL_" + t + " is " + std::to_string(done);
    if (!replaced && Get(before, "DONE_ALL_" + t) == 1 && done != 1)
      return "DONE_ALL_" + t + " was cleared";
  }
  const int32_t coins = Get(after, "TOTAL_COIN");
  const int32_t delta = coins - Get(before, "TOTAL_COIN");
  if (coins < 0) return "TOTAL_COIN is negative: " + std::to_string(coins);
  if (!replaced && !CoinStepsSumTo(delta))
    return "TOTAL_COIN changed by " + std::to_string(delta) +
           " in one step (expected a sum of a few +5, -100 and +200)";
  if (delta > 0 && !replaced) result.coinsEarned += delta;
  // The driver presses through the player's pointer routing: the engine never holds a press the
  // routing has let go of.
  if (after.enginePressed && !after.routingPressed)
    return "the engine holds a press the pointer routing has let go of";

  if (after.onPuzzle) {
    const auto& cells = after.selection;
    for (size_t i = 0; i < cells.size(); ++i) {
      const game::GridPos& p = cells[i];
      if (p.row < 0 || p.row >= kBoardSide || p.col < 0 || p.col >= kBoardSide)
        return "the selection holds a cell off the board";
      for (size_t j = 0; j < i; ++j)
        if (cells[j] == p) return "the selection holds a cell twice";
      if (i > 0 && !game::GameScene::IsNeighbour(cells[i - 1].row, cells[i - 1].col, p.row, p.col))
        return "the selection jumps between cells that do not touch";
    }
    // The try control is there exactly while letters picked by tapping wait to be tried.
    const bool tryWanted = after.tapping && after.dragging && !cells.empty();
    if (after.tryShown != tryWanted)
      return std::string("the try control is ") + (after.tryShown ? "shown" : "hidden") +
             (after.tapping ? " with tapping on" : " with tapping off") + ", a word " +
             (after.dragging ? "open" : "closed") + " and " + std::to_string(cells.size()) +
             " cells picked";
    const int lines = cells.empty() ? 0 : static_cast<int>(cells.size()) - 1;
    if (after.linesVisible != lines)
      return "the selection holds " + std::to_string(cells.size()) + " cells but " +
             std::to_string(after.linesVisible) + " lines are visible (expected " +
             std::to_string(lines) + ")";
  }
  return {};
}

std::string Cell(Dice& dice) {
  return "btn_" + std::to_string(dice.Below(kBoardSide)) + "_" +
         std::to_string(dice.Below(kBoardSide));
}

// The next script line: every kind of input a player (or the ad networks) can give.
std::string NextLine(Dice& dice, cli::Session& session, const Snapshot& now) {
  static const std::array<const char*, 7> kWaits = {"0.02", "0.1", "0.25", "0.5",
                                                    "1",    "2.6", "5.5"};
  static const std::array<const char*, 6> kOutcomes = {"first earned",   "first closed",
                                                       "first failed",   "second finished",
                                                       "second skipped", "second failed"};
  while (true) {
    const size_t pick = dice.Below(100);
    // A full-screen ad covers the game: the driver refuses input for the game beneath it, as the
    // player's touches would land on the ad. Only waits and the ad's own steps go on then.
    const bool adCovers = session.ads().Screen().fullscreen.has_value();
    if (adCovers && (pick < 68 || pick >= 97)) continue;
    if (pick < 30) {
      const std::vector<std::string> buttons =
          game::TappableButtons(session.engine(), session.game().inputGuard());
      if (buttons.empty()) continue;
      return "tap " + buttons[dice.Below(buttons.size())];
    }
    if (pick < 42) {
      if (!now.onPuzzle) continue;
      return (dice.Below(2) == 0 ? "press " : "tap ") + Cell(dice);
    }
    if (pick < 60) {
      if (!now.onPuzzle) continue;
      return "enter " + Cell(dice);
    }
    if (pick < 68) return "release";
    if (pick < 88) return std::string("wait ") + kWaits[dice.Below(kWaits.size())];
    if (pick < 91)
      return std::string("ad fill ") + (dice.Below(2) == 0 ? "first " : "second ") +
             (dice.Below(3) == 0 ? "off" : "on");
    if (pick < 94) return std::string("ad outcome ") + kOutcomes[dice.Below(kOutcomes.size())];
    if (pick < 97) {
      // A new ad takes no press for a moment, its close button included.
      if (!session.ads().Screen().fullscreen || session.game().inputGuard().AdTooNew()) continue;
      return "ad close";
    }
    if (now.onPuzzle && dice.Below(4) == 0) return "solve";
    // Picking switches between drags and taps now and then, as the settings panel's switch does.
    if (dice.Below(3) == 0) return std::string("set TAP_TO_PICK ") + (now.tapping ? "0" : "1");
  }
}

}  // namespace

WalkResult RunWalk(const WalkOptions& options, const std::string& dataDir,
                   const std::string& wordsDir) {
  WalkResult result;
  cli::SessionOptions session_options;
  session_options.assetsDir = dataDir + "/assets";
  session_options.scenesDir = dataDir + "/scenes";
  session_options.wordsDir = wordsDir;
  session_options.seed = options.seed;
  // The game's own output is not looked at; only the state after each step is.
  std::ostringstream discard;
  cli::Session session(std::move(session_options), discard);
  Dice dice(options.seed ^ 0x5eed5eed5eed5eedULL);
  Snapshot before = Take(session);
  for (result.steps = 1; result.steps <= options.steps; ++result.steps) {
    const std::string line = NextLine(dice, session, before);
    result.recent.push_back(line);
    if (result.recent.size() > 40) result.recent.pop_front();
    try {
      session.RunLine(line);
    } catch (const cli::ScriptError& e) {
      // Just after an ad closes the game ignores presses for a moment, and the driver says so
      // instead of passing them on: a refused step, after which the rules must still hold.
      if (std::string(e.what()).find("would not reach the game") != std::string::npos) {
        ++result.refused;
      } else {
        result.fault = "the step '" + line + "' could not run: " + e.what();
        return result;
      }
    }
    const Snapshot after = Take(session);
    if (std::string fault = Check(before, after, result); !fault.empty()) {
      result.fault = fault;
      return result;
    }
    if (after.tapping) ++result.stepsTapping;
    before = after;
    if (discard.tellp() > (1 << 20)) discard.str({});
  }
  result.steps = options.steps;
  return result;
}

}  // namespace walk
