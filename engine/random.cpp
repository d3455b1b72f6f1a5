/*
 * Expands one 64-bit seed into four state words, steps that state for each raw output, and reduces
 * the high half of an output to a range. Seeding also restarts the draw count.
 */
#include "engine/random.h"

#include <random>

namespace engine {

namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

}  // namespace

uint64_t SeedFromOs() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

Random::Random() {
  Seed(SeedFromOs());
}

void Random::Seed(uint64_t seed) {
  for (auto& word : s_) word = SplitMix64(seed);
  draws_ = 0;
}

uint64_t Random::Next() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int32_t Random::Range(int32_t min, int32_t max) {
  if (max <= min) return min;
  // Counted once per call, however many raw outputs the rejection loop takes; an empty range
  // counts nothing.
  ++draws_;
  const uint32_t n = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  // Lemire: take the high half of a 32x32 product, rejecting the few low halves that bias it.
  uint64_t m = (Next() >> 32) * n;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < n) {
    // This is 2^32 mod n by unsigned wrap-around: for n = 10, 4294967286 % 10 = 6, so low halves 0
    // to 5 are drawn again.
    const uint32_t threshold = static_cast<uint32_t>(-n) % n;
    while (low < threshold) {
      m = (Next() >> 32) * n;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

}  // namespace engine
