/*
 * Puts painted frames into an SDL window in one of two ways, picked by FramePresenter::Open. The
 * band presenter paints each area in strips into one small buffer and sends the strips to the X11
 * window itself; the other presenter leaves that to an SDL renderer. In both, the drawer decides
 * which areas need painting, and Show returns them. The band presenter needs a successful Start
 * before its first Show, and it waits for the X server before it paints over rows the server may
 * still be reading.
 */
#include "frontends/desktop/frame_presenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "frontends/desktop/scene_drawer.h"

namespace desktop {

namespace {

// The band's buffer: at most this much, whatever the window's width.
constexpr size_t kBandBytes = size_t{1} << 20;

// The overlap of two rectangles: {0, 0, 10, 10} and {8, 4, 10, 10} give {8, 4, 2, 6}. Rectangles
// that only touch do not overlap.
frontend::PixelRect Meet(const frontend::PixelRect& a, const frontend::PixelRect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return x1 > x0 && y1 > y0 ? frontend::PixelRect{x0, y0, x1 - x0, y1 - y0} : frontend::PixelRect{};
}

// SDL's renderer for the window, which presents it whole, or (drawing into the window's own
// surface, which keeps its pixels) only the painted rectangles.
class SdlWindowPresenter : public FramePresenter {
 public:
  // Takes over the renderer and destroys it with itself.
  SdlWindowPresenter(SDL_Window* window, SDL_Renderer* renderer, bool ownSurface)
      : FramePresenter(window), renderer_(renderer), own_surface_(ownSurface) {}
  ~SdlWindowPresenter() override { SDL_DestroyRenderer(renderer_); }

  SDL_Renderer* renderer() override { return renderer_; }
  SDL_Surface* target() override { return own_surface_ ? SDL_GetWindowSurface(window_) : nullptr; }
  bool keepsPixels() const override { return own_surface_; }
  frontend::Size OutputSize() const override {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
  }
  std::vector<frontend::PixelRect> Show(SceneDrawer& drawer, const frontend::Frame& frame,
                                        const frontend::PixelRect& viewport,
                                        bool partial) override {
    // Without the window's own surface, the pixels outside the painted rectangles cannot be relied
    // on after a present, so the whole frame is painted.
    partial = partial && own_surface_;
    std::vector<frontend::PixelRect> painted = drawer.Paint(frame, viewport, partial);
    if (painted.empty()) return painted;  // the frame looks like the one on screen
    if (partial) {
      // Only the painted rectangles go to the screen (SDL_RenderPresent would send it all).
      std::vector<SDL_Rect> rects;
      for (const frontend::PixelRect& r : painted) rects.push_back({r.x, r.y, r.w, r.h});
      // SDL queues draw calls; they must reach the surface before its rectangles are sent.
      SDL_RenderFlush(renderer_);
      if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) == 0)
        return painted;
    }
    // Reached for a whole frame, and also when sending the rectangles failed.
    SDL_RenderPresent(renderer_);
    return painted;
  }
  std::string name() const override {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr ? info.name : "?";
  }

 private:
  SDL_Renderer* renderer_;
  bool own_surface_;
};

// The few Xlib calls the band presenter makes, from the libraries SDL has already loaded.
struct Xlib {
  void* x11 = nullptr;
  void* xext = nullptr;
  GC (*CreateGC)(Display*, Drawable, unsigned long, XGCValues*) = nullptr;
  int (*FreeGC)(Display*, GC) = nullptr;
  int (*Sync)(Display*, Bool) = nullptr;
  int (*Flush)(Display*) = nullptr;
  Status (*GetWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
  XImage* (*CreateImage)(Display*, Visual*, unsigned, int, int, char*, unsigned, unsigned, int,
                         int) = nullptr;
  int (*PutImage)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned,
                  unsigned) = nullptr;
  XErrorHandler (*SetErrorHandler)(XErrorHandler) = nullptr;
  Bool (*ShmQueryExtension)(Display*) = nullptr;
  XImage* (*ShmCreateImage)(Display*, Visual*, unsigned, int, char*, XShmSegmentInfo*, unsigned,
                            unsigned) = nullptr;
  Bool (*ShmAttach)(Display*, XShmSegmentInfo*) = nullptr;
  Bool (*ShmDetach)(Display*, XShmSegmentInfo*) = nullptr;
  Bool (*ShmPutImage)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned,
                      Bool) = nullptr;

  // Returns whether the core X11 calls were all found; missing shared-memory calls do not make it
  // fail.
  bool Load() {
    x11 = SDL_LoadObject("libX11.so.6");
    xext = SDL_LoadObject("libXext.so.6");
    if (x11 == nullptr) return false;
    auto get = [](void* lib, auto& fn, const char* name) {
      fn =
          lib != nullptr
              ? reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(lib, name))
              : nullptr;
      return fn != nullptr;
    };
    const bool core = get(x11, CreateGC, "XCreateGC") && get(x11, FreeGC, "XFreeGC") &&
                      get(x11, Sync, "XSync") && get(x11, Flush, "XFlush") &&
                      get(x11, GetWindowAttributes, "XGetWindowAttributes") &&
                      get(x11, CreateImage, "XCreateImage") && get(x11, PutImage, "XPutImage") &&
                      get(x11, SetErrorHandler, "XSetErrorHandler");
    const bool shm = get(xext, ShmQueryExtension, "XShmQueryExtension") &&
                     get(xext, ShmCreateImage, "XShmCreateImage") &&
                     get(xext, ShmAttach, "XShmAttach") && get(xext, ShmDetach, "XShmDetach") &&
                     get(xext, ShmPutImage, "XShmPutImage");
    // Start tests this pointer before turning shared memory on, so clearing it keeps the other
    // shared-memory pointers, some perhaps null, from being called.
    if (!shm) ShmQueryExtension = nullptr;
    return core;
  }
  ~Xlib() {
    if (xext != nullptr) SDL_UnloadObject(xext);
    if (x11 != nullptr) SDL_UnloadObject(x11);
  }
};

// An Xlib error handler gets no pointer from its caller, so the outcome travels through this
// variable: MakeBuffer clears it before attaching and reads it after XSync.
bool attach_failed = false;
// Returning lets the game go on, where Xlib's default handler would end the program.
int OnAttachError(Display*, XErrorEvent*) {
  attach_failed = true;
  return 0;
}

// Paints in bands into one small buffer and puts each band into the window.
class X11BandPresenter : public FramePresenter {
 public:
  explicit X11BandPresenter(SDL_Window* window) : FramePresenter(window) {}
  ~X11BandPresenter() override { Release(); }

  // After a false return, whatever was already made stays in the members until the destructor
  // releases it.
  bool Start(std::string* why) {
    SDL_SysWMinfo info;
    // SDL reads this version to learn which struct layout the caller was built with, so it must be
    // set before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
      *why = "not an X11 window";
      return false;
    }
    display_ = info.info.x11.display;
    xwindow_ = info.info.x11.window;
    if (!x_.Load()) {
      *why = "Xlib not found";
      return false;
    }
    XWindowAttributes attributes;
    // The buffer goes to the server unconverted, so the window's visual must match the band
    // surface's format: red in 0xff0000, green in 0xff00, blue in 0xff, lowest byte first.
    if (x_.GetWindowAttributes(display_, xwindow_, &attributes) == 0 ||
        attributes.visual == nullptr || attributes.visual->red_mask != 0xff0000 ||
        attributes.visual->green_mask != 0xff00 || attributes.visual->blue_mask != 0xff ||
        attributes.depth < 24 || ImageByteOrder(display_) != LSBFirst) {
      *why = "the window's pixels are not 32-bit RGB";
      return false;
    }
    visual_ = attributes.visual;
    depth_ = static_cast<unsigned>(attributes.depth);
    // Shared memory only with a server on this machine.
    const char* name = DisplayString(display_);
    // The server has to map the same memory. A display named ":0" or "unix:0" counts as local;
    // "host:0" turns shared memory off.
    use_shm_ = x_.ShmQueryExtension != nullptr && x_.ShmQueryExtension(display_) &&
               name != nullptr && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
    gc_ = x_.CreateGC(display_, xwindow_, 0, nullptr);
    if (gc_ == nullptr) {
      *why = "no graphics context";
      return false;
    }
    if (!MakeBuffer(OutputSize().w)) {
      *why = std::string("no band buffer: ") + SDL_GetError();
      return false;
    }
    return true;
  }

  SDL_Renderer* renderer() override { return renderer_; }
  SDL_Surface* target() override { return band_; }
  bool keepsPixels() const override { return true; }
  frontend::Size OutputSize() const override {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return {w, h};
  }
  // Only the width matters: a taller window just takes more bands. A true return means the old
  // renderer and surface are gone, so pointers to them must be fetched again.
  bool Resize() override {
    const int width = OutputSize().w;
    if (width == width_) return false;
    ReleaseBuffer();
    // On failure renderer_ stays null, and Show draws nothing until another width brings a new
    // try.
    if (!MakeBuffer(width)) SDL_Log("no band buffer for a window %d pixels wide", width);
    return true;
  }

  std::vector<frontend::PixelRect> Show(SceneDrawer& drawer, const frontend::Frame& frame,
                                        const frontend::PixelRect& viewport,
                                        bool partial) override {
    const frontend::Size output = OutputSize();
    std::vector<frontend::PixelRect> areas = drawer.Plan(frame, viewport, partial, output);
    // Finish still runs when there is nothing to draw with, so each Plan here is followed by one.
    if (renderer_ == nullptr) {
      drawer.Finish();
      return {};
    }
    // Short pieces share the buffer, one below the other; it is reused once the server has
    // read what was put from it.
    Wait();
    int row = 0;
    // With 204 rows, bands of 100 and 80 rows go to rows 0 and 100; a third of 50 would end at
    // 230, so it waits for the server and starts again at row 0.
    for (const frontend::PixelRect& area : areas)
      for (const frontend::PixelRect& band : Bands(Meet(area, {0, 0, output.w, output.h}), rows_)) {
        if (row + band.h > rows_) {
          Wait();
          row = 0;
        }
        // The offset brings window row band.y to buffer row `row`: a band at 300 placed at row 100
        // gets 200. Columns need no shift, as the buffer is as wide as the window.
        drawer.PaintArea(band, band.y - row);
        // Put reads the buffer's raw memory, so queued drawing must be finished first.
        SDL_RenderFlush(renderer_);
        Put(band, row);
        row += band.h;
      }
    drawer.Finish();
    // Requests can linger in Xlib's output buffer; this sends the last bands off without waiting
    // for the server.
    x_.Flush(display_);
    return areas;
  }

  std::string name() const override {
    return use_shm_ ? "software, in bands through shared memory" : "software, in bands";
  }

 private:
  void Put(const frontend::PixelRect& band, int row) {
    if (use_shm_) {
      // The final False asks for no completion event; Wait finds out through a round trip instead.
      x_.ShmPutImage(display_, xwindow_, gc_, image_, band.x, row, band.x, band.y,
                     static_cast<unsigned>(band.w), static_cast<unsigned>(band.h), False);
      busy_ = true;  // the server reads the buffer later
    } else {
      // XPutImage has taken the pixels by the time it returns, so busy_ stays false and the rows
      // can be reused at once.
      x_.PutImage(display_, xwindow_, gc_, image_, band.x, row, band.x, band.y,
                  static_cast<unsigned>(band.w), static_cast<unsigned>(band.h));
    }
  }
  // XSync returns once the server has handled all earlier requests, so it has read every band put
  // so far.
  void Wait() {
    if (busy_) x_.Sync(display_, False);
    busy_ = false;
  }

  // Lays an X image and an SDL surface over the same memory, shared if possible and otherwise from
  // calloc. The members must be empty before the call, as at the start or after ReleaseBuffer.
  bool MakeBuffer(int width) {
    width_ = std::max(width, 1);
    rows_ = BandRows(width_, kBandBytes);
    const int pitch = width_ * 4;
    const size_t bytes = static_cast<size_t>(pitch) * static_cast<size_t>(rows_);
    char* data = nullptr;
    if (use_shm_) {
      shm_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
      if (shm_.shmid >= 0) {
        shm_.shmaddr = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        // shmat reports failure as -1; it is turned into null, which the checks below and
        // ReleaseBuffer test for.
        if (shm_.shmaddr == reinterpret_cast<char*>(-1)) {
          shm_.shmaddr = nullptr;
        } else {
          attach_failed = false;
          const XErrorHandler before = x_.SetErrorHandler(OnAttachError);
          // A refused attach comes back only as a later X error, so XSync must wait for it while
          // OnAttachError is still installed.
          x_.ShmAttach(display_, &shm_);
          x_.Sync(display_, False);
          x_.SetErrorHandler(before);
          attached_ = !attach_failed;
        }
        // Freed once both sides let go of it, even if the game is killed.
        shmctl(shm_.shmid, IPC_RMID, nullptr);
      }
      if (attached_) {
        image_ = x_.ShmCreateImage(display_, visual_, depth_, ZPixmap, shm_.shmaddr, &shm_,
                                   static_cast<unsigned>(width_), static_cast<unsigned>(rows_));
        data = shm_.shmaddr;
      } else {
        if (shm_.shmaddr != nullptr) shmdt(shm_.shmaddr);
        shm_.shmaddr = nullptr;
        // Leads into the plain memory below, and stays off for later buffers too.
        use_shm_ = false;
      }
    }
    if (!use_shm_) {
      data = static_cast<char*>(std::calloc(bytes, 1));
      if (data != nullptr)
        image_ =
            x_.CreateImage(display_, visual_, depth_, ZPixmap, 0, data,
                           static_cast<unsigned>(width_), static_cast<unsigned>(rows_), 32, pitch);
      // Without an image there is no XDestroyImage to free this memory later.
      if (image_ == nullptr) std::free(data);
    }
    // SDL and Xlib address the same bytes, so both must agree on four bytes a pixel and on the row
    // length.
    if (image_ == nullptr || image_->bits_per_pixel != 32 || image_->bytes_per_line != pitch) {
      SDL_SetError("the X server gave no 32-bit image");
      return false;
    }
    // The surface borrows the memory: freeing the surface leaves the pixels in place.
    band_ =
        SDL_CreateRGBSurfaceWithFormatFrom(data, width_, rows_, 32, pitch, SDL_PIXELFORMAT_RGB888);
    if (band_ == nullptr) return false;
    renderer_ = SDL_CreateSoftwareRenderer(band_);
    return renderer_ != nullptr;
  }

  // Takes things down in reverse: the server finishes reading, then the renderer goes before its
  // surface, and the surface before the memory under it. Members end up empty, so a second call
  // does nothing.
  void ReleaseBuffer() {
    Wait();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (band_ != nullptr) SDL_FreeSurface(band_);
    band_ = nullptr;
    if (image_ != nullptr) {
      if (attached_) {
        x_.ShmDetach(display_, &shm_);
        x_.Sync(display_, False);
        image_->data = nullptr;  // shared memory, let go of below
      }
      XDestroyImage(image_);  // frees a buffer of our own with it
      image_ = nullptr;
    }
    if (shm_.shmaddr != nullptr) shmdt(shm_.shmaddr);
    shm_ = {};
    attached_ = false;
  }

  void Release() {
    ReleaseBuffer();
    if (gc_ != nullptr) x_.FreeGC(display_, gc_);
    gc_ = nullptr;
  }

  // Keeps the libraries loaded. The destructor's body calls Release before members are destroyed,
  // so the functions are still there to free the image and the context.
  Xlib x_;
  // SDL's own connection, borrowed and not closed here.
  Display* display_ = nullptr;
  Window xwindow_ = 0;
  Visual* visual_ = nullptr;
  unsigned depth_ = 24;
  GC gc_ = nullptr;
  bool use_shm_ = false;
  bool attached_ = false;
  bool busy_ = false;
  XShmSegmentInfo shm_{};
  XImage* image_ = nullptr;
  SDL_Surface* band_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int width_ = 0, rows_ = 0;
};

}  // namespace

// For a width of 1280 a row takes 5120 bytes, so 1048576 bytes hold 204 rows. The result stays
// within 16 to 4096 rows, and the lower limit wins over the budget for very wide windows.
int BandRows(int width, size_t budgetBytes) {
  const size_t row = static_cast<size_t>(std::max(width, 1)) * 4;
  return static_cast<int>(std::clamp<size_t>(budgetBytes / row, 16, 4096));
}

// Cuts from the top down, the last band taking the rest: y 10 and height 500 with 204 rows give
// bands at 10, 214 and 418, the last 92 high. An empty area gives none.
std::vector<frontend::PixelRect> Bands(const frontend::PixelRect& area, int rows) {
  std::vector<frontend::PixelRect> bands;
  if (area.w <= 0 || area.h <= 0 || rows <= 0) return bands;
  for (int y = area.y; y < area.y + area.h; y += rows)
    bands.push_back({area.x, y, area.w, std::min(rows, area.y + area.h - y)});
  return bands;
}

// Tries the accelerated renderer if asked for, then bands, then SDL's software renderer. A warning
// can come with a working presenter; the error is set only with a null return.
std::unique_ptr<FramePresenter> FramePresenter::Open(SDL_Window* window, RendererKind kind,
                                                     std::string* warning, std::string* error) {
  SDL_Renderer* renderer = nullptr;
  if (kind == RendererKind::Accelerated) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr)
      *warning =
          std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software";
  }
  if (renderer == nullptr) {
    auto bands = std::make_unique<X11BandPresenter>(window);
    std::string why;
    if (bands->Start(&why)) return bands;
    // Frees the band buffer and graphics context before SDL sets up its own drawing on the window.
    bands.reset();
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer == nullptr) {
    *error = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info;
  // SDL's "software" renderer draws into the window's surface, which is what lets Show send single
  // rectangles.
  const bool own_surface = SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr &&
                           std::string(info.name) == "software";
  return std::make_unique<SdlWindowPresenter>(window, renderer, own_surface);
}

}  // namespace desktop
