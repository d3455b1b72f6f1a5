// The floor of the desktop game's stack: SDL opens a window with the software renderer, clears
// it once and waits for the window to be closed, as the game's idle loop does.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  int w = 450, h = 800;
  if (argc == 2 && std::sscanf(argv[1], "%dx%d", &w, &h) != 2) {
    std::fprintf(stderr, "usage: %s [WxH]\n", argv[0]);
    return 2;
  }
  // The same choices as the game's software renderer: no GL context, no driver loaded.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "sdl_window_probe: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("probe", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                        h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "sdl_window_probe: %s\n", SDL_GetError());
    return 1;
  }
  bool dirty = true;
  for (;;) {
    if (dirty) {
      SDL_SetRenderDrawColor(renderer, 8, 10, 26, 255);
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
      dirty = false;
    }
    SDL_Event e;
    if (SDL_WaitEvent(&e) == 0) break;
    if (e.type == SDL_QUIT) break;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) dirty = true;
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
