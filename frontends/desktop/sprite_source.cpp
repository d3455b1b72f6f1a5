#include "frontends/desktop/sprite_source.h"

#include <SDL.h>
#include <SDL_image.h>  // for the version it was built with; the library is loaded at first use

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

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
  if (SDL_BYTESPERPIXEL(raster.format) != 4 || SDL_ISPIXELFORMAT_INDEXED(raster.format))
    return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, raster.w, raster.h, 32, raster.format);
  if (s == nullptr) return nullptr;
  const size_t row = static_cast<size_t>(raster.w) * 4;
  for (int y = 0; y < raster.h; ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                raster.pixels.data() + static_cast<size_t>(y) * row, row);
  return s;
}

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
      cache_.reset();
    }
  }
}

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
  const double scale = std::sqrt(area / (static_cast<double>(drawn.w) * drawn.h));
  if (scale >= 1) return drawn;
  return {std::max(1, static_cast<int>(std::lround(drawn.w * scale))),
          std::max(1, static_cast<int>(std::lround(drawn.h * scale)))};
}

SDL_Surface* SpriteSource::Rasterize(const std::string& name, const std::string& svg,
                                     const std::string& pngPath, int w, int h, bool stretch) {
  if (svg.empty()) return images::Load(pngPath.c_str());  // drawn scaled to the rectangle
  const SpriteKey key{name, svg, w, h, stretch, RasterizerVersion()};
  if (cache_)
    if (std::optional<Raster> kept = cache_->Find(key))
      if (SDL_Surface* surface = SurfaceOf(*kept)) return surface;
  auto sized = frontend::SvgAtSize(svg, w, h, stretch);
  if (!sized) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(sized->data(), static_cast<int>(sized->size()));
  SDL_Surface* surface = images::LoadSvg(rw);
  SDL_RWclose(rw);
  if (surface != nullptr && cache_) cache_->Store(key, RasterOf(surface));
  return surface;
}

void SpriteSource::FinishPrefetch() {
  if (!prefetching_) return;
  worker_.Finish();
  prefetching_ = false;
}

SDL_Surface* SpriteSource::Surface(const std::string& name, int w, int h, bool stretch) {
  FinishPrefetch();
  const Key key{name, w, h, stretch};
  for (Job& job : jobs_) {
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
  ForgetPrefetched();
  // Build the frame here, on the main thread; the worker only reads files and rasterises.
  const frontend::Frame frame = frontend::BuildFrame(
      engine, {}, [this](const std::string& name) { return files_.Aspect(name); });
  std::set<Key> seen;
  for (const frontend::DrawCommand& c : frame.commands) {
    if (c.kind != frontend::DrawKind::Sprite) continue;
    const frontend::Size size = RasterSize(c, frame.size);
    Key key{c.name, size.w, size.h, c.stretch};
    if (!seen.insert(key).second) continue;
    const std::string* svg = files_.Svg(c.name);
    jobs_.push_back({key, svg != nullptr ? *svg : std::string(),
                     resources_.PathOf("sprites/" + c.name + ".png"), nullptr});
  }
  if (jobs_.empty()) return;
  prefetching_ = true;
  worker_ = base::BackgroundTask([this] {
    for (Job& job : jobs_)
      job.surface = Rasterize(std::get<0>(job.key), job.svg, job.pngPath, std::get<1>(job.key),
                              std::get<2>(job.key), std::get<3>(job.key));
  });
}

}  // namespace desktop
