// Sprites rasterised on an earlier run, kept in the user's cache folder ($XDG_CACHE_HOME/lexitrail,
// else ~/.cache/lexitrail) so that a later start draws its first screen without rasterising.
//
// An entry is named after a hash of everything it was made from: the sprite's name and file
// text, the pixel size, whether it is stretched, the rasteriser's version, the game's version
// and the entry format. Inside, it repeats that key and carries a checksum of its header and of
// its pixels. The folder is outside input: an entry that is cut short, damaged, made for another
// key or version, or is not a plain file is ignored (and written anew after the next
// rasterising); a folder that is a symbolic link, belongs to someone else or that others may
// write in is not used at all. Entries are written to a new file and renamed into place, so a
// link planted in the folder is replaced, never followed.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// What a sprite's pixels are made from.
struct SpriteKey {
  std::string name;        // the sprite's name
  std::string source;      // the file's text
  int w = 0, h = 0;        // pixels asked for
  bool stretch = false;    // drawn over the whole size whatever its aspect
  std::string rasterizer;  // the version of what rasterises it
};

// A picture as rows of 32-bit pixels, without padding, in an SDL pixel format.
struct Raster {
  int w = 0, h = 0;
  uint32_t format = 0;          // SDL_PIXELFORMAT_*
  std::vector<uint8_t> pixels;  // w * h * 4 bytes
};

// The cache folder for the environment's XDG_CACHE_HOME and HOME (either may be null): under
// XDG_CACHE_HOME when it is an absolute path, else under HOME/.cache; nothing without either.
std::optional<std::string> SpriteCacheFolder(const char* xdgCacheHome, const char* home);

// Whether the folder holds no cache entry at all (or is not there): a start that will rasterise
// every sprite it draws. Only looks; never makes the folder.
bool SpriteCacheIsEmpty(const std::string& folder);

class SpriteCache {
 public:
  // Entries past this many bytes in all are removed, those used longest ago first.
  static constexpr uint64_t kDefaultLimitBytes = 48ull << 20;

  // The cache in `folder`, made (with its parents) when missing. When it cannot be used,
  // a cache that finds nothing and keeps nothing, with problem() saying why.
  explicit SpriteCache(const std::string& folder, uint64_t limitBytes = kDefaultLimitBytes);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The pixels kept for the key, when a whole, matching entry is there.
  std::optional<Raster> Find(const SpriteKey& key);
  // Keeps the pixels for the key (replacing what was there); false when they could not be kept.
  bool Store(const SpriteKey& key, const Raster& raster);

  bool usable() const { return dir_ >= 0; }
  // Why the folder is not used (empty while it is).
  const std::string& problem() const { return problem_; }
  const std::string& folder() const { return folder_; }
  // The file an entry for the key has, inside folder().
  static std::string EntryName(const SpriteKey& key);

 private:
  void Prune();

  std::string folder_;
  uint64_t limit_;
  int dir_ = -1;  // the folder, opened without following links
  std::string problem_;
  std::mutex mutex_;  // the worker that rasterises ahead and the main thread share it
};

}  // namespace desktop
