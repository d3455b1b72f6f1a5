/*
 * Splits the text at its first x and has Side check each half. A second x, as in "10x20x30", lands
 * in the height half and is refused there as a non-digit.
 */
#include "frontends/common/size_text.h"

#include <algorithm>
#include <charconv>

namespace frontend {

namespace {

// A side of at most five digits (kMaxSizeSide has five), so it cannot overflow an int.
std::optional<int> Side(std::string_view digits, int minSide, int maxSide) {
  // The digit check is needed because from_chars would accept a minus sign. Leading zeros count
  // towards the five, so "000750" is refused.
  if (digits.empty() || digits.size() > 5 ||
      digits.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  int value = 0;
  const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (err != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (value < minSide || value > maxSide) return std::nullopt;
  return value;
}

}  // namespace

std::optional<SizeText> ParseSizeText(std::string_view text, int minSide, int maxSide) {
  minSide = std::max(minSide, 1);
  maxSide = std::min(maxSide, kMaxSizeSide);
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto width = Side(text.substr(0, x), minSide, maxSide);
  const auto height = Side(text.substr(x + 1), minSide, maxSide);
  if (!width || !height) return std::nullopt;
  return SizeText{*width, *height};
}

}  // namespace frontend
