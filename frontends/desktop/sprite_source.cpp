#include "frontends/desktop/sprite_source.h"

#include <SDL.h>
#include <SDL_image.h>

#include <set>

#include "frontends/common/draw_list.h"
#include "frontends/common/svg_sizing.h"

namespace desktop {

SpriteSource::~SpriteSource() {
  ForgetPrefetched();
}

std::string SpriteSource::PathOf(const std::string& name) const {
  return files_.PathOf(name);
}

SDL_Surface* SpriteSource::Rasterize(const std::string& svg, const std::string& pngPath, int w,
                                     int h, bool stretch) {
  if (svg.empty()) return IMG_Load(pngPath.c_str());  // drawn scaled to the rectangle
  auto sized = frontend::SvgAtSize(svg, w, h, stretch);
  if (!sized) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(sized->data(), static_cast<int>(sized->size()));
  SDL_Surface* surface = IMG_LoadSVG_RW(rw);
  SDL_RWclose(rw);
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
  return Rasterize(svg != nullptr ? *svg : std::string(),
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
    Key key{c.name, c.rect.w, c.rect.h, c.stretch};
    if (!seen.insert(key).second) continue;
    const std::string* svg = files_.Svg(c.name);
    jobs_.push_back({key, svg != nullptr ? *svg : std::string(),
                     resources_.PathOf("sprites/" + c.name + ".png"), nullptr});
  }
  if (jobs_.empty()) return;
  prefetching_ = true;
  worker_ = base::BackgroundTask([this] {
    for (Job& job : jobs_)
      job.surface = Rasterize(job.svg, job.pngPath, std::get<1>(job.key), std::get<2>(job.key),
                              std::get<3>(job.key));
  });
}

}  // namespace desktop
