#include "engine/files/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/files/packed_files.h"

namespace engine {

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

// Closes the descriptor when the read ends, however it ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

std::string SizeLimitText(std::uintmax_t bytes) {
  if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
    return std::to_string(bytes / (1024 * 1024)) + " MB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KB";
  return std::to_string(bytes) + " bytes";
}

namespace {

// Opens the file and checks it is a regular file within the bound; `too_large` is the fault's
// words when it is not.
Result<int> OpenChecked(const std::string& path, std::uintmax_t maxBytes,
                        const std::string& too_large) {
  const auto fault = [&path](std::string what) { return Fault{path, 0, 0, std::move(what)}; };
  // Opened without waiting (a pipe would wait for a writer), then looked at through the open
  // file itself, so that nothing can be swapped in between the look and the read.
  Descriptor file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (file.fd < 0) {
    // A socket cannot be opened at all; say what it is rather than ENXIO's words.
    struct stat seen {};
    if (errno == ENXIO && stat(path.c_str(), &seen) == 0)
      return fault(std::string("is not a regular file (") + KindOf(seen.st_mode) + ")");
    return fault(std::string("cannot be read: ") + std::strerror(errno));
  }
  struct stat status {};
  if (fstat(file.fd, &status) != 0)
    return fault(std::string("cannot be read: ") + std::strerror(errno));
  if (!S_ISREG(status.st_mode))
    return fault(std::string("is not a regular file (") + KindOf(status.st_mode) + ")");
  if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) return fault(too_large);
  const int flags = fcntl(file.fd, F_GETFL);
  if (flags >= 0) fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK);
  return std::exchange(file.fd, -1);
}

std::string TooLarge(std::uintmax_t maxBytes) {
  return "is larger than " + SizeLimitText(maxBytes) + ", more than a file of this kind ever holds";
}

}  // namespace

Result<int> OpenBoundedFile(const std::string& path, std::uintmax_t maxBytes) {
  return OpenChecked(path, maxBytes, TooLarge(maxBytes));
}

Result<std::string> ReadBoundedFile(const std::string& path, std::uintmax_t maxBytes) {
  const auto fault = [&path](std::string what) { return Fault{path, 0, 0, std::move(what)}; };
  const std::string too_large = TooLarge(maxBytes);
  // Handed over in memory (the web page's data): the disk is not looked at. The browser build
  // has no disk to look at.
#ifdef __EMSCRIPTEN__
  constexpr bool kDisk = false;
#else
  constexpr bool kDisk = true;
#endif
  if (!kDisk || HasPackedFiles()) {
    if (const std::string* packed = PackedFile(path)) {
      if (packed->size() > maxBytes) return fault(too_large);
      return *packed;
    }
    if (IsPackedFolder(path)) return fault("is not a regular file (a folder)");
    return fault(std::string("cannot be read: ") + std::strerror(ENOENT));
  }
  Result<int> opened = OpenChecked(path, maxBytes, too_large);
  if (!opened) return opened.fault();
  Descriptor file{*opened};
  struct stat status {};
  if (fstat(file.fd, &status) != 0)
    return fault(std::string("cannot be read: ") + std::strerror(errno));
  // The file may grow after its size was taken: never read more than the bound and one byte.
  std::string text;
  text.reserve(static_cast<size_t>(status.st_size));
  char buffer[65536];
  while (true) {
    const ssize_t got = read(file.fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fault(std::string("cannot be read to its end: ") + std::strerror(errno));
    }
    if (got == 0) break;
    if (text.size() + static_cast<std::uintmax_t>(got) > maxBytes) return fault(too_large);
    text.append(buffer, static_cast<size_t>(got));
  }
  return text;
}

}  // namespace engine
