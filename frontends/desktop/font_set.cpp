#include "frontends/desktop/font_set.h"

#include <SDL_ttf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/files/bounded_read.h"
#include "frontends/common/text_layout.h"

namespace desktop {

namespace {

// An open font file read where FreeType asks, one pread() each: no copy of the file in memory,
// and no seek calls (FreeType asks for each glyph's bytes at their own offset).
struct OpenFile {
  int fd;
  Sint64 size;
  Sint64 at = 0;
};

OpenFile& FileOf(SDL_RWops* rw) {
  return *static_cast<OpenFile*>(rw->hidden.unknown.data1);
}

Sint64 SizeOf(SDL_RWops* rw) {
  return FileOf(rw).size;
}

Sint64 SeekIn(SDL_RWops* rw, Sint64 offset, int whence) {
  OpenFile& file = FileOf(rw);
  const Sint64 from = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? file.at : file.size;
  if (from + offset < 0) return SDL_SetError("%s", "seek before the start of the font file");
  file.at = from + offset;
  return file.at;
}

size_t ReadFrom(SDL_RWops* rw, void* out, size_t size, size_t count) {
  OpenFile& file = FileOf(rw);
  if (size == 0 || count == 0) return 0;
  const size_t wanted = size * count;
  size_t done = 0;
  while (done < wanted) {
    const ssize_t got =
        pread(file.fd, static_cast<char*>(out) + done, wanted - done, file.at + done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  file.at += static_cast<Sint64>(done);
  return done / size;
}

size_t WriteTo(SDL_RWops*, const void*, size_t, size_t) {
  SDL_SetError("%s", "the font file is read only");
  return 0;
}

int CloseFile(SDL_RWops* rw) {
  OpenFile* file = &FileOf(rw);
  close(file->fd);
  delete file;
  SDL_FreeRW(rw);
  return 0;
}

// The descriptor as a source for SDL_ttf, which closes it; null (the descriptor left open) when
// none can be made.
SDL_RWops* FileSource(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    SDL_SetError("cannot read the font file: %s", std::strerror(errno));
    return nullptr;
  }
  SDL_RWops* rw = SDL_AllocRW();
  if (rw == nullptr) return nullptr;
  rw->size = SizeOf;
  rw->seek = SeekIn;
  rw->read = ReadFrom;
  rw->write = WriteTo;
  rw->close = CloseFile;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = new OpenFile{fd, static_cast<Sint64>(status.st_size)};
  return rw;
}

}  // namespace

FontSet::~FontSet() {
  if (font_ != nullptr) TTF_CloseFont(font_);
}

TTF_Font* FontSet::At(int px) {
  px = std::max(px, frontend::kSmallestFontPx);
  if (font_ != nullptr) {
    if (px == px_) return font_;
    // One face for every size: each font opened holds its own tables and shaping data (about
    // 250 KB), and the texts are drawn once each into textures, so a size change is rare.
    if (TTF_SetFontSize(font_, px) != 0) return nullptr;
    px_ = px;
    return font_;
  }
  // Read from the file as FreeType needs its tables and glyphs, rather than copied whole into
  // memory (700 KB of the game's own for DejaVu Sans Bold); the bounded open refuses a device or
  // a huge file named as the font.
  engine::Result<int> opened = engine::OpenBoundedFile(path_, engine::kMaxFontFileBytes);
  if (!opened) {
    SDL_SetError("%s", opened.fault().Message().c_str());
    return nullptr;
  }
  SDL_RWops* source = FileSource(*opened);
  if (source == nullptr) {
    close(*opened);
    return nullptr;
  }
  // The font closes the file with itself (and a failed open closes it too).
  TTF_Font* font = TTF_OpenFontRW(source, 1, px);
  if (font == nullptr) return nullptr;
  // The layout measures with these glyph positions (unhinted advances on the 1/64 pixel).
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  font_ = font;
  px_ = px;
  return font;
}

}  // namespace desktop
