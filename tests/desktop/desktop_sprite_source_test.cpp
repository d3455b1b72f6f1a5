// Where the desktop game's pictures come from: the title's sprites rasterised ahead and kept in
// the sprite cache only once the first frame is up, and the window's icon served from the cache.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/common/draw_list.h"
#include "frontends/common/svg_sizing.h"
#include "frontends/desktop/sprite_source.h"
#include "support/game_harness.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A surface's pixels, row after row without padding; empty for none.
std::string PixelsOf(SDL_Surface* s) {
  if (s == nullptr) return {};
  std::string out;
  for (int y = 0; y < s->h; ++y)
    out.append(static_cast<const char*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
               static_cast<size_t>(s->w) * s->format->BytesPerPixel);
  SDL_FreeSurface(s);
  return out;
}

// The game on its title screen, small (quick to rasterise), with a cache folder of its own.
class SpriteSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("lexitrail-sprite-source-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    if (const char* was = std::getenv("XDG_CACHE_HOME")) saved_cache_home_ = was;
    setenv("XDG_CACHE_HOME", root_.c_str(), 1);
    h_.StartAtTitle();
  }
  void TearDown() override {
    if (saved_cache_home_)
      setenv("XDG_CACHE_HOME", saved_cache_home_->c_str(), 1);
    else
      unsetenv("XDG_CACHE_HOME");
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  fs::path Folder() const { return root_ / "lexitrail"; }
  std::vector<fs::path> Entries() const {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Folder(), ec))
      if (e.path().extension() == ".sprite") found.push_back(e.path());
    return found;
  }
  // The title's sprites as the drawer asks for them: name and raster size, each once.
  std::vector<frontend::DrawCommand> TitleSprites(SpriteSource& source) {
    const frontend::Frame frame = frontend::BuildFrame(
        h_.engine, {}, [this](const std::string& name) { return files_.Aspect(name); });
    std::vector<frontend::DrawCommand> out;
    std::set<std::string> seen;
    for (frontend::DrawCommand c : frame.commands) {
      if (c.kind != frontend::DrawKind::Sprite || !seen.insert(c.name).second) continue;
      const frontend::Size size = source.RasterSize(c, frame.size);
      c.rect.w = size.w;
      c.rect.h = size.h;
      out.push_back(c);
    }
    return out;
  }

  static testing_support::HarnessOptions Small() {
    testing_support::HarnessOptions options;
    options.width = 150;
    options.height = 267;
    return options;
  }

  testing_support::GameHarness h_{Small()};
  frontend::SpriteFiles files_{h_.engine.resources()};
  fs::path root_;
  std::optional<std::string> saved_cache_home_;
};

TEST_F(SpriteSourceTest, TitleSpritesAreCachedOnlyOnceSavedAndThenServedAsRasterised) {
  std::vector<std::string> first;
  {
    SpriteSource source(h_.engine.resources(), files_);
    const std::vector<frontend::DrawCommand> sprites = TitleSprites(source);
    ASSERT_GE(sprites.size(), 3u);  // the backdrop, the logo and PLAY's button
    source.Prefetch(h_.engine);
    // The first one asked for takes the jobs left; each comes at the size asked for.
    for (const frontend::DrawCommand& c : sprites) {
      SDL_Surface* s = source.Surface(c.name, c.rect.w, c.rect.h, c.stretch);
      ASSERT_NE(s, nullptr) << c.name;
      EXPECT_EQ(s->w, c.rect.w) << c.name;
      EXPECT_EQ(s->h, c.rect.h) << c.name;
      first.push_back(PixelsOf(s));
    }
    source.ForgetPrefetched();
    // Nothing is written while the first frame is being made.
    EXPECT_TRUE(Entries().empty());
    source.SaveRasterized();
  }  // the writes end with the source
  EXPECT_EQ(Entries().size(), first.size());

  // A later start is served from the cache, with the very pixels rasterised before.
  SpriteSource again(h_.engine.resources(), files_);
  const std::vector<frontend::DrawCommand> sprites = TitleSprites(again);
  for (size_t i = 0; i < sprites.size(); ++i) {
    const frontend::DrawCommand& c = sprites[i];
    EXPECT_EQ(PixelsOf(again.Surface(c.name, c.rect.w, c.rect.h, c.stretch)), first[i]) << c.name;
  }
  // After the first frame a new sprite is kept as soon as it is rasterised.
  again.SaveRasterized();
  const size_t before = Entries().size();
  EXPECT_NE(PixelsOf(again.Surface("panel", 40, 30, false)), "");
  EXPECT_EQ(Entries().size(), before + 1);
}

// The window's icon is a PNG: its decoded pixels are kept too, and an entry that is damaged or
// belongs to another picture is never used but decoded anew and written over.
TEST_F(SpriteSourceTest, TheIconIsServedFromTheCacheAndABadEntryIsRewritten) {
  std::string decoded;
  fs::path entry;
  {
    SpriteSource source(h_.engine.resources(), files_);
    decoded = PixelsOf(source.Picture("app_icon"));
    ASSERT_FALSE(decoded.empty());
    ASSERT_EQ(Entries().size(), 1u);
    entry = Entries()[0];
    // Another picture's entry, to put in the icon's place.
    EXPECT_NE(PixelsOf(source.Surface("panel", 16, 16, false)), "");
  }
  const std::string good = ReadFile(entry);
  std::string foreign;
  for (const fs::path& p : Entries())
    if (p != entry) foreign = ReadFile(p);
  ASSERT_FALSE(foreign.empty());

  std::string flipped = good;
  flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x40);
  const struct {
    const char* what;
    std::string content;
  } damages[] = {
      {"a pixel changed", flipped},
      {"cut short", good.substr(0, good.size() - 100)},
      {"another picture's entry", foreign},
      {"empty", ""},
  };
  for (const auto& damage : damages) {
    WriteFile(entry, damage.content);
    SpriteSource source(h_.engine.resources(), files_);
    EXPECT_EQ(PixelsOf(source.Picture("app_icon")), decoded) << damage.what;
    EXPECT_EQ(ReadFile(entry), good) << damage.what << ": the entry is written anew";
  }

  SpriteSource source(h_.engine.resources(), files_);
  EXPECT_EQ(source.Picture("no_such_picture"), nullptr);
}

}  // namespace
}  // namespace desktop
