// A whole driver session: the real game on the virtual clock, driven by a fuzzed script.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ostringstream out;
  cli::Session session(fuzz::GameOptions(7), out);
  fuzz::RunScript(session, std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
