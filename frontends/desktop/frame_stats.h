// How long the window took to draw its frames, per screen, for --stats: percentiles of the
// time from the start of a frame's drawing to the end of its present.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace desktop {

class FrameStats {
 public:
  // One frame drawn on the named screen in this many microseconds.
  void Add(const std::string& screen, int64_t micros);
  // One line per screen in the order they were first drawn:
  // "stats GameScene: 412 frames, draw ms p50 1.20 p90 1.45 p99 2.10 max 3.02".
  std::vector<std::string> Report() const;

 private:
  std::vector<std::string> order_;
  std::map<std::string, std::vector<int64_t>> frames_;
};

// The p-th percentile (0..100) of the values by the nearest-rank rule; 0 for none.
int64_t Percentile(std::vector<int64_t> values, double p);

}  // namespace desktop
