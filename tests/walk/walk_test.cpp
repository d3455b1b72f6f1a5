// The random walk in CTest: 20,000 steps on each of two seeds, every rule checked after each.
#include <gtest/gtest.h>

#include <string>

#include "tests/walk/random_walk.h"

namespace {

TEST(RandomWalk, TwentyThousandStepsKeepEveryRule) {
  for (uint64_t seed : {1u, 13u}) {
    SCOPED_TRACE(seed);
    walk::WalkOptions options;
    options.seed = seed;
    options.steps = 20000;
    const walk::WalkResult result = walk::RunWalk(
        options, LEXITRAIL_SOURCE_DIR, std::string(LEXITRAIL_SOURCE_DIR) + "/tests/data/words");
    std::string recent;
    for (const std::string& line : result.recent) recent += "\n  " + line;
    EXPECT_EQ(result.fault, "") << "at step " << result.steps << "; the last steps:" << recent;
    EXPECT_EQ(result.steps, 20000);
    // The walk must get somewhere: levels solved and coins paid.
    EXPECT_GT(result.levelsSolved, 0);
    EXPECT_GT(result.coinsEarned, 0);
    // Both ways of picking were walked, and levels were solved with tapping on.
    EXPECT_GT(result.stepsTapping, 0);
    EXPECT_LT(result.stepsTapping, result.steps);
    EXPECT_GT(result.levelsSolvedTapping, 0);
  }
}

}  // namespace
