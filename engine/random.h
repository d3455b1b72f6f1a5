// The one random source: xoshiro256** seeded through splitmix64, with unbiased range reduction
// (Lemire's multiply-and-reject), so one seed gives the same numbers on every platform.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  // Seeded from the operating system.
  Random();
  explicit Random(uint64_t seed) { Seed(seed); }
  void Seed(uint64_t seed);
  // A uniformly distributed integer from min inclusive to max exclusive; min when max <= min.
  int32_t Range(int32_t min, int32_t max);
  // The next raw 64-bit output.
  uint64_t Next();
  // How many values have been drawn by Range since seeding (for tests of draw counts).
  uint64_t draws() const { return draws_; }

 private:
  uint64_t s_[4] = {};
  uint64_t draws_ = 0;
};

// A seed from the operating system's entropy source.
uint64_t SeedFromOs();

}  // namespace engine
