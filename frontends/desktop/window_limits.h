// The smallest window the game draws in: below it some text would not fit its box even at
// the smallest font size (a test measures every screen at this size).
#pragma once

#include "frontends/common/geometry.h"

namespace desktop {

inline constexpr frontend::Size kMinimumWindow{288, 512};

}  // namespace desktop
