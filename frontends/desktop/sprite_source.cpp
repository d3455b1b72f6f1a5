/*
 * Turns sprite names into SDL surfaces, from SVG text drawn at a given pixel size or from PNG
 * files, looking in the disk cache before decoding. Prefetch() lists what the current frame draws
 * in jobs_ and starts a worker on it; Surface() later hands those results out or rasterises on the
 * spot. The calls that touch jobs_ or worker_ go through FinishPrefetch() first, so two threads
 * share jobs_ only while both take work through next_job_. New pixels pass through Keep(), which
 * holds them back between Prefetch() and SaveRasterized().
 */
#include "frontends/desktop/sprite_source.h"

#include <SDL.h>
#include <SDL_image.h>  // for the version it was built with; the library is loaded at first use

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "engine/files/bounded_read.h"
#include "frontends/common/draw_list.h"
#include "frontends/common/svg_sizing.h"
#include "frontends/desktop/image_library.h"

namespace desktop {

namespace {

// The version of SDL_image the game was built with: asking the library for its own would load it,
// which a start served from the cache does without.
std::string RasterizerVersion() {
  return "SDL_image " + std::to_string(SDL_IMAGE_MAJOR_VERSION) + "." +
         std::to_string(SDL_IMAGE_MINOR_VERSION) + "." + std::to_string(SDL_IMAGE_PATCHLEVEL);
}

// A new surface with the cached pixels, or null when they are of no 32-bit format.
SDL_Surface* SurfaceOf(const Raster& raster) {
  // The copy below moves four bytes a pixel; for any other format the null sends the caller on to
  // decode the picture again.
  if (SDL_BYTESPERPIXEL(raster.format) != 4 || SDL_ISPIXELFORMAT_INDEXED(raster.format))
    return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, raster.w, raster.h, 32, raster.format);
  if (s == nullptr) return nullptr;
  const size_t row = static_cast<size_t>(raster.w) * 4;
  // Row by row, because SDL may pad a surface's rows (pitch above w * 4) while the cached pixels
  // are packed.
  for (int y = 0; y < raster.h; ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                raster.pixels.data() + static_cast<size_t>(y) * row, row);
  return s;
}

// The width and height a PNG file's header gives, when it is one.
std::optional<frontend::Size> PngSize(const std::string& bytes) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The signature fills bytes 0 to 7, the chunk's length 8 to 11 and its name 12 to 15; width and
  // height follow at 16 and 20, hence at least 24 bytes.
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0)
    return std::nullopt;
  const auto word = [&bytes](size_t at) {
    uint32_t v = 0;
    // The highest byte comes first: 0, 0, 1, 44 gives 1 * 256 + 44 = 300.
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  const uint32_t w = word(16), h = word(20);
  // A size refused here does not refuse the picture: LoadPng() still decodes it, but leaves the
  // cache out.
  if (w < 1 || h < 1 || w > 16384 || h > 16384) return std::nullopt;
  return frontend::Size{static_cast<int>(w), static_cast<int>(h)};
}

// Packs the rows without padding, as SurfaceOf() expects them; a surface that is not 32-bit gives
// an empty raster.
Raster RasterOf(const SDL_Surface* s) {
  Raster raster;
  if (s->format->BytesPerPixel != 4) return raster;
  raster.w = s->w;
  raster.h = s->h;
  raster.format = s->format->format;
  const size_t row = static_cast<size_t>(s->w) * 4;
  raster.pixels.resize(row * static_cast<size_t>(s->h));
  for (int y = 0; y < s->h; ++y)
    std::memcpy(raster.pixels.data() + static_cast<size_t>(y) * row,
                static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch, row);
  return raster;
}

}  // namespace

SpriteSource::SpriteSource(const engine::Resources& resources, frontend::SpriteFiles& files,
                           engine::Log* log)
    : resources_(resources), files_(files) {
  if (auto folder = SpriteCacheFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"))) {
    cache_ = std::make_unique<SpriteCache>(*folder);
    if (!cache_->usable()) {
      if (log != nullptr) log->Warning(cache_->problem());
      // From here on a null cache_ stands for "no cache", which is what the later code tests.
      cache_.reset();
    }
  }
}

// The worker uses this object's members, so it must end before they go. Jobs not yet begun are run
// here too, then freed.
SpriteSource::~SpriteSource() {
  ForgetPrefetched();
}

std::string SpriteSource::PathOf(const std::string& name) const {
  return files_.PathOf(name);
}

frontend::Size SpriteSource::RasterSize(const frontend::DrawCommand& c, frontend::Size screen) {
  const frontend::Size drawn{c.rect.w, c.rect.h};
  const bool backdrop = c.stretch && c.rect.x <= 0 && c.rect.y <= 0 &&
                        c.rect.x + c.rect.w >= screen.w && c.rect.y + c.rect.h >= screen.h;
  const std::string* svg = backdrop ? files_.Svg(c.name) : nullptr;
  if (svg == nullptr) return drawn;
  const auto natural = frontend::SvgNaturalSize(*svg);
  if (!natural || natural->w < 1 || natural->h < 1) return drawn;
  const double area = static_cast<double>(natural->w) * natural->h;
  // One factor for both sides gives the picture's area in the screen's shape. A 400 x 400 picture
  // on 1440 x 2560 has scale sqrt(160000 / 3686400) = 0.208, so it is rasterised at 300 x 533.
  const double scale = std::sqrt(area / (static_cast<double>(drawn.w) * drawn.h));
  if (scale >= 1) return drawn;
  return {std::max(1, static_cast<int>(std::lround(drawn.w * scale))),
          std::max(1, static_cast<int>(std::lround(drawn.h * scale)))};
}

SDL_Surface* SpriteSource::Rasterize(const std::string& name, const std::string& svg,
                                     const std::string& pngPath, int w, int h, bool stretch) {
  if (svg.empty()) return LoadPng(name, pngPath);  // drawn scaled to the rectangle
  // The whole SVG text is in the key, so an edited file misses the cache, as does another size or
  // a build with another SDL_image.
  SpriteKey key{name, svg, w, h, stretch, RasterizerVersion()};
  if (cache_)
    if (std::optional<Raster> kept = cache_->Find(key))
      if (SDL_Surface* surface = SurfaceOf(*kept)) return surface;
  auto sized = frontend::SvgAtSize(svg, w, h, stretch);
  if (!sized) return nullptr;
  // The stream reads `sized` in place, so that text must live until the stream is closed.
  SDL_RWops* rw = SDL_RWFromConstMem(sized->data(), static_cast<int>(sized->size()));
  SDL_Surface* surface = images::LoadSvg(rw);
  SDL_RWclose(rw);
  if (surface != nullptr) Keep(std::move(key), surface);
  return surface;
}

SDL_Surface* SpriteSource::LoadPng(const std::string& name, const std::string& path) {
  const engine::Result<std::string> bytes =
      engine::ReadBoundedFile(path, engine::kMaxImageFileBytes);
  if (!bytes) {
    SDL_SetError("%s", bytes.fault().Message().c_str());
    return nullptr;
  }
  const std::optional<frontend::Size> size = PngSize(*bytes);
  // Keyed by the file's bytes and its own size: a changed file is decoded anew.
  SpriteKey key{
      name, *bytes, size ? size->w : 0, size ? size->h : 0, false, "PNG, " + RasterizerVersion()};
  // Without a size from the header the key would hold 0 x 0, so such a file is neither looked up
  // nor kept.
  if (cache_ && size)
    if (std::optional<Raster> kept = cache_->Find(key))
      if (SDL_Surface* surface = SurfaceOf(*kept)) return surface;
  SDL_Surface* surface = images::Decode(*bytes);
  // Kept only when the decoded size is the one in the key.
  if (surface != nullptr && size && surface->w == size->w && surface->h == size->h)
    Keep(std::move(key), surface);
  return surface;
}

SDL_Surface* SpriteSource::Picture(const std::string& name) {
  return LoadPng(name, resources_.PathOf("sprites/" + name + ".png"));
}

void SpriteSource::Keep(SpriteKey key, const SDL_Surface* surface) {
  if (!cache_ || surface->format->BytesPerPixel != 4) return;
  Raster raster = RasterOf(surface);
  {
    // During a prefetch the worker and the thread in FinishPrefetch() can both arrive here, so the
    // flag and the list are used under the lock. The write to disk below happens outside it.
    std::lock_guard<std::mutex> lock(unsaved_mutex_);
    if (hold_unsaved_) {
      unsaved_.emplace_back(std::move(key), std::move(raster));
      return;
    }
  }
  cache_->Store(key, raster);
}

void SpriteSource::SaveRasterized() {
  // Every job must have passed through Keep() before the list is taken, or its pixels would miss
  // this write.
  FinishPrefetch();
  std::vector<std::pair<SpriteKey, Raster>> unsaved;
  {
    std::lock_guard<std::mutex> lock(unsaved_mutex_);
    hold_unsaved_ = false;
    unsaved.swap(unsaved_);
  }
  if (unsaved.empty() || !cache_) return;
  // Makes the next FinishPrefetch() wait for the write as well. The jobs are all taken by now, so
  // its RunJobs() finds nothing to do.
  prefetching_ = true;
  worker_ = base::BackgroundTask([this, unsaved = std::move(unsaved)] {
    for (const auto& [key, raster] : unsaved) cache_->Store(key, raster);
  });
}

void SpriteSource::RunJobs() {
  // The atomic increment gives each index to one thread. With three jobs and two threads, 0, 1 and
  // 2 are handed out, then each thread draws a number past the end (3 and 4) and stops.
  for (size_t i = next_job_++; i < jobs_.size(); i = next_job_++) {
    Job& job = jobs_[i];
    job.surface = Rasterize(std::get<0>(job.key), job.svg, job.pngPath, std::get<1>(job.key),
                            std::get<2>(job.key), std::get<3>(job.key));
  }
}

void SpriteSource::FinishPrefetch() {
  if (!prefetching_) return;
  // Rather than wait for the worker, take the jobs it has not begun.
  RunJobs();
  // The worker may still be busy with its last job; after this its surfaces can be read without a
  // lock.
  worker_.Finish();
  prefetching_ = false;
}

SDL_Surface* SpriteSource::Surface(const std::string& name, int w, int h, bool stretch) {
  FinishPrefetch();
  const Key key{name, w, h, stretch};
  for (Job& job : jobs_) {
    // A prefetched surface is given away once and its pointer cleared, so ForgetPrefetched() does
    // not free what the caller now owns. A second request, or a job that failed, goes on to
    // Rasterize().
    if (job.key == key && job.surface != nullptr) {
      SDL_Surface* ready = job.surface;
      job.surface = nullptr;
      return ready;
    }
  }
  const std::string* svg = files_.Svg(name);
  return Rasterize(name, svg != nullptr ? *svg : std::string(),
                   resources_.PathOf("sprites/" + name + ".png"), w, h, stretch);
}

void SpriteSource::ForgetPrefetched() {
  FinishPrefetch();
  for (Job& job : jobs_)
    if (job.surface != nullptr) SDL_FreeSurface(job.surface);
  jobs_.clear();
}

void SpriteSource::Prefetch(engine::Engine& engine) {
  // The worker must be finished with the old jobs before the list is refilled.
  ForgetPrefetched();
  {
    // Set before the worker starts, so that its first result is already held back.
    std::lock_guard<std::mutex> lock(unsaved_mutex_);
    hold_unsaved_ = true;
  }
  // Build the frame here, on the main thread; the worker only reads files and rasterises.
  const frontend::Frame frame = frontend::BuildFrame(
      engine, {}, [this](const std::string& name) { return files_.Aspect(name); });
  std::set<Key> seen;
  for (const frontend::DrawCommand& c : frame.commands) {
    if (c.kind != frontend::DrawKind::Sprite) continue;
    const frontend::Size size = RasterSize(c, frame.size);
    Key key{c.name, size.w, size.h, c.stretch};
    // A sprite drawn several times at one size needs one job; the same name at another size or
    // stretch gets its own.
    if (!seen.insert(key).second) continue;
    const std::string* svg = files_.Svg(c.name);
    // The text is copied and the path worked out here, so the worker needs neither files_ nor
    // resources_.
    jobs_.push_back({key, svg != nullptr ? *svg : std::string(),
                     resources_.PathOf("sprites/" + c.name + ".png"), nullptr});
  }
  if (jobs_.empty()) return;
  // The largest first: the worker starts on it, and the thread that comes to wait for it takes
  // the smaller ones left.
  std::stable_sort(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
    // Widened before multiplying, since the product of two large sides may not fit an int.
    return static_cast<int64_t>(std::get<1>(a.key)) * std::get<2>(a.key) >
           static_cast<int64_t>(std::get<1>(b.key)) * std::get<2>(b.key);
  });
  // The list must be complete and the counter reset before the worker starts; jobs_ may not grow
  // while threads hold references into it.
  next_job_ = 0;
  prefetching_ = true;
  worker_ = base::BackgroundTask([this] { RunJobs(); });
}

}  // namespace desktop
