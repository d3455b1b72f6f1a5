#include "engine/store_sqlite/wal_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// The log's layout, as SQLite writes it: a 32-byte header, then frames of a 24-byte header and
// one page each. Every number is big-endian.
constexpr size_t kHeaderBytes = 32;
constexpr size_t kFrameHeaderBytes = 24;
constexpr uint32_t kMagic = 0x377f0682;  // the low bit tells the checksums' word order
constexpr uint32_t kVersion = 3007000;

uint32_t Get32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

bool ValidPageSize(uint32_t size) {
  return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

using Sums = std::array<uint32_t, 2>;

// SQLite's running checksum of the log, over 32-bit words read in the log's word order.
Sums Checksum(bool big_endian, const uint8_t* bytes, size_t size, Sums sums) {
  for (size_t i = 0; i + 8 <= size; i += 8) {
    uint32_t a, b;
    if (big_endian) {
      a = Get32(bytes + i);
      b = Get32(bytes + i + 4);
    } else {
      a = uint32_t{bytes[i]} | uint32_t{bytes[i + 1]} << 8 | uint32_t{bytes[i + 2]} << 16 |
          uint32_t{bytes[i + 3]} << 24;
      b = uint32_t{bytes[i + 4]} | uint32_t{bytes[i + 5]} << 8 | uint32_t{bytes[i + 6]} << 16 |
          uint32_t{bytes[i + 7]} << 24;
    }
    sums[0] += a + sums[1];
    sums[1] += b + sums[0];
  }
  return sums;
}

Sums StoredSums(const uint8_t* p) {
  return {Get32(p), Get32(p + 4)};
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool ReadAt(int fd, uint8_t* into, size_t size, off_t offset) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = pread(fd, into + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// One frame's header and whether it is whole, as SQLite would check it when its predecessor's
// checksum is `chain`.
struct Frame {
  bool commit = false;
  bool valid = false;
  Sums stored{};
};

// The log as frames of one page size, read once.
class Log {
 public:
  Log(int fd, size_t frames, uint32_t page_size) : fd_(fd), frames_(frames), page_(page_size) {}

  size_t frames() const { return frames_; }
  int64_t Offset(size_t index) const {
    return static_cast<int64_t>(kHeaderBytes + index * (kFrameHeaderBytes + page_));
  }

  // Frame `index` (from 0) checked against the salts and the preceding checksum.
  bool Check(size_t index, bool big_endian, const uint8_t* salts, Sums chain, Frame* frame,
             std::string* error) {
    buffer_.resize(kFrameHeaderBytes + page_);
    if (!ReadAt(fd_, buffer_.data(), buffer_.size(), static_cast<off_t>(Offset(index)))) {
      *error = "cannot read the log: " + std::string(std::strerror(errno ? errno : EIO));
      return false;
    }
    const uint8_t* h = buffer_.data();
    frame->commit = Get32(h + 4) != 0;
    frame->stored = StoredSums(h + 16);
    Sums sums = Checksum(big_endian, h, 8, chain);
    sums = Checksum(big_endian, h + kFrameHeaderBytes, page_, sums);
    frame->valid = Get32(h) != 0 && std::memcmp(h + 8, salts, 8) == 0 && sums == frame->stored;
    return true;
  }

  // The salts in frame `index`'s header.
  bool SaltsOf(size_t index, uint8_t* salts) {
    return ReadAt(fd_, salts, 8, static_cast<off_t>(Offset(index) + 8));
  }

 private:
  int fd_;
  size_t frames_;
  uint32_t page_;
  std::vector<uint8_t> buffer_;
};

// Counts the commit frames from `first` on that are whole when each frame is checked against
// its predecessor's stored checksum: frames of the same run of saves as the salts, written
// intact, whatever damage lies between them.
bool CountIntactCommits(Log& log, size_t first, bool big_endian, const uint8_t* salts, Sums chain,
                        int* commits, std::string* error) {
  *commits = 0;
  for (size_t i = 0; i < log.frames(); ++i) {
    Frame frame;
    if (!log.Check(i, big_endian, salts, chain, &frame, error)) return false;
    if (i >= first && frame.valid && frame.commit) ++*commits;
    chain = frame.stored;
  }
  return true;
}

}  // namespace

bool ReadWal(const std::string& wal_path, int store_page_size, WalFindings* findings,
             std::string* error) {
  *findings = {};
  Fd fd(open(wal_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    if (errno == ENOENT) return true;
    *error = "cannot open the log: " + std::string(std::strerror(errno));
    return false;
  }
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) {
    *error = "cannot read the log's status: " + std::string(std::strerror(errno));
    return false;
  }
  // Anything else SQLite refuses itself when it opens the log.
  if (!S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) < kHeaderBytes) return true;

  uint8_t header[kHeaderBytes];
  if (!ReadAt(fd.get(), header, sizeof header, 0)) {
    *error = "cannot read the log: " + std::string(std::strerror(errno ? errno : EIO));
    return false;
  }
  const uint32_t magic = Get32(header);
  const uint32_t header_page = Get32(header + 8);
  const bool magic_ok = (magic & ~1u) == kMagic;
  uint32_t page = ValidPageSize(header_page) ? header_page
                  : ValidPageSize(static_cast<uint32_t>(store_page_size))
                      ? static_cast<uint32_t>(store_page_size)
                      : 0;
  if (page == 0) return true;  // no way to tell where frames begin
  const size_t frames =
      (static_cast<size_t>(st.st_size) - kHeaderBytes) / (kFrameHeaderBytes + page);
  Log log(fd.get(), frames, page);
  const Sums header_stored = StoredSums(header + 24);

  // What SQLite replays: nothing when the header is wrong or the store is empty; else every
  // frame up to the first one that is not whole, counting its saves.
  const bool big_endian = (magic & 1) != 0;
  const bool header_ok = magic_ok && ValidPageSize(header_page) && Get32(header + 4) == kVersion &&
                         Checksum(big_endian, header, 24, {0, 0}) == header_stored;
  size_t replay_end = 0;
  if (!header_ok) {
    findings->damage_offset = 0;
    findings->damage = "its header does not match its checksum";
  } else {
    Sums chain = header_stored;
    for (; replay_end < frames; ++replay_end) {
      Frame frame;
      if (!log.Check(replay_end, big_endian, header + 16, chain, &frame, error)) return false;
      if (!frame.valid) {
        findings->damage_offset = log.Offset(replay_end);
        findings->damage = "frame " + std::to_string(replay_end + 1) + " of " +
                           std::to_string(frames) + " does not match its checksum";
        break;
      }
      if (frame.commit) ++findings->replayed_saves;
      chain = frame.stored;
    }
  }
  if (store_page_size == 0) {
    findings->replayed_saves = 0;
    findings->damage_offset = 0;
    findings->damage = "it lies beside an empty store, and SQLite deletes such a log unread";
    replay_end = 0;
  }

  // What the log holds intact past that point. A damaged header may have taken the salts or the
  // word order with it: the first frame's salts and both word orders are tried as well.
  uint8_t first_salts[8];
  const bool have_first = frames > 0 && log.SaltsOf(0, first_salts);
  int dropped = 0;
  for (bool order : {big_endian, !big_endian}) {
    if (header_ok && order != big_endian) break;
    for (const uint8_t* salts : {static_cast<const uint8_t*>(header + 16),
                                 static_cast<const uint8_t*>(have_first ? first_salts : nullptr)}) {
      if (salts == nullptr || (salts != header + 16 && std::memcmp(salts, header + 16, 8) == 0))
        continue;
      int commits = 0;
      if (!CountIntactCommits(log, replay_end, order, salts, header_stored, &commits, error))
        return false;
      if (commits > dropped) dropped = commits;
    }
  }
  findings->dropped_saves = dropped;
  if (dropped == 0) {
    // Nothing is lost: a save a kill cut short, or frames of an earlier run left behind.
    findings->damage_offset = -1;
    findings->damage.clear();
  }
  return true;
}

std::string KeepWalAside(const std::string& wal_path, std::string* error) {
  Fd in(open(wal_path.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) {
    *error = "cannot open the log: " + std::string(std::strerror(errno));
    return {};
  }
  std::string copy_path;
  int out_fd = -1;
  for (int n = 1; n <= 100 && out_fd < 0; ++n) {
    copy_path = wal_path + ".damaged" + (n == 1 ? "" : "." + std::to_string(n));
    out_fd = open(copy_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out_fd < 0 && errno != EEXIST) break;
  }
  if (out_fd < 0) {
    *error = "cannot create " + copy_path + ": " + std::strerror(errno);
    return {};
  }
  Fd out(out_fd);
  std::vector<char> buffer(1 << 16);
  bool ok = true;
  for (;;) {
    ssize_t n = read(in.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    for (ssize_t done = 0; done < n && ok;) {
      ssize_t w = write(out.get(), buffer.data() + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0)
        ok = false;
      else
        done += w;
    }
    if (!ok) break;
  }
  if (ok) ok = fsync(out.get()) == 0;
  if (!ok) {
    *error = "cannot write " + copy_path + ": " + std::strerror(errno);
    unlink(copy_path.c_str());
    return {};
  }
  return copy_path;
}

}  // namespace engine
