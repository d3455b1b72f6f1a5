// The sprites' pictures: SVG files read once, rasterised at the pixel size they are drawn, and
// kept in the user's sprite cache for the next start (sprite_cache.h), with the PNGs' decoded
// pixels. The first screen's sprites can be rasterised (or read from the cache) on a worker
// thread while the window is being made, and written to the cache after the first frame.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/background_task.h"
#include "engine/engine.h"
#include "frontends/common/draw_list.h"
#include "frontends/common/svg_sizing.h"
#include "frontends/desktop/sprite_cache.h"

struct SDL_Surface;

namespace desktop {

class SpriteSource {
 public:
  // `files` is the session's cache of the SVG files; it must outlive this source. Rasterised
  // sprites are kept in the user's cache folder; a cache folder that cannot be used is said in
  // the log, when there is one, and the sprites are rasterised every time.
  SpriteSource(const engine::Resources& resources, frontend::SpriteFiles& files,
               engine::Log* log = nullptr);
  ~SpriteSource();
  SpriteSource(const SpriteSource&) = delete;
  SpriteSource& operator=(const SpriteSource&) = delete;

  // A new surface of the sprite at w x h pixels (stretched, or keeping its aspect), or null.
  // Uses a picture rasterised ahead of time when there is one.
  SDL_Surface* Surface(const std::string& name, int w, int h, bool stretch);
  // The pixel size the sprite a command draws is rasterised at, on a screen of that size: the
  // command's own, but a backdrop (stretched over the whole screen) larger than its picture is
  // rasterised at the picture's size and scaled up as it is drawn, its gradients keeping their
  // look at a fraction of the memory (a 1440 x 2560 backdrop is 14 MB).
  frontend::Size RasterSize(const frontend::DrawCommand& c, frontend::Size screen);
  // The file the sprite is read from, for messages.
  std::string PathOf(const std::string& name) const;

  // The PNG picture of that name at its own size (the window's icon), from the cache when its
  // pixels are kept there (a start served from the cache then loads no image library), or null.
  SDL_Surface* Picture(const std::string& name);

  // Starts rasterising, on a worker thread, every sprite the shown scenes draw now; the first
  // sprite asked for after it takes a share of that work on the calling thread rather than wait.
  // What is rasterised from now on is written to the cache only by SaveRasterized().
  void Prefetch(engine::Engine& engine);
  // Frees what was rasterised ahead and not asked for.
  void ForgetPrefetched();
  // Writes what was rasterised since Prefetch() to the cache, on the worker (a first frame does
  // not wait for it), and from now on keeps each sprite as it is rasterised.
  void SaveRasterized();

 private:
  using Key = std::tuple<std::string, int, int, bool>;
  struct Job {
    Key key;
    std::string svg;      // the file's text, or empty for a PNG
    std::string pngPath;  // read when there is no SVG
    SDL_Surface* surface = nullptr;
  };
  // Reads the PNG, or gives the SVG at w x h from the cache or else rasterised (and cached).
  SDL_Surface* Rasterize(const std::string& name, const std::string& svg,
                         const std::string& pngPath, int w, int h, bool stretch);
  SDL_Surface* LoadPng(const std::string& name, const std::string& path);
  // Keeps the pixels in the cache now, or holds them for SaveRasterized().
  void Keep(SpriteKey key, const SDL_Surface* surface);
  // Runs the prefetch jobs not yet taken, on this thread.
  void RunJobs();
  void FinishPrefetch();

  const engine::Resources& resources_;
  frontend::SpriteFiles& files_;
  std::unique_ptr<SpriteCache> cache_;
  std::vector<Job> jobs_;
  std::atomic<size_t> next_job_{0};  // the first job no thread has taken
  base::BackgroundTask worker_;
  bool prefetching_ = false;  // the worker has work that Finish() must wait for
  // Rasterised since Prefetch(), for SaveRasterized() to write.
  std::mutex unsaved_mutex_;
  bool hold_unsaved_ = false;
  std::vector<std::pair<SpriteKey, Raster>> unsaved_;
};

}  // namespace desktop
