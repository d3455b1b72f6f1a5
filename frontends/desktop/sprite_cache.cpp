/*
 * Keeps finished pixels on disk between runs, one file per sprite key, in a folder that is checked
 * once and then reached through an open descriptor. KeyHash turns a key into both the file name
 * and a header field, so Find can work out where to look and confirm what it got. Store builds an
 * entry in memory, writes it under a temporary name, renames it into place and then calls Prune to
 * hold the folder to its byte limit. Find refreshes the modification time that Prune sorts by.
 * Find and Store take the same mutex, and both give up at once when the constructor left no
 * descriptor.
 */
#include "frontends/desktop/sprite_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>

#ifndef LEXITRAIL_VERSION
// The version text feeds KeyHash, so a build with a different text looks for other file names and
// does not pick up these entries.
#define LEXITRAIL_VERSION "unknown"
#endif

namespace desktop {

namespace {

constexpr char kMagic[8] = {'L', 'X', 'S', 'P', 'R', 'I', 'T', 'E'};
// Goes into both the key hash and the header. Raise it whenever the layout below or the meaning of
// the pixels changes, so that older entries stop matching.
constexpr uint32_t kFormatVersion = 1;
// Byte offsets in the header: 0 magic, 8 format version, 12 pixel format, 16 width, 20 height, 24
// stretch flag, 28 four zero bytes, 32 key hash, 40 pixel hash, 48 hash of bytes 0 to 47. Pixels
// start at 56.
constexpr size_t kHeaderBytes = 56;
constexpr const char* kEntrySuffix = ".sprite";
// The leading dot and the missing entry suffix keep half-written files from being counted as
// entries.
constexpr const char* kNewPrefix = ".new-";
// A half-written entry older than this was left by a run that died; it is removed.
constexpr time_t kStaleNewSeconds = 3600;

// A quick 64-bit hash, eight bytes at a time: it tells a damaged or different entry from the
// right one, which is all it is for (an entry is never trusted to be more than a cache).
uint64_t Hash64(const void* data, size_t size, uint64_t seed) {
  const auto* p = static_cast<const unsigned char*>(data);
  // Mixing in the size separates inputs that differ only in trailing zero bytes, which the
  // zero-filled tail below would otherwise make alike.
  uint64_t h = seed ^ (size * 0x9E3779B97F4A7C15ull);
  auto mix = [&h](uint64_t v) {
    h ^= v * 0x9E3779B97F4A7C15ull;
    h = ((h << 27) | (h >> 37)) * 0xFF51AFD7ED558CCDull;
  };
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t v;
    std::memcpy(&v, p + i, 8);
    mix(v);
  }
  // Gathers the last 0 to 7 bytes, lowest first. For 11 bytes the loop above takes one word of 8,
  // and the other 3 land in the low 24 bits here.
  uint64_t tail = 0;
  for (size_t k = 0; i + k < size; ++k) tail |= static_cast<uint64_t>(p[i + k]) << (8 * k);
  mix(tail);
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

uint64_t KeyHash(const SpriteKey& key) {
  // The zero bytes mark where each field ends, so that "ab" followed by "c" cannot give the same
  // text as "a" followed by "bc".
  std::string text = "lexitrail sprite cache " + std::to_string(kFormatVersion) + '\0' +
                     LEXITRAIL_VERSION + '\0' + key.rasterizer + '\0' + key.name + '\0' +
                     std::to_string(key.w) + 'x' + std::to_string(key.h) +
                     (key.stretch ? " stretched" : " fitted") + '\0';
  // The hash of the descriptive text seeds the hash of the source, so one number depends on both.
  return Hash64(key.source.data(), key.source.size(), Hash64(text.data(), text.size(), 0));
}

template <typename T>
void Put(std::string& out, size_t at, T value) {
  std::memcpy(out.data() + at, &value, sizeof value);
}

// Copying bytes avoids a misaligned read. Values are in the machine's own byte order, and the
// caller must have checked that the string reaches past the field.
template <typename T>
T Get(const std::string& in, size_t at) {
  T value;
  std::memcpy(&value, in.data() + at, sizeof value);
  return value;
}

// Widening before the multiplication keeps it out of int range trouble. A 64 by 32 sprite takes 56
// + 64 * 32 * 4 = 8248 bytes.
uint64_t EntryBytes(const SpriteKey& key) {
  return kHeaderBytes + static_cast<uint64_t>(key.w) * static_cast<uint64_t>(key.h) * 4;
}

// The upper bound caps an entry's pixels at 16384 * 16384 * 4 bytes, which is 1 GiB.
bool SaneSize(const SpriteKey& key) {
  return key.w > 0 && key.h > 0 && key.w <= 16384 && key.h <= 16384;
}

bool ReadAll(int fd, char* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = pread(fd, out + done, size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file ended early, for instance because it shrank after its size was read.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Makes the folder and its missing parents, each readable by the user alone.
void MakeFolders(const std::string& folder) {
  // Starts at 1 to skip the root slash: "/a/b" makes "/a", then "/a/b". Errors from mkdir are
  // ignored because a part often exists already; the constructor's open shows whether the folder
  // is usable.
  for (size_t cut = folder.find('/', 1);; cut = folder.find('/', cut + 1)) {
    const std::string part = folder.substr(0, cut);
    if (!part.empty()) mkdir(part.c_str(), 0700);
    if (cut == std::string::npos) break;
  }
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

// Null and empty values both fail the leading slash test, so an empty XDG_CACHE_HOME falls through
// to HOME.
std::optional<std::string> SpriteCacheFolder(const char* xdgCacheHome, const char* home) {
  // A relative XDG_CACHE_HOME is to be ignored, as if it were unset.
  if (xdgCacheHome != nullptr && xdgCacheHome[0] == '/')
    return std::string(xdgCacheHome) + "/lexitrail";
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.cache/lexitrail";
  return std::nullopt;
}

bool SpriteCacheIsEmpty(const std::string& folder) {
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return true;
  // On success the stream owns the descriptor and closedir closes it; only on failure is it closed
  // by hand.
  DIR* d = fdopendir(dir);
  if (d == nullptr) {
    close(dir);
    return true;
  }
  bool empty = true;
  while (const dirent* e = readdir(d)) {
    struct stat st {};
    if (e->d_name[0] != '.' && EndsWith(e->d_name, kEntrySuffix) &&
        fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
      empty = false;
      break;
    }
  }
  closedir(d);
  return empty;
}

std::string SpriteCache::EntryName(const SpriteKey& key) {
  // Sixteen hex digits and the terminator.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(KeyHash(key)));
  return std::string(hex) + kEntrySuffix;
}

SpriteCache::SpriteCache(const std::string& folder, uint64_t limitBytes)
    : folder_(folder), limit_(limitBytes) {
  if (folder.empty() || folder[0] != '/') {
    problem_ = "no cache folder";
    return;
  }
  MakeFolders(folder);
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) {
    // Saved first, because the lstat below may overwrite errno.
    const int err = errno;
    struct stat st {};
    if (lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      problem_ = "the sprite cache folder " + folder + " is a symbolic link; not using it";
    else
      problem_ = "cannot use the sprite cache folder " + folder + ": " + std::strerror(err);
    return;
  }
  struct stat st {};
  // Checks the opened descriptor rather than the path, so the folder examined is the one later
  // used.
  if (fstat(dir, &st) != 0 || st.st_uid != geteuid()) {
    problem_ = "the sprite cache folder " + folder + " belongs to another user; not using it";
  } else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    problem_ = "others may write in the sprite cache folder " + folder + "; not using it";
  } else {
    dir_ = dir;
    return;
  }
  close(dir);
}

SpriteCache::~SpriteCache() {
  if (dir_ >= 0) close(dir_);
}

std::optional<Raster> SpriteCache::Find(const SpriteKey& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (dir_ < 0 || !SaneSize(key)) return std::nullopt;
  // Not following links, and not waiting on a pipe put in the entry's place.
  const int fd =
      openat(dir_, EntryName(key).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<Raster> found;
  struct stat st {};
  std::string entry;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<uint64_t>(st.st_size) == EntryBytes(key)) {
    entry.resize(static_cast<size_t>(st.st_size));
    if (ReadAll(fd, entry.data(), entry.size()) &&
        std::memcmp(entry.data(), kMagic, sizeof kMagic) == 0 &&
        Get<uint32_t>(entry, 8) == kFormatVersion &&
        Get<uint32_t>(entry, 16) == static_cast<uint32_t>(key.w) &&
        Get<uint32_t>(entry, 20) == static_cast<uint32_t>(key.h) &&
        Get<uint32_t>(entry, 24) == (key.stretch ? 1u : 0u) &&
        Get<uint64_t>(entry, 32) == KeyHash(key) &&
        Get<uint64_t>(entry, 48) == Hash64(entry.data(), 48, 0) &&
        Get<uint64_t>(entry, 40) ==
            Hash64(entry.data() + kHeaderBytes, entry.size() - kHeaderBytes, 0)) {
      Raster raster;
      raster.w = key.w;
      raster.h = key.h;
      // The format is not part of the key, so it is taken from the entry; the header hash covers
      // it.
      raster.format = Get<uint32_t>(entry, 12);
      raster.pixels.assign(entry.begin() + kHeaderBytes, entry.end());
      found = std::move(raster);
      futimens(fd, nullptr);  // used now: the last to go when the cache is pruned
    }
  }
  close(fd);
  return found;
}

bool SpriteCache::Store(const SpriteKey& key, const Raster& raster) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (dir_ < 0 || !SaneSize(key) || raster.w != key.w || raster.h != key.h ||
      raster.pixels.size() != EntryBytes(key) - kHeaderBytes)
    return false;
  std::string entry(kHeaderBytes, '\0');
  std::memcpy(entry.data(), kMagic, sizeof kMagic);
  Put<uint32_t>(entry, 8, kFormatVersion);
  Put<uint32_t>(entry, 12, raster.format);
  Put<uint32_t>(entry, 16, static_cast<uint32_t>(key.w));
  Put<uint32_t>(entry, 20, static_cast<uint32_t>(key.h));
  Put<uint32_t>(entry, 24, key.stretch ? 1u : 0u);
  Put<uint64_t>(entry, 32, KeyHash(key));
  Put<uint64_t>(entry, 40, Hash64(raster.pixels.data(), raster.pixels.size(), 0));
  // Must come last among the header fields, since it covers the pixel hash at 40 as well.
  Put<uint64_t>(entry, 48, Hash64(entry.data(), 48, 0));
  entry.append(reinterpret_cast<const char*>(raster.pixels.data()), raster.pixels.size());

  // The process id separates running games and the counter separates stores within one; O_EXCL
  // refuses a name that is already there.
  static std::atomic<unsigned> counter{0};
  const std::string fresh = kNewPrefix + std::to_string(getpid()) + "-" + std::to_string(counter++);
  const int fd =
      openat(dir_, fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, entry.data(), entry.size());
  // A write error may surface only at close, so its result counts too.
  const bool closed = close(fd) == 0;
  // The rename replaces whatever has the entry's name, a planted link included, in this folder.
  if (!written || !closed || renameat(dir_, fresh.c_str(), dir_, EntryName(key).c_str()) != 0) {
    unlinkat(dir_, fresh.c_str(), 0);
    return false;
  }
  Prune();
  return true;
}

// Runs with the mutex already held by Store and must not lock it again.
void SpriteCache::Prune() {
  // closedir closes the descriptor it was given, so the listing uses a duplicate and dir_ stays
  // open.
  const int listing = dup(dir_);
  if (listing < 0) return;
  DIR* d = fdopendir(listing);
  if (d == nullptr) {
    close(listing);
    return;
  }
  // The duplicate shares its read position with dir_, so without this a second prune would start
  // where the last one ended.
  rewinddir(d);
  struct Entry {
    std::string name;
    timespec used;
    uint64_t bytes;
  };
  std::vector<Entry> entries;
  uint64_t total = 0;
  const time_t now = std::time(nullptr);
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    struct stat st {};
    if (fstatat(dir_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      continue;
    if (name.rfind(kNewPrefix, 0) == 0) {
      if (now - st.st_mtime > kStaleNewSeconds) unlinkat(dir_, name.c_str(), 0);
    } else if (EndsWith(name, kEntrySuffix)) {
      entries.push_back({name, st.st_mtim, static_cast<uint64_t>(st.st_size)});
      total += static_cast<uint64_t>(st.st_size);
    }
  }
  closedir(d);
  if (total <= limit_) return;
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.used.tv_sec != b.used.tv_sec ? a.used.tv_sec < b.used.tv_sec
                                          : a.used.tv_nsec < b.used.tv_nsec;
  });
  // Down to three quarters, so that the next few entries do not prune again.
  for (const Entry& e : entries) {
    // Dividing first avoids overflow with a huge limit. The default of 48 MiB stops at 36 MiB.
    if (total <= limit_ / 4 * 3) break;
    if (unlinkat(dir_, e.name.c_str(), 0) == 0) total -= e.bytes;
  }
}

}  // namespace desktop
