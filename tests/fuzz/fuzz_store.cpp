// A store file opened as the game opens it and then played on for a short game: a level solved,
// a hint asked for, a video watched. The file is either the fuzzed bytes themselves or, when the
// first byte is odd, a SQLite file built from schema variants and rows the following bytes
// choose (this game's table and checksum, their near misses, triggers, views, indexes, other
// marks and layouts). Whatever the store accepts must then save every write and read it back.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/store_sqlite/sqlite_prefs.h"
#include "fuzz_support.h"

namespace {

// Statements a store file may be made of; the fuzzed bytes pick which, in which order.
constexpr const char* kSchemaPieces[] = {
    "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
    "CREATE TABLE checksum (sum INTEGER NOT NULL)",
    "PRAGMA application_id = 1280857170",
    "PRAGMA application_id = 7",
    "PRAGMA user_version = 1",
    "PRAGMA user_version = 2",
    "PRAGMA user_version = 3",
    "CREATE TABLE prefs (key TEXT, value INTEGER NOT NULL)",
    "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT)",
    "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL, note TEXT NOT NULL "
    "DEFAULT '')",
    "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL CHECK (value < 100))",
    "CREATE TABLE prefs (key TEXT PRIMARY KEY COLLATE NOCASE, value INTEGER NOT NULL)",
    "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID",
    "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL) STRICT",
    "CREATE TABLE checksum (sum TEXT)",
    "CREATE TRIGGER zero AFTER UPDATE ON prefs BEGIN UPDATE prefs SET value = 0; END",
    "CREATE TRIGGER keep BEFORE INSERT ON prefs BEGIN SELECT RAISE(IGNORE); END",
    "CREATE VIEW coins AS SELECT value FROM prefs",
    "CREATE TABLE store (key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
    "CREATE VIEW prefs AS SELECT key, value FROM store",
    "CREATE INDEX by_value ON prefs (value)",
    "CREATE UNIQUE INDEX one_value ON prefs (value)",
    "DELETE FROM checksum",
    "PRAGMA journal_mode = WAL",
};
constexpr size_t kPieces = sizeof kSchemaPieces / sizeof kSchemaPieces[0];

// Reads the fuzzed bytes in order.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t Next() { return empty() ? 0 : data_[at_++]; }
  std::string Take(size_t n) {
    n = std::min(n, size_ - std::min(at_, size_));
    std::string text(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return text;
  }
  int64_t Wide() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = v << 8 | Next();
    return static_cast<int64_t>(v);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Builds the file from the bytes: up to 12 schema pieces, then up to 16 rows of fuzzed keys and
// values of every SQLite type. A piece or row that fails is skipped, as a hand edit would be.
void BuildStore(const std::filesystem::path& file, Bytes& in) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return;
  }
  for (int pieces = in.Next() % 13; pieces > 0 && !in.empty(); --pieces)
    sqlite3_exec(db, kSchemaPieces[in.Next() % kPieces], nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1,
                         &insert, nullptr) == SQLITE_OK) {
    for (int rows = in.Next() % 17; rows > 0 && !in.empty(); --rows) {
      const std::string key = in.Take(in.Next() % 24);
      sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      switch (in.Next() % 5) {
        case 0:
          sqlite3_bind_int64(insert, 2, in.Wide());
          break;
        case 1:
          sqlite3_bind_int64(insert, 2, static_cast<int8_t>(in.Next()));
          break;
        case 2: {
          const int64_t bits = in.Wide();
          double real;
          std::memcpy(&real, &bits, sizeof real);
          sqlite3_bind_double(insert, 2, real);
          break;
        }
        case 3: {
          const std::string text = in.Take(in.Next() % 8);
          sqlite3_bind_text(insert, 2, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT);
          break;
        }
        default:
          sqlite3_bind_null(insert, 2);
      }
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
  }
  sqlite3_finalize(insert);
  // A piece after the rows: a trigger or an index added to a filled table, say.
  if (!in.empty()) sqlite3_exec(db, kSchemaPieces[in.Next() % kPieces], nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = fuzz::Scratch() / "progress.db";
  for (const char* side : {"", "-wal", "-shm", "-journal", "-wal.damaged"})
    std::filesystem::remove(file.string() + side);
  if (size > 0 && (data[0] & 1) != 0) {
    Bytes in(data + 1, size - 1);
    BuildStore(file, in);
  } else {
    fuzz::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
  }
  std::string error;
  std::unique_ptr<engine::SqlitePrefs> store = engine::SqlitePrefs::Open(file.string(), &error);
  if (!store) return 0;
  std::map<std::string, int32_t> played;
  {
    engine::SqlitePrefs* const opened = store.get();
    cli::SessionOptions options = fuzz::GameOptions(7);
    options.store = std::move(store);
    std::ostringstream out;
    cli::Session session(std::move(options), out);
    fuzz::RunScript(session,
                    "tap btnPlay\nwait 1\ntap btnAnto\nwait 0.2\ntap btnOK\nsolve\nwait 2.7\n"
                    "tap btnNext\nwait 0.5\nad close\nwait 0.5\ntap btnHint\ntap btnOK\nwait 1\n"
                    "dump\n");
    // A file the store accepted takes every save (a file that made them fail, or lost what they
    // wrote, should have been refused at open).
    if (opened->pending_count() != 0) __builtin_trap();
    played = opened->All();
  }
  store = engine::SqlitePrefs::Open(file.string(), &error);
  if (!store || store->All() != played) __builtin_trap();
  return 0;
}
