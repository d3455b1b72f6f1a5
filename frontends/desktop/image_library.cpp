#include "frontends/desktop/image_library.h"

#include <SDL.h>

#include <atomic>
#include <mutex>
#include <string>

#include "engine/files/bounded_read.h"

namespace desktop::images {

namespace {

#if defined(_WIN32)
constexpr const char* kLibrary = "SDL2_image.dll";
#elif defined(__APPLE__)
constexpr const char* kLibrary = "libSDL2_image-2.0.0.dylib";
#else
constexpr const char* kLibrary = "libSDL2_image-2.0.so.0";
#endif

struct Library {
  void* handle = nullptr;
  SDL_Surface* (*load)(SDL_RWops*, int) = nullptr;
  SDL_Surface* (*loadSvg)(SDL_RWops*) = nullptr;
  void (*quit)() = nullptr;
  std::string error;  // why it could not be loaded
};

Library library;
std::atomic<bool> tried{false};

Library& Loaded() {
  static std::once_flag once;
  std::call_once(once, [] {
    library.handle = SDL_LoadObject(kLibrary);
    if (library.handle != nullptr) {
      library.load = reinterpret_cast<SDL_Surface* (*)(SDL_RWops*, int)>(
          SDL_LoadFunction(library.handle, "IMG_Load_RW"));
      library.loadSvg = reinterpret_cast<SDL_Surface* (*)(SDL_RWops*)>(
          SDL_LoadFunction(library.handle, "IMG_LoadSVG_RW"));
      library.quit = reinterpret_cast<void (*)()>(SDL_LoadFunction(library.handle, "IMG_Quit"));
    }
    if (library.load == nullptr || library.loadSvg == nullptr || library.quit == nullptr)
      library.error = std::string("cannot load ") + kLibrary + ": " + SDL_GetError();
    tried = true;
  });
  if (!library.error.empty()) SDL_SetError("%s", library.error.c_str());
  return library;
}

}  // namespace

SDL_Surface* Load(const char* path) {
  if (Loaded().load == nullptr) return nullptr;
  // Through the bounded reader: a device or a huge file named as a picture is refused, not read
  // until memory runs out.
  const engine::Result<std::string> bytes =
      engine::ReadBoundedFile(path, engine::kMaxImageFileBytes);
  if (!bytes) {
    SDL_SetError("%s", bytes.fault().Message().c_str());
    return nullptr;
  }
  return Decode(*bytes);
}

SDL_Surface* Decode(const std::string& bytes) {
  const Library& library = Loaded();
  if (library.load == nullptr) return nullptr;
  return library.load(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
}

SDL_Surface* LoadSvg(SDL_RWops* source) {
  const Library& library = Loaded();
  return library.loadSvg != nullptr ? library.loadSvg(source) : nullptr;
}

void Preload() {
  Loaded();
}

void Quit() {
  // A run that never needed the library does not load it to shut it down.
  if (tried && library.quit != nullptr) library.quit();
}

}  // namespace desktop::images
