#include "engine/files/bounded_read.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

const char* KindOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::character:
      return "a character device";
    case fs::file_type::block:
      return "a block device";
    case fs::file_type::fifo:
      return "a pipe";
    case fs::file_type::socket:
      return "a socket";
    default:
      return "not a plain file";
  }
}

}  // namespace

std::string SizeLimitText(std::uintmax_t bytes) {
  if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
    return std::to_string(bytes / (1024 * 1024)) + " MB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KB";
  return std::to_string(bytes) + " bytes";
}

std::optional<std::string> ReadBoundedFile(const std::string& path, std::uintmax_t maxBytes,
                                           std::string& error) {
  std::error_code ec;
  // Looked at before opening: opening a pipe would wait for a writer.
  const fs::file_status status = fs::status(path, ec);
  if (ec || status.type() == fs::file_type::not_found) {
    error = "cannot be read: " + (ec ? ec.message() : std::string("No such file or directory"));
    return std::nullopt;
  }
  if (status.type() != fs::file_type::regular) {
    error = std::string("is not a regular file (") + KindOf(status.type()) + ")";
    return std::nullopt;
  }
  const std::string too_large = "is larger than " + SizeLimitText(maxBytes) +
                                ", more than a file of this kind ever holds";
  const std::uintmax_t size = fs::file_size(path, ec);
  if (!ec && size > maxBytes) {
    error = too_large;
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::string("cannot be opened: ") + std::strerror(errno);
    return std::nullopt;
  }
  // The file may grow after its size was taken: never read more than the bound and one byte.
  std::string text;
  char buffer[65536];
  while (in) {
    in.read(buffer, sizeof buffer);
    const auto got = static_cast<std::uintmax_t>(in.gcount());
    if (text.size() + got > maxBytes) {
      error = too_large;
      return std::nullopt;
    }
    text.append(buffer, static_cast<size_t>(got));
  }
  if (in.bad()) {
    error = "cannot be read to its end";
    return std::nullopt;
  }
  return text;
}

}  // namespace engine
