// Reading a whole file with a size bound, so that a device, a pipe or a huge file named where a
// data file belongs gives one clear error instead of a hang or a run out of memory.
#pragma once

#include <cstdint>
#include <string>

#include "engine/files/fault.h"

namespace engine {

// The whole content of the regular file at `path` (text or bytes) when it holds at most
// `maxBytes` bytes. Else a fault naming the file, its `what` saying why ("is not a regular file
// (a character device)", "is larger than 1 MB, more than a file of this kind ever holds",
// "cannot be read: No such file or directory").
Result<std::string> ReadBoundedFile(const std::string& path, std::uintmax_t maxBytes);

// The same checks without the read: an open descriptor (blocking, closed on exec) of the regular
// file at `path` when it holds at most `maxBytes` bytes, for a reader that takes only the parts
// it needs (a font). The caller closes it. Else the same faults as ReadBoundedFile.
Result<int> OpenBoundedFile(const std::string& path, std::uintmax_t maxBytes);

// The largest picture, sound and font file read: far above any the game ships, far below what a
// device or a runaway file named in their place would hold.
inline constexpr std::uintmax_t kMaxImageFileBytes = 16 * 1024 * 1024;
inline constexpr std::uintmax_t kMaxSoundFileBytes = 16 * 1024 * 1024;
inline constexpr std::uintmax_t kMaxFontFileBytes = 32 * 1024 * 1024;

// "1 MB", "64 KB" or "100 bytes": a limit as a reader would write it.
std::string SizeLimitText(std::uintmax_t bytes);

}  // namespace engine
