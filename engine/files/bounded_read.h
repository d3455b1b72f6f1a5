// Reading a whole file with a size bound, so that a device, a pipe or a huge file named where a
// data file belongs gives one clear error instead of a hang or a run out of memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// The whole text of the regular file at `path` when it holds at most `maxBytes` bytes. Else
// nothing, and `error` says why without the path ("is not a regular file (a character
// device)", "is 2000000 bytes; at most 1048576 are read", "cannot be opened: No such file or
// directory"); the caller puts the path in front.
std::optional<std::string> ReadBoundedFile(const std::string& path, std::uintmax_t maxBytes,
                                           std::string& error);

// "1 MB", "64 KB" or "100 bytes": a limit as a reader would write it.
std::string SizeLimitText(std::uintmax_t bytes);

}  // namespace engine
