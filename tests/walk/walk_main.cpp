// lexitrail_walk: the random walk as a soak command. Prints the steps taken, the steps per second
// and, on a broken rule, the rule and the last script lines (a replayable start for a bug report
// is `lexitrail-cli --seed SEED` on the whole walk, which the seed reproduces).
#include <chrono>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "tests/walk/random_walk.h"

namespace {

bool ParseNumber(const char* text, uint64_t& value) {
  const char* end = text + std::strlen(text);
  const auto [stop, ec] = std::from_chars(text, end, value);
  return ec == std::errc() && stop == end && stop != text;
}

}  // namespace

int main(int argc, char** argv) {
  walk::WalkOptions options;
  options.steps = 1000000;
  uint64_t steps = static_cast<uint64_t>(options.steps);
  if (argc > 3 || (argc > 1 && !ParseNumber(argv[1], steps)) ||
      (argc > 2 && !ParseNumber(argv[2], options.seed)) || steps == 0 || steps > (1ULL << 40)) {
    std::cerr << "usage: lexitrail_walk [STEPS [SEED]]   (default 1000000 steps, seed 1)\n";
    return 2;
  }
  options.steps = static_cast<int64_t>(steps);
  const auto start = std::chrono::steady_clock::now();
  const walk::WalkResult result =
      walk::RunWalk(options, LEXITRAIL_SOURCE_DIR, std::string(LEXITRAIL_SOURCE_DIR) + "/tests/data/words");
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "seed " << options.seed << ": " << result.steps << " steps in " << seconds
            << " s, " << static_cast<int64_t>(static_cast<double>(result.steps) / seconds)
            << " steps per second; " << result.levelsSolved << " levels solved, "
            << result.coinsEarned << " coins earned\n";
  if (result.fault.empty()) return 0;
  std::cout << "step " << result.steps << ": " << result.fault << "\nthe last steps:\n";
  for (const std::string& line : result.recent) std::cout << "  " << line << '\n';
  return 1;
}
