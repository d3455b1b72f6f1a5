// The frame pacing's conversion from the ad clock's seconds to engine microseconds, for any
// double at all: never negative, never past its bound, never early, and never out of order.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frontends/common/frame_pacing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  double previous = -INFINITY;
  int64_t previous_due = 0;
  for (size_t at = 0; at + sizeof(double) <= size; at += sizeof(double)) {
    double seconds = 0;
    std::memcpy(&seconds, data + at, sizeof seconds);
    const int64_t due = frontend::AdTimeToMicros(seconds);
    if (due < 0 || due > frontend::kMaxAdMicros) __builtin_trap();
    if (seconds > 0 && seconds * 1e6 < static_cast<double>(frontend::kMaxAdMicros)) {
      if (static_cast<double>(due) / 1e6 < seconds) __builtin_trap();                  // early
      if (due > 0 && static_cast<double>(due - 1) / 1e6 >= seconds) __builtin_trap();  // late
    }
    // A later time never comes sooner.
    if (!std::isnan(seconds) && !std::isnan(previous) && seconds >= previous && due < previous_due)
      __builtin_trap();
    previous = seconds;
    previous_due = due;
  }
  return 0;
}
