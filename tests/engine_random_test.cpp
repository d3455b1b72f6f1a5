// The one random source: a fixed algorithm (xoshiro256** seeded by splitmix64) pinned by its
// first outputs, ranges that stay in bounds, and unbiased range reduction.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/engine.h"
#include "engine/random.h"

namespace {

using engine::Random;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr uint64_t kSeed = 20240607;
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

std::vector<int32_t> Draw(Random& r, int n, int32_t lo, int32_t hi) {
  std::vector<int32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(r.Range(lo, hi));
  return out;
}

// Pinned outputs: boards on every platform, and saved replays, depend on these numbers.
// They come from an independent implementation of the published algorithms.
TEST(EngineRandom, FirstOutputsForAFixedSeedArePinned) {
  Random raw(kSeed);
  EXPECT_EQ(raw.Next(), 0x63d0dd2b6dd41cc6ULL);
  EXPECT_EQ(raw.Next(), 0xc9df3a3311d1e5f0ULL);
  EXPECT_EQ(raw.Next(), 0x3fedb4c2d00e7bf2ULL);

  Random zero(0);  // splitmix64's state words for seed 0 start 0xe220a8397b1dcdaf
  EXPECT_EQ(zero.Next(), 0x99ec5f36cb75f2b4ULL);

  Random board(kSeed);
  EXPECT_THAT(Draw(board, 12, 0, 25), ElementsAre(9, 19, 6, 2, 9, 21, 22, 14, 21, 24, 23, 20));
  Random signedRange(kSeed);
  EXPECT_THAT(Draw(signedRange, 8, -5, 5), ElementsAre(-2, 2, -3, -4, -2, 3, 4, 0));
  Random wide(kSeed);
  EXPECT_THAT(Draw(wide, 4, kMin, kMax),
              ElementsAre(-472851158, 1239366194, -1074940735, -1671554128));
}

TEST(EngineRandom, SeedRestartsTheSequenceAndTheDrawCount) {
  Random a(kSeed);
  const auto first = Draw(a, 20, 0, 1000);
  EXPECT_EQ(a.draws(), 20u);
  a.Seed(kSeed);
  EXPECT_EQ(a.draws(), 0u);
  EXPECT_THAT(Draw(a, 20, 0, 1000), ElementsAreArray(first));
  Random b(kSeed + 1);
  EXPECT_NE(Draw(b, 20, 0, 1000), first);
}

TEST(EngineRandom, EnginesSourceIsTheSameAlgorithm) {
  engine::Engine e;
  e.random().Seed(kSeed);
  Random alone(kSeed);
  EXPECT_EQ(Draw(e.random(), 10, 0, 25), Draw(alone, 10, 0, 25));
}

TEST(EngineRandom, UnseededSourcesDiffer) {
  Random a, b;
  EXPECT_NE(a.Next(), b.Next());
}

TEST(EngineRandom, RangeStaysWithinMinInclusiveMaxExclusive) {
  struct Case {
    int32_t lo, hi;
  };
  for (const Case& c : {Case{0, 1}, Case{0, 2}, Case{-3, 3}, Case{0, 25}, Case{kMin, kMin + 1},
                        Case{kMax - 1, kMax}, Case{kMin, kMax}, Case{kMin, 1 << 30}}) {
    SCOPED_TRACE(testing::Message() << "[" << c.lo << ", " << c.hi << ")");
    Random r(kSeed);
    int32_t seenLo = kMax, seenHi = kMin;
    for (int i = 0; i < 20000; ++i) {
      const int32_t v = r.Range(c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LT(v, c.hi);
      seenLo = std::min(seenLo, v);
      seenHi = std::max(seenHi, v);
    }
    if (static_cast<int64_t>(c.hi) - c.lo <= 25) {
      EXPECT_EQ(seenLo, c.lo);
      EXPECT_EQ(seenHi, c.hi - 1);
    }
  }
}

TEST(EngineRandom, EmptyRangeReturnsMinWithoutADraw) {
  struct Case {
    int32_t lo, hi;
  };
  Random r(kSeed), twin(kSeed);
  for (const Case& c : {Case{5, 5}, Case{5, 4}, Case{kMax, kMin}, Case{0, -1}}) {
    EXPECT_EQ(r.Range(c.lo, c.hi), c.lo);
  }
  EXPECT_EQ(r.draws(), 0u);
  EXPECT_EQ(r.Next(), twin.Next()) << "the state must not move";
}

// Pearson's statistic of the counts against a uniform spread.
double ChiSquare(const std::vector<int>& counts, int total) {
  const double expected = static_cast<double>(total) / static_cast<double>(counts.size());
  double chi = 0;
  for (int n : counts) chi += (n - expected) * (n - expected) / expected;
  return chi;
}

TEST(EngineRandom, NonPowerOfTwoRangesAreUniform) {
  struct Case {
    int32_t n;
    int draws;
    double bound;  // chi-square at p = 0.001 for n - 1 degrees of freedom
  };
  for (const Case& c : {Case{7, 70000, 22.46}, Case{25, 100000, 51.18}, Case{3, 30000, 13.82}}) {
    SCOPED_TRACE(c.n);
    Random r(kSeed);
    std::vector<int> counts(static_cast<size_t>(c.n));
    for (int i = 0; i < c.draws; ++i) ++counts[static_cast<size_t>(r.Range(0, c.n))];
    EXPECT_LT(ChiSquare(counts, c.draws), c.bound);
  }
}

TEST(EngineRandom, HugeRangeHasNoModuloBias) {
  // 3 * 2^30 values: reducing a 32-bit draw with % would put half of all results in the
  // lowest third. Count the thirds.
  Random r(kSeed);
  constexpr int kDraws = 30000;
  std::vector<int> thirds(3);
  for (int i = 0; i < kDraws; ++i) {
    const int64_t offset = static_cast<int64_t>(r.Range(kMin, 1 << 30)) - kMin;
    ++thirds[static_cast<size_t>(offset >> 30)];
  }
  EXPECT_LT(ChiSquare(thirds, kDraws), 13.82) << thirds[0] << " " << thirds[1] << " " << thirds[2];
}

}  // namespace
