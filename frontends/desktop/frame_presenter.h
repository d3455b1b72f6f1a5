// How a painted frame reaches the window. With the software renderer on X11 the frame is
// painted in bands into one small buffer that goes straight into the window (shared memory when
// the server offers it): the X server keeps the window's pixels, so the game holds no
// window-sized copy of them (at 1440 x 2560 that copy is 14 MB). Elsewhere (Wayland, the
// accelerated renderer) SDL's renderer for the window draws and presents, only the painted
// rectangles when it draws into the window's own surface.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontends/common/draw_list.h"
#include "frontends/common/geometry.h"
#include "frontends/desktop/options.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace desktop {

class SceneDrawer;

class FramePresenter {
 public:
  // The presenter for the window; null with the reason in `error`. `warning` says what was
  // asked for and not had (an accelerated renderer), for the log.
  static std::unique_ptr<FramePresenter> Open(SDL_Window* window, RendererKind kind,
                                              std::string* warning, std::string* error);
  virtual ~FramePresenter() = default;

  // What the drawer draws with, and the surface it may write into (or null).
  virtual SDL_Renderer* renderer() = 0;
  virtual SDL_Surface* target() = 0;
  // Whether the window keeps what was shown, so a frame may repaint only what changed.
  virtual bool keepsPixels() const = 0;
  // The window's pixels.
  virtual frontend::Size OutputSize() const = 0;
  // Follows the window's new size; true when the renderer was replaced (the drawer is to be
  // given the new one).
  virtual bool Resize() { return false; }
  // Paints the frame and shows it: all of it, or (partial) only what changed since the last.
  // Returns the rectangles shown, in window pixels.
  virtual std::vector<frontend::PixelRect> Show(SceneDrawer& drawer, const frontend::Frame& frame,
                                                const frontend::PixelRect& viewport,
                                                bool partial) = 0;
  // The name said in the log.
  virtual std::string name() const = 0;

 protected:
  explicit FramePresenter(SDL_Window* window) : window_(window) {}
  SDL_Window* window_;
};

// The rows of a band for a window `width` pixels wide, its buffer kept near `budgetBytes`.
int BandRows(int width, size_t budgetBytes);
// `area` cut into bands of at most `rows` rows.
std::vector<frontend::PixelRect> Bands(const frontend::PixelRect& area, int rows);

}  // namespace desktop
