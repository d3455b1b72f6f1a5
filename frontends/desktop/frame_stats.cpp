/*
 * Stores each frame time as it comes and leaves the sorting to the report, so recording a frame
 * stays cheap while memory grows with the session.
 */
#include "frontends/desktop/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace desktop {

void FrameStats::Add(const std::string& screen, int64_t micros) {
  auto [it, added] = frames_.try_emplace(screen);
  // The map iterates by name, so the first-drawn order needs its own list.
  if (added) order_.push_back(screen);
  it->second.push_back(micros);
}

int64_t Percentile(std::vector<int64_t> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * values.size());
  // With 4 values, p 50 gives rank 2, index 1; p 0 gives rank 0, held at index 0 because
  // subtracting would wrap.
  const size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
  return values[std::min(index, values.size() - 1)];
}

std::vector<std::string> FrameStats::Report() const {
  std::vector<std::string> lines;
  for (const std::string& screen : order_) {
    const std::vector<int64_t>& v = frames_.at(screen);
    char line[256];
    std::snprintf(line, sizeof line,
                  "stats %s: %zu frames, draw ms p50 %.2f p90 %.2f p99 %.2f max %.2f",
                  screen.c_str(), v.size(), Percentile(v, 50) / 1000.0, Percentile(v, 90) / 1000.0,
                  Percentile(v, 99) / 1000.0, Percentile(v, 100) / 1000.0);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace desktop
