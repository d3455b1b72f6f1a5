// The frame-time report of --stats.
#include <gtest/gtest.h>

#include "frontends/desktop/frame_stats.h"

namespace {

using desktop::FrameStats;
using desktop::Percentile;

// The nearest rank is p percent of the sample count, rounded up. With ten samples, p 10 gives rank
// 1 and p 11 gives 1.1, so rank 2. The ends are held: p 0 takes the smallest sample and p 150 the
// largest.
TEST(FrameStats, PercentilesTakeTheNearestRank) {
  // Out of order on purpose, so the result can't depend on samples arriving sorted.
  const std::vector<int64_t> ten{10, 1, 9, 2, 8, 3, 7, 4, 6, 5};
  struct Case {
    double p;
    int64_t expected;
  } cases[] = {{0, 1}, {10, 1}, {11, 2}, {50, 5}, {90, 9}, {99, 10}, {100, 10}, {150, 10}};
  for (const Case& c : cases) EXPECT_EQ(Percentile(ten, c.p), c.expected) << c.p;
  EXPECT_EQ(Percentile({}, 50), 0);
  EXPECT_EQ(Percentile({42}, 1), 42);
}

TEST(FrameStats, OneLinePerScreenInTheOrderFirstDrawn) {
  FrameStats stats;
  EXPECT_TRUE(stats.Report().empty());
  // Samples go in as microseconds and come out as milliseconds: 2500 prints as 2.50. With two
  // samples, p50 is rank 1, the smaller one.
  stats.Add("TitleScene", 2500);
  stats.Add("GameScene", 1000);
  stats.Add("GameScene", 3000);
  stats.Add("TitleScene", 1500);
  stats.Add("GameScene", 2000);
  const std::vector<std::string> lines = stats.Report();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "stats TitleScene: 2 frames, draw ms p50 1.50 p90 2.50 p99 2.50 max 2.50");
  EXPECT_EQ(lines[1], "stats GameScene: 3 frames, draw ms p50 2.00 p90 3.00 p99 3.00 max 3.00");
}

}  // namespace
