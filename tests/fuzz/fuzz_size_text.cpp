// The WIDTHxHEIGHT parser of both frontends' command lines.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frontends/common/size_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // A refusal is a fair answer for any text; only an accepted size is checked, and each side must
  // lie between 1 and kMaxSizeSide.
  if (const auto parsed = frontend::ParseSizeText(text)) {
    if (parsed->width < 1 || parsed->height < 1 || parsed->width > frontend::kMaxSizeSide ||
        parsed->height > frontend::kMaxSizeSide)
      __builtin_trap();
  }
  return 0;
}
