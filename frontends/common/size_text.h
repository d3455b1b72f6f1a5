// Sizes written as WIDTHxHEIGHT on a command line, like 750x1334.
#pragma once

#include <optional>
#include <string_view>

namespace frontend {

struct SizeText {
  int width = 0;
  int height = 0;
};

// The largest side any frontend accepts.
inline constexpr int kMaxSizeSide = 20000;

// "750x1334" -> {750, 1334}: two runs of digits (no sign, no space, nothing after) joined by a
// lower-case x, each side from `minSide` to `maxSide` (clamped to 1 to kMaxSizeSide). Nothing
// for anything else.
std::optional<SizeText> ParseSizeText(std::string_view text, int minSide = 1,
                                      int maxSide = kMaxSizeSide);

}  // namespace frontend
