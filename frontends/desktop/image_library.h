// SDL_image, loaded the first time a picture needs it rather than with the program: with the
// sprites in the sprite cache a start draws its first frame without it, and without the image
// libraries it brings (TIFF, WebP, JPEG and theirs), which cost a few milliseconds to load.
// Safe to call from any thread; when the library cannot be loaded each call fails with
// SDL_GetError() saying why.
#pragma once

#include <string>

struct SDL_Surface;
struct SDL_RWops;

namespace desktop::images {

// IMG_Load: the picture in the file (PNG here), read through the bounded reader, or null.
SDL_Surface* Load(const char* path);
// IMG_Load_RW: the picture (PNG here) in these bytes, or null.
SDL_Surface* Decode(const std::string& bytes);
// IMG_LoadSVG_RW: the SVG document rasterised at the size it asks for, or null.
SDL_Surface* LoadSvg(SDL_RWops* source);
// Loads the library now (on the calling thread), for a start that is sure to need it; the
// calls above wait for a load under way rather than start another.
void Preload();
// IMG_Quit, when the library was loaded.
void Quit();

}  // namespace desktop::images
