// The driver's script parser, one line at a time.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frontends/cli/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t begin = 0;
  // The equal sign lets an empty last line be parsed too: "a\n" gives "a" and then "".
  while (begin <= text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    // Caught inside the loop, so a refused line does not stop the ones after it.
    try {
      cli::ParseLine(text.substr(begin, end - begin));
    } catch (const cli::ScriptError&) {
    }
    begin = end + 1;
  }
  return 0;
}
