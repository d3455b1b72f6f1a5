/*
 * Checks the target, makes a temporary beside it and renames that over the target; the two ways of
 * writing differ in when the rename comes. WriteFileSafely renames last, once all the bytes are
 * written and the close has succeeded. SafeOutputFile::Create renames the still empty file at once
 * and then writes through the open descriptor. Text sent to its stream gathers in pending_ until a
 * flush, when sync hands it to Put, and the first failure stays in status_.
 */
#include "frontends/common/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace frontend {

namespace {

// Reads errno, so it must be called before any other system call can overwrite it; callers save
// its text before they close or unlink.
std::string SystemSays() {
  return std::strerror(errno);
}

const char* KindOf(mode_t mode) {
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

// The permissions a file made the ordinary way would get (0666 less the umask): a temporary
// is made 0600, and the file it becomes should not be more private than the player asked for.
mode_t OrdinaryMode() {
  static const mode_t mode = [] {
    // The umask can only be read by setting another, so it is changed for a moment and put back.
    // The result is worked out once: a mask of 022 gives 0644.
    const mode_t mask = umask(077);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

// Writes all of it, through interruptions and short writes.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t wrote = write(fd, data, size);
    if (wrote < 0) {
      // A signal arrived before anything was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      return false;
    }
    // After a short write only the rest is left: 4096 of 10000 bytes written leaves 5904 for the
    // next round.
    data += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return true;
}

// A new temporary beside `path`, created exclusively (never through a link), with its name.
engine::Result<std::pair<int, std::string>> MakeTemporary(const std::string& path) {
  std::string name = path + ".XXXXXX";
  // Overwrites the X's in place, so `name` then holds the real file name, which the callers need
  // for the rename or the unlink.
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return engine::Fault{path, 0, 0, "cannot be written: " + SystemSays()};
  fchmod(fd, OrdinaryMode());
  return std::pair<int, std::string>{fd, name};
}

}  // namespace

std::vector<std::string> StoreFiles(const std::string& path) {
  return {path, path + "-wal", path + "-shm", path + "-journal"};
}

engine::Status CheckWriteTarget(const std::string& path,
                                const std::vector<std::string>& protectedFiles) {
  struct stat target {};
  // stat follows links, so a link to a protected file is judged as the file it leads to.
  if (stat(path.c_str(), &target) != 0) {
    if (errno == ENOENT)
      return {};  // nothing there yet (a dangling link is replaced, not followed)
    return engine::Fault{path, 0, 0, "cannot be written: " + SystemSays()};
  }
  if (S_ISDIR(target.st_mode)) return engine::Fault{path, 0, 0, "is a folder, not a file"};
  if (!S_ISREG(target.st_mode))
    return engine::Fault{path, 0, 0,
                         std::string("is not a regular file (") + KindOf(target.st_mode) + ")"};
  for (const std::string& kept : protectedFiles) {
    struct stat other {};
    // Device and inode together identify a file whatever its name, which catches hard links too. A
    // protected file that does not exist cannot match and is passed over.
    if (stat(kept.c_str(), &other) == 0 && other.st_dev == target.st_dev &&
        other.st_ino == target.st_ino)
      return engine::Fault{path, 0, 0,
                           "is the saved progress (" + engine::ShownName(kept) +
                               "); it is left as it was: give another file"};
  }
  return {};
}

engine::Status WriteFileSafely(const std::string& path, std::string_view text,
                               const std::vector<std::string>& protectedFiles) {
  if (engine::Status checked = CheckWriteTarget(path, protectedFiles); !checked) return checked;
  engine::Result<std::pair<int, std::string>> temp = MakeTemporary(path);
  if (!temp) return temp.fault();
  const auto [fd, name] = *temp;
  const bool wrote = WriteAll(fd, text.data(), text.size());
  // Taken before close, which may set errno itself.
  const std::string write_error = wrote ? std::string() : SystemSays();
  // Some file systems report a failed write only at close, so the target is not replaced until
  // this has succeeded.
  const bool closed = close(fd) == 0;
  if (!wrote || !closed) {
    const std::string why = wrote ? SystemSays() : write_error;
    unlink(name.c_str());
    return engine::Fault{path, 0, 0, "cannot be written: " + why};
  }
  if (rename(name.c_str(), path.c_str()) != 0) {
    const std::string why = SystemSays();
    unlink(name.c_str());
    return engine::Fault{path, 0, 0, "cannot be replaced: " + why};
  }
  return {};
}

engine::Result<std::unique_ptr<SafeOutputFile>> SafeOutputFile::Create(
    const std::string& path, const std::vector<std::string>& protectedFiles) {
  if (engine::Status checked = CheckWriteTarget(path, protectedFiles); !checked)
    return checked.fault();
  engine::Result<std::pair<int, std::string>> temp = MakeTemporary(path);
  if (!temp) return temp.fault();
  const auto [fd, name] = *temp;
  // The descriptor belongs to the file and not to its name, so it stays good after the rename.
  if (rename(name.c_str(), path.c_str()) != 0) {
    const std::string why = SystemSays();
    close(fd);
    unlink(name.c_str());
    return engine::Fault{path, 0, 0, "cannot be replaced: " + why};
  }
  return std::unique_ptr<SafeOutputFile>(new SafeOutputFile(path, fd));
}

SafeOutputFile::SafeOutputFile(std::string path, int fd)
    : path_(std::move(path)), fd_(fd), stream_(this) {}

SafeOutputFile::~SafeOutputFile() {
  (void)Close();
}

bool SafeOutputFile::Put(const char* data, std::size_t size) {
  // After one failure nothing more is written, so the file never has a gap in its middle and the
  // status keeps the first cause.
  if (!status_) return false;
  if (fd_ < 0 || WriteAll(fd_, data, size)) return fd_ >= 0;
  status_ = engine::Fault{path_, 0, 0, "cannot be written: " + SystemSays()};
  return false;
}

// No buffer is ever given to the streambuf, so single characters arrive here one by one. An
// end-of-file argument carries no character and only asks for a flush.
int SafeOutputFile::overflow(int c) {
  if (c == traits_type::eof()) return sync() == 0 ? 0 : traits_type::eof();
  pending_.push_back(static_cast<char>(c));
  return c;
}

std::streamsize SafeOutputFile::xsputn(const char* s, std::streamsize n) {
  pending_.append(s, static_cast<std::size_t>(n));
  return n;
}

int SafeOutputFile::sync() {
  if (pending_.empty()) return status_ ? 0 : -1;
  const bool ok = Put(pending_.data(), pending_.size());
  // Cleared even after a failure: part of the text may already be in the file, and a retry would
  // write it twice.
  pending_.clear();
  return ok ? 0 : -1;
}

const engine::Status& SafeOutputFile::Close() {
  if (fd_ < 0) return status_;
  // Must come before fd_ is reset, since Put refuses to write without a descriptor. A second
  // Close, such as the destructor's, returns at the check above.
  stream_.flush();
  if (close(fd_) != 0 && status_)
    status_ = engine::Fault{path_, 0, 0, "cannot be written: " + SystemSays()};
  fd_ = -1;
  return status_;
}

}  // namespace frontend
