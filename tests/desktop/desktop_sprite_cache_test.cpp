// The sprite cache on disk: what it finds, what it ignores, and where it writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "frontends/desktop/sprite_cache.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kFormat = 0x16762004;  // SDL_PIXELFORMAT_ABGR8888, as SDL_image gives

// Returned by value, so a test can alter one field of its copy and leave the rest as they were.
// The size of 4 by 3 is that of the raster asked for and differs from the 10 by 5 in the sprite's
// source.
SpriteKey Key() {
  return {"panel", "<svg width=\"10\" height=\"5\"/>", 4, 3, false, "rasteriser 1"};
}

// Four bytes a pixel, counting up from the seed and wrapping past 255: a 4 by 3 key with seed 1
// gives the 48 bytes 1 to 48. Another seed gives different pixels for the same key, which shows
// whether a later store took effect.
Raster Pixels(const SpriteKey& key, uint8_t seed = 1) {
  Raster r{key.w, key.h, kFormat, {}};
  for (int i = 0; i < key.w * key.h * 4; ++i) r.pixels.push_back(static_cast<uint8_t>(seed + i));
  return r;
}

// Binary mode keeps each byte as stored, for exact comparison. A file that cannot be opened reads
// as an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The entry with the byte at `at` xor'ed with `mask`.
std::string Flipped(std::string entry, size_t at, int mask) {
  // The entry came in by value, so the caller's good copy is untouched. An offset past the end
  // throws from at() instead of leaving the entry undamaged.
  entry.replace(at, 1, 1, static_cast<char>(entry.at(at) ^ mask));
  return entry;
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next check reads it.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Gives each test a root of its own, named after the process and the test, so that runs side by
// side do not share entries.
class SpriteCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("lexitrail-sprite-cache-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    // Neither level of this path is made here: a cache opened on it has to create the parent as
    // well.
    folder_ = root_ / "cache" / "lexitrail";
  }
  void TearDown() override {
    std::error_code ec;
    // One test takes away write permission, without which the entries inside could not be deleted.
    // The error code absorbs the failure when a test made no folder.
    fs::permissions(folder_, fs::perms::owner_all, ec);
    fs::remove_all(root_, ec);
  }
  fs::path EntryOf(const SpriteKey& key) const { return folder_ / SpriteCache::EntryName(key); }

  fs::path root_, folder_;
};

TEST_F(SpriteCacheTest, KeptPixelsAreFoundInTheFolderItMadeForTheUserAlone) {
  SpriteCache cache(folder_.string());
  ASSERT_TRUE(cache.usable()) << cache.problem();
  EXPECT_FALSE(cache.Find(Key()));
  ASSERT_TRUE(cache.Store(Key(), Pixels(Key())));
  // A second cache object on the same folder does the finding, so the pixels must come from disk
  // and not from the memory of the first.
  const std::optional<Raster> found = SpriteCache(folder_.string()).Find(Key());
  ASSERT_TRUE(found);
  EXPECT_EQ(found->w, 4);
  EXPECT_EQ(found->h, 3);
  EXPECT_EQ(found->format, kFormat);
  EXPECT_EQ(found->pixels, Pixels(Key()).pixels);
  // The mask drops the set-id and sticky bits, leaving 0700 to compare for the folder and 0600 for
  // the entry.
  EXPECT_EQ(fs::status(folder_).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(EntryOf(Key())).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// A start with nothing cached loads the rasteriser early; anything but an entry is not one.
TEST_F(SpriteCacheTest, OnlyAnEntryMakesTheFolderNotEmpty) {
  EXPECT_TRUE(SpriteCacheIsEmpty(folder_.string()));  // not there
  EXPECT_FALSE(fs::exists(folder_)) << "looking made the folder";
  fs::create_directories(folder_ / "sub.sprite");
  WriteFile(folder_ / ".new-1-0", "half written");
  WriteFile(folder_ / "notes.txt", "");
  EXPECT_TRUE(SpriteCacheIsEmpty(folder_.string()));
  ASSERT_TRUE(SpriteCache(folder_.string()).Store(Key(), Pixels(Key())));
  EXPECT_FALSE(SpriteCacheIsEmpty(folder_.string()));
}

// Each change touches one field of a fresh key. The file name must differ as well as the lookup
// miss, so variants of a sprite can lie side by side; the last check finds the original still
// there.
TEST_F(SpriteCacheTest, AnythingTheEntryWasMadeFromChangedIsAMiss) {
  const std::vector<std::pair<const char*, std::function<void(SpriteKey&)>>> changes = {
      {"the sprite file", [](SpriteKey& k) { k.source += " "; }},
      {"the width", [](SpriteKey& k) { k.w = 5; }},
      {"the height", [](SpriteKey& k) { k.h = 2; }},
      {"the stretch", [](SpriteKey& k) { k.stretch = true; }},
      {"the name", [](SpriteKey& k) { k.name = "panel2"; }},
      {"the rasteriser", [](SpriteKey& k) { k.rasterizer = "rasteriser 2"; }},
  };
  SpriteCache cache(folder_.string());
  ASSERT_TRUE(cache.Store(Key(), Pixels(Key())));
  for (const auto& [what, change] : changes) {
    SpriteKey other = Key();
    change(other);
    EXPECT_FALSE(cache.Find(other)) << what;
    EXPECT_NE(SpriteCache::EntryName(other), SpriteCache::EntryName(Key())) << what;
  }
  EXPECT_TRUE(cache.Find(Key()));
}

TEST_F(SpriteCacheTest, ADamagedOrForeignEntryIsIgnoredAndWrittenAnew) {
  // Same size and rasteriser as Key(), so its entry is as long and has the same dimensions. When
  // it is copied over the other's file below, the mismatch lies in the name and source.
  const SpriteKey other{"cell", "<svg width=\"4\" height=\"3\"/>", 4, 3, false, "rasteriser 1"};
  // Offsets count from the start of the entry. With 56 bytes besides the 48 of pixels it is 104
  // long, so size() - 5 is byte 99, among the pixels.
  const std::vector<std::pair<const char*, std::function<std::string(std::string)>>> damage = {
      {"one pixel byte changed", [](std::string e) { return Flipped(e, e.size() - 5, 0x40); }},
      {"cut short", [](std::string e) { return e.substr(0, e.size() - 4); }},
      {"one byte too many", [](std::string e) { return e + "x"; }},
      {"the width in the header changed", [](std::string e) { return Flipped(e, 16, 0x0c); }},
      {"the key in the header changed", [](std::string e) { return Flipped(e, 33, 1); }},
      {"another format version", [](std::string e) { return Flipped(e, 8, 6); }},
      {"not an entry at all", [](std::string e) { return std::string(e.size(), 'A'); }},
      {"empty", [](std::string) { return std::string(); }},
  };
  SpriteCache cache(folder_.string());
  ASSERT_TRUE(cache.Store(Key(), Pixels(Key())));
  ASSERT_TRUE(cache.Store(other, Pixels(other, 9)));
  const std::string good = ReadFile(EntryOf(Key()));
  for (const auto& [what, spoil] : damage) {
    WriteFile(EntryOf(Key()), spoil(good));
    EXPECT_FALSE(cache.Find(Key())) << what;
    ASSERT_TRUE(cache.Store(Key(), Pixels(Key())));
    // Equality to the byte means an entry depends on its key and pixels alone, with nothing such
    // as a time of writing in it.
    EXPECT_EQ(ReadFile(EntryOf(Key())), good) << what;
  }
  // Another sprite's whole and valid entry under this one's name.
  fs::copy_file(EntryOf(other), EntryOf(Key()), fs::copy_options::overwrite_existing);
  EXPECT_FALSE(cache.Find(Key()));
}

TEST_F(SpriteCacheTest, ALinkPlantedInTheFolderIsNeitherReadNorWrittenThrough) {
  SpriteCache cache(folder_.string());
  ASSERT_TRUE(cache.Store(Key(), Pixels(Key())));
  const fs::path elsewhere = root_ / "elsewhere";
  // The content behind the link stays valid, so the miss below can come only from the link itself.
  fs::rename(EntryOf(Key()), elsewhere);  // a whole entry, reached only through the link
  const std::string before = ReadFile(elsewhere);
  fs::create_symlink(elsewhere, EntryOf(Key()));
  EXPECT_FALSE(cache.Find(Key()));
  // Seed 3 tells the new pixels from the old: the store must put a regular file in the link's
  // place and leave the file it pointed to as it was.
  ASSERT_TRUE(cache.Store(Key(), Pixels(Key(), 3)));
  EXPECT_FALSE(fs::is_symlink(EntryOf(Key())));
  EXPECT_EQ(ReadFile(elsewhere), before);
  EXPECT_EQ(cache.Find(Key())->pixels, Pixels(Key(), 3).pixels);
  // A pipe in an entry's place does not make the game wait.
  fs::remove(EntryOf(Key()));
  // Opening a pipe for reading normally blocks until a writer appears, so a plain open in Find
  // would hang the test here.
  ASSERT_EQ(mkfifo(EntryOf(Key()).c_str(), 0600), 0);
  EXPECT_FALSE(cache.Find(Key()));
}

TEST_F(SpriteCacheTest, AFolderThatCannotBeTrustedOrMadeIsNotUsed) {
  const fs::path target = root_ / "target";
  fs::create_directories(target);
  // Just the parent is made, leaving the last component free to be the link.
  fs::create_directories(folder_.parent_path());
  fs::create_symlink(target, folder_);
  SpriteCache linked(folder_.string());
  EXPECT_FALSE(linked.usable());
  EXPECT_NE(linked.problem().find("symbolic link"), std::string::npos) << linked.problem();
  EXPECT_FALSE(linked.Store(Key(), Pixels(Key())));
  EXPECT_TRUE(fs::is_empty(target));
  fs::remove(folder_);

  fs::create_directories(folder_);
  fs::permissions(folder_, fs::perms::group_write, fs::perm_options::add);
  SpriteCache shared(folder_.string());
  EXPECT_FALSE(shared.usable());
  EXPECT_NE(shared.problem().find("others may write"), std::string::npos) << shared.problem();
  EXPECT_FALSE(shared.Store(Key(), Pixels(Key())));
  // fs::remove throws on a folder that is not empty, so this also checks that the refused store
  // left nothing behind.
  fs::remove(folder_);

  WriteFile(folder_, "a file where the folder should be");
  SpriteCache file(folder_.string());
  EXPECT_FALSE(file.usable());
  EXPECT_NE(file.problem().find(folder_.string()), std::string::npos) << file.problem();
  EXPECT_FALSE(file.Find(Key()));
  EXPECT_FALSE(file.Store(Key(), Pixels(Key())));
}

TEST_F(SpriteCacheTest, AFolderItCannotWriteInKeepsNothingAndFindsWhatIsThere) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  SpriteCache cache(folder_.string());
  ASSERT_TRUE(cache.Store(Key(), Pixels(Key())));
  // Read and execute still allow listing the folder and opening its files, but not creating one.
  // The changed width below gives a new entry name, so that store would need a new file.
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  SpriteKey other = Key();
  other.w = 8;
  EXPECT_FALSE(cache.Store(other, Pixels(other)));
  EXPECT_TRUE(cache.Find(Key()));
}

TEST_F(SpriteCacheTest, PastItsLimitTheEntriesUsedLongestAgoGo) {
  SpriteKey keys[4] = {Key(), Key(), Key(), Key()};
  for (int i = 0; i < 4; ++i) keys[i].name = "sprite" + std::to_string(i);
  const uint64_t entry = 56 + 4 * 3 * 4;
  // Each entry takes 56 + 48 = 104 bytes and the limit is 312, so three fit exactly and the fourth
  // brings the total to 416. Dropping one would be enough to meet the limit, yet two are expected
  // to go: trimming carries on below it, to 208 here.
  SpriteCache cache(folder_.string(), entry * 3);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(cache.Store(keys[i], Pixels(keys[i])));
    // Older and older by the file's time, the first the oldest.
    const auto at = fs::file_time_type::clock::now() - std::chrono::hours(10 - i);
    // Stores made moments apart could carry nearly equal times; setting them 10, 9 and 8 hours
    // back makes the order certain.
    fs::last_write_time(EntryOf(keys[i]), at);
  }
  // Finding an entry has to renew its file's time, or this one, 10 hours old, would be the first
  // to go.
  ASSERT_TRUE(cache.Find(keys[0]));  // the oldest is used again, so it stays
  ASSERT_TRUE(cache.Store(keys[3], Pixels(keys[3])));
  EXPECT_TRUE(cache.Find(keys[0]));
  EXPECT_FALSE(cache.Find(keys[1]));
  EXPECT_FALSE(cache.Find(keys[2]));
  EXPECT_TRUE(cache.Find(keys[3]));
}

// An absolute XDG path wins. If it is unset, empty or relative, .cache under the home folder is
// used, and without an absolute home there is no folder at all. Values are passed as arguments, so
// the test leaves the process environment alone.
TEST(SpriteCacheFolderTest, TheUsersCacheFolderFromTheEnvironment) {
  const struct {
    const char* xdg;
    const char* home;
    std::optional<std::string> folder;
  } cases[] = {
      {"/x/cache", "/home/p", "/x/cache/lexitrail"},
      {nullptr, "/home/p", "/home/p/.cache/lexitrail"},
      {"", "/home/p", "/home/p/.cache/lexitrail"},
      {"relative/cache", "/home/p", "/home/p/.cache/lexitrail"},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "relative", std::nullopt},
  };
  // A null pointer must not be streamed as a C string, hence the substitute text in the message.
  for (const auto& c : cases)
    EXPECT_EQ(SpriteCacheFolder(c.xdg, c.home), c.folder)
        << (c.xdg ? c.xdg : "(unset)") << ", " << (c.home ? c.home : "(unset)");
}

}  // namespace
}  // namespace desktop
