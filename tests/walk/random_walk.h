// A seeded random walk through everything a player can reach in the headless driver: taps on
// the buttons on screen, presses, moves and releases on the board's cells, waits, ad fills and
// outcomes and ad closes, with picking by drags and by taps switched on and off. After every step
// it checks what must always hold of the saved progress and of the drag selection.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace walk {

struct WalkOptions {
  uint64_t seed = 1;
  int64_t steps = 20000;
};

struct WalkResult {
  int64_t steps = 0;                // steps taken, the failing one included
  std::string fault;                // the first rule broken, or empty
  std::deque<std::string> recent;   // the script lines of the last steps, oldest first
  int64_t levelsSolved = 0;         // level counters that went up
  int64_t coinsEarned = 0;          // coins paid for levels and videos
  int64_t refused = 0;              // presses the driver held back just after an ad closed
  int64_t stepsTapping = 0;         // steps taken with letters picked by tapping
  int64_t levelsSolvedTapping = 0;  // of levelsSolved, those solved with tapping on
};

// Runs the walk on the game's data in `dataDir` (its assets/ and scenes/) with the word lists
// in `wordsDir`; stops at the first broken rule.
WalkResult RunWalk(const WalkOptions& options, const std::string& dataDir,
                   const std::string& wordsDir);

}  // namespace walk
