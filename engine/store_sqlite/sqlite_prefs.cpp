#include "engine/store_sqlite/sqlite_prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "engine/store_sqlite/wal_check.h"

namespace engine {
namespace {

// Marks a file as this game's store ('LXTR'), so a path that points at some other program's
// database is refused instead of having our table added to it.
constexpr int32_t kApplicationId = 0x4C585452;
// The layouts of the file (its user_version): 1 is the values alone, 2 adds the checksum of the
// values. A layout-1 file is read as it is and becomes layout 2 in its next save; a file from a
// newer layout is refused rather than misread.
constexpr int64_t kValuesOnly = 1;
constexpr int64_t kWithChecksum = 2;
constexpr int64_t kSchemaVersion = kWithChecksum;

// The statements that made each table, as SQLite keeps them in the file's schema.
constexpr const char* kPrefsTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kChecksumTable = "CREATE TABLE checksum (sum INTEGER NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kRows = "SELECT key, value FROM prefs ORDER BY key";
constexpr const char* kWriteSum = "REPLACE INTO checksum (rowid, sum) VALUES (1, ?1)";
// SQLite's name for the key's index, and the room it needs after a path for "-journal".
constexpr const char* kKeyIndex = "sqlite_autoindex_prefs_1";
constexpr size_t kJournalSuffix = 8;
constexpr std::array<const char*, 3> kSideFiles = {"-wal", "-shm", "-journal"};

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

std::string Where(const std::string& path) {
  return "preferences store " + Quoted(path) + ": ";
}

std::string ErrorText(sqlite3* db) {
  return db ? sqlite3_errmsg(db) : "out of memory";
}

// Runs one statement that returns no rows we need. Empty on success, else SQLite's message.
std::string Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return {};
  std::string text = message ? message : ErrorText(db);
  sqlite3_free(message);
  return text;
}

// Owns one statement for the length of a scope.
class Statement {
 public:
  Statement() = default;
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  std::string Prepare(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK) return {};
    return ErrorText(db);
  }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Reads the single integer a pragma returns.
std::string ReadPragmaInt(sqlite3* db, const char* sql, int64_t* out) {
  Statement stmt;
  if (std::string err = stmt.Prepare(db, sql); !err.empty()) return err;
  int rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW) return ErrorText(db);
  *out = sqlite3_column_int64(stmt.get(), 0);
  return {};
}

std::string PrepareKept(sqlite3* db, const char* sql, sqlite3_stmt** out) {
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK) {
    return {};
  }
  return ErrorText(db);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  int bytes = sqlite3_column_bytes(stmt, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
}

// SQLite's integrity report spans lines and can be long; a message stays one readable line.
std::string OneLine(const std::string& text) {
  constexpr size_t kMaxLength = 240;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      line += "; ";
    } else {
      line += c;
    }
  }
  if (line.size() > kMaxLength) line = line.substr(0, kMaxLength) + "...";
  return line;
}

// A key or a schema statement from a hand-edited file may hold control characters; a message
// shows them as '?'.
std::string Printable(const std::string& key) {
  std::string shown = OneLine(key);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return Quoted(shown);
}

const char* TypeName(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "an integer";
    case SQLITE_FLOAT:
      return "a real number";
    case SQLITE_TEXT:
      return "text";
    case SQLITE_BLOB:
      return "a blob";
    default:
      return "NULL";
  }
}

// The checksum of the saved values: 64-bit FNV-1a over every row as the file holds it (types
// and bytes, a row SQLite reads as missing or out of range too), in key order. It catches the
// damage SQLite's own checks cannot see: a flipped bit inside a value.
class RowSum {
 public:
  void Add(sqlite3_stmt* stmt, int column) {
    const int type = sqlite3_column_type(stmt, column);
    Byte(static_cast<uint8_t>(type));
    if (type == SQLITE_INTEGER) {
      Word(static_cast<uint64_t>(sqlite3_column_int64(stmt, column)));
    } else if (type == SQLITE_FLOAT) {
      const double real = sqlite3_column_double(stmt, column);
      uint64_t bits;
      std::memcpy(&bits, &real, sizeof bits);
      Word(bits);
    } else if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
      const auto* bytes =
          static_cast<const uint8_t*>(type == SQLITE_TEXT ? sqlite3_column_text(stmt, column)
                                                          : sqlite3_column_blob(stmt, column));
      const auto size = static_cast<size_t>(sqlite3_column_bytes(stmt, column));
      Word(size);
      for (size_t i = 0; i < size; ++i) Byte(bytes[i]);
    }
  }
  int64_t value() const { return static_cast<int64_t>(hash_); }

 private:
  void Byte(uint8_t b) {
    hash_ ^= b;
    hash_ *= 0x100000001b3ull;
  }
  void Word(uint64_t w) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(w >> (8 * i)));
  }
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

// The store's page size from its header: 0 for an empty file, -1 when the header does not say.
int StorePageSize(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return -1;
  if (st.st_size == 0) return 0;
  unsigned char header[18];
  if (pread(fd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header) ||
      std::memcmp(header, "SQLite format 3", 16) != 0) {
    return -1;
  }
  const int size = header[16] << 8 | header[17];
  return size == 1 ? 65536 : size;
}

// SQLite opens no file whose full path (links followed) leaves no room for "-journal" within its
// limit; said here, before anything is created, instead of as "unable to open database file".
std::string CheckPathLength(const std::string& open_name) {
  sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  if (vfs == nullptr) return {};
  const size_t limit = static_cast<size_t>(vfs->mxPathname) - kJournalSuffix;
  std::string full(static_cast<size_t>(vfs->mxPathname) + 1, '\0');
  const int rc = vfs->xFullPathname(vfs, open_name.c_str(), vfs->mxPathname + 1, full.data());
  std::error_code ec;
  // SQLITE_OK_SYMLINK is a success too. Any other failure SQLite says itself when it opens.
  const size_t length = (rc & 0xff) == SQLITE_OK
                            ? std::strlen(full.c_str())
                            : std::filesystem::absolute(open_name, ec).string().size();
  if (length <= limit) return {};
  return "the path is too long: SQLite opens a file whose full path (links followed) has at most " +
         std::to_string(limit) + " characters, and this one has " + std::to_string(length);
}

}  // namespace

// One SQLite connection to the store file with its kept statements.
class SqlitePrefs::Connection {
 public:
  Connection() = default;
  ~Connection() {
    for (sqlite3_stmt* stmt : {upsert_, begin_, commit_, rollback_, rows_, write_sum_})
      sqlite3_finalize(stmt);
    sqlite3_close_v2(db_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens the file and checks it, reading only. keep_log: a write-ahead log was there before
  // opening, and a refused file must keep it as it is, so closing does not checkpoint it. Empty
  // on success, else the reason.
  std::string Open(const std::string& open_name, const SqlitePrefsOptions& options, bool keep_log) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;
    if (sqlite3_open_v2(open_name.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      return "cannot open or create the file: " + ErrorText(db_);
    }
    // SQLite would quietly read a read-only file, and its WAL index files made then stay
    // read-only and block saves even after the file is made writable again: refuse up front.
    if (sqlite3_db_readonly(db_, "main") == 1) {
      return "the file is read-only; make it writable to play with saved progress";
    }
    // The file may have been edited by hand: its schema may call no function, and the check
    // below refuses any trigger or view, so that nothing in the file runs code of its own.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (keep_log) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db_, options.busy_timeout_ms);
    return CheckFileIsOurs();
  }

  // The file passed every check: closing checkpoints the log and removes it again.
  void Accept() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr); }

  // Reads every row in key order: each goes to `row` (key in column 0, value in 1), and *sum
  // gets their checksum. Empty on success, else SQLite's message.
  std::string ReadRows(const std::function<void(sqlite3_stmt*)>& row, int64_t* sum) {
    RowSum rows;
    int rc;
    while ((rc = sqlite3_step(rows_)) == SQLITE_ROW) {
      rows.Add(rows_, 0);
      rows.Add(rows_, 1);
      if (row) row(rows_);
    }
    std::string err = rc == SQLITE_DONE ? std::string() : ErrorText(db_);
    sqlite3_reset(rows_);
    *sum = rows.value();
    return err;
  }

  // The file's layout: 0 before its tables exist, else kValuesOnly or kWithChecksum.
  int64_t layout() const { return layout_; }

  // Whether the file keeps a checksum (*present is false for a layout-1 file, or one whose
  // checksum was taken out by hand), and its value. Empty on success, else the reason.
  std::string ReadChecksum(bool* present, int64_t* sum) {
    *present = false;
    if (layout_ != kWithChecksum) return {};
    Statement select;
    if (std::string err = select.Prepare(db_, "SELECT sum FROM checksum"); !err.empty())
      return "cannot read the checksum: " + err;
    int rc;
    int rows = 0;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      ++rows;
      *sum = sqlite3_column_int64(select.get(), 0);
    }
    if (rc != SQLITE_DONE) return "cannot read the checksum: " + ErrorText(db_);
    if (rows > 1) return "the checksum table holds " + std::to_string(rows) + " rows, not one";
    *present = rows == 1;
    return {};
  }

  // Sets the journal, creates the tables in a new file and prepares the statements saves use:
  // the first writes to the file, once it has passed every check. Notes that are not failures
  // go to *notes. Empty on success, else the reason.
  std::string PrepareFile(std::vector<std::string>* notes) {
    {
      Statement journal;
      if (std::string err = journal.Prepare(db_, "PRAGMA journal_mode = WAL"); !err.empty()) {
        return "cannot set the journal mode: " + err;
      }
      if (sqlite3_step(journal.get()) != SQLITE_ROW) {
        return "cannot set the journal mode: " + ErrorText(db_);
      }
      std::string mode = ColumnText(journal.get(), 0);
      if (mode != "wal") {
        // Some file systems cannot share the WAL index; a rollback journal with full syncs is
        // just as durable, only slower.
        notes->push_back("journal mode stayed " + Quoted(mode) + " instead of WAL");
      }
    }
    if (std::string err = Exec(db_, "PRAGMA synchronous = FULL"); !err.empty()) {
      return "cannot set synchronous mode: " + err;
    }
    if (layout_ == 0) {
      // Stamp and create in one transaction, with the checksum of no values.
      std::string sql =
          "BEGIN IMMEDIATE; PRAGMA application_id = " + std::to_string(kApplicationId) +
          "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; " + kPrefsTable + "; " +
          kChecksumTable + "; INSERT INTO checksum (rowid, sum) VALUES (1, " +
          std::to_string(RowSum().value()) + "); COMMIT";
      if (std::string err = Exec(db_, sql.c_str()); !err.empty()) {
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        return "cannot create the table: " + err;
      }
      layout_ = kWithChecksum;
      if (std::string err = PrepareKept(db_, kRows, &rows_); !err.empty()) return err;
    }
    if (std::string err = PrepareKept(db_, kUpsert, &upsert_); !err.empty()) return err;
    if (std::string err = PrepareKept(db_, "BEGIN IMMEDIATE", &begin_); !err.empty()) return err;
    if (std::string err = PrepareKept(db_, "COMMIT", &commit_); !err.empty()) return err;
    if (std::string err = PrepareKept(db_, "ROLLBACK", &rollback_); !err.empty()) return err;
    if (layout_ == kWithChecksum) {
      if (std::string err = PrepareKept(db_, kWriteSum, &write_sum_); !err.empty()) return err;
    }
    return {};
  }

  // Writes the values in one transaction with the checksum of every row the file then holds; a
  // layout-1 file gains the checksum table in the same transaction. Empty on success, else
  // SQLite's message.
  std::string Write(const std::map<std::string, int32_t>& values) {
    if (sqlite3_step(begin_) != SQLITE_DONE) return Fail(begin_);
    sqlite3_reset(begin_);
    if (layout_ == kValuesOnly) {
      const std::string upgrade =
          std::string(kChecksumTable) + "; PRAGMA user_version = " + std::to_string(kWithChecksum);
      if (std::string err = Exec(db_, upgrade.c_str()); !err.empty()) return Fail(nullptr, err);
      if (std::string err = PrepareKept(db_, kWriteSum, &write_sum_); !err.empty())
        return Fail(nullptr, err);
    }
    for (const auto& [key, value] : values) {
      if (sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) !=
              SQLITE_OK ||
          sqlite3_bind_int64(upsert_, 2, value) != SQLITE_OK) {
        return Fail(upsert_);
      }
      if (sqlite3_step(upsert_) != SQLITE_DONE) return Fail(upsert_);
      sqlite3_reset(upsert_);
      sqlite3_clear_bindings(upsert_);
    }
    int64_t sum = 0;
    if (std::string err = ReadRows(nullptr, &sum); !err.empty()) return Fail(nullptr, err);
    if (sqlite3_bind_int64(write_sum_, 1, sum) != SQLITE_OK ||
        sqlite3_step(write_sum_) != SQLITE_DONE) {
      return Fail(write_sum_);
    }
    sqlite3_reset(write_sum_);
    if (sqlite3_step(commit_) != SQLITE_DONE) return Fail(commit_);
    sqlite3_reset(commit_);
    layout_ = kWithChecksum;
    return {};
  }

 private:
  // Takes SQLite's message (or the one given) before the reset or rollback that would replace
  // it; a layout upgrade rolled back leaves the file without its checksum table again.
  std::string Fail(sqlite3_stmt* stmt, std::string message = {}) {
    if (message.empty()) message = ErrorText(db_);
    if (stmt != nullptr) {
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
    }
    if (!sqlite3_get_autocommit(db_)) {
      sqlite3_step(rollback_);
      sqlite3_reset(rollback_);
    }
    if (layout_ == kValuesOnly && write_sum_ != nullptr) {
      sqlite3_finalize(write_sum_);
      write_sum_ = nullptr;
    }
    return message;
  }

  // The reason the first read failed, told in the player's terms where SQLite's are unclear.
  std::string ReadFailure() const {
    std::string message = ErrorText(db_);
    if ((sqlite3_extended_errcode(db_) & 0xff) == SQLITE_READONLY) {
      return "the folder is not writable, and SQLite must create its WAL index files beside the "
             "file to read it (" +
             message + ")";
    }
    return "cannot read the file as a SQLite database: " + message;
  }

  // Reads only: a damaged or foreign file must be refused before anything is written to it.
  std::string CheckFileIsOurs() {
    const std::string untouched = "; the file was left untouched";
    std::vector<std::array<std::string, 3>> objects;  // type, name, statement
    {
      Statement schema;
      if (!schema.Prepare(db_, "SELECT type, name, sql FROM sqlite_schema").empty())
        return ReadFailure() + untouched;
      int rc;
      while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
        objects.push_back({ColumnText(schema.get(), 0), ColumnText(schema.get(), 1),
                           sqlite3_column_type(schema.get(), 2) == SQLITE_NULL
                               ? std::string("NULL")
                               : ColumnText(schema.get(), 2)});
      }
      if (rc != SQLITE_DONE) return ReadFailure() + untouched;
    }
    int64_t app_id = 0;
    int64_t version = 0;
    if (std::string err = ReadPragmaInt(db_, "PRAGMA application_id", &app_id); !err.empty()) {
      return "cannot read the file's application id: " + err + untouched;
    }
    if (std::string err = ReadPragmaInt(db_, "PRAGMA user_version", &version); !err.empty()) {
      return "cannot read the file's version: " + err + untouched;
    }
    bool fresh = app_id == 0 && objects.empty();
    if (!fresh && app_id != kApplicationId) {
      return "the file is a SQLite database that belongs to another program (application id " +
             std::to_string(app_id) + ")" + untouched;
    }
    if (version > kSchemaVersion) {
      return "the file was written by a newer version of the game (layout " +
             std::to_string(version) + ", this version reads up to " +
             std::to_string(kSchemaVersion) + ")" + untouched;
    }
    if (objects.empty()) {
      layout_ = 0;
      return {};
    }
    if (version < kValuesOnly) {
      return "the file has this game's mark but no layout version (" + std::to_string(version) +
             ")" + untouched;
    }
    layout_ = version;
    if (std::string err = CheckSchema(objects); !err.empty()) return err + untouched;
    {
      // The full check, index against table included: a quick check misses a key stored twice.
      Statement check;
      if (std::string err = check.Prepare(db_, "PRAGMA integrity_check"); !err.empty())
        return "cannot check the file: " + err + untouched;
      std::string report;
      int rc;
      while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
        report += (report.empty() ? "" : "\n") + ColumnText(check.get(), 0);
      }
      if (rc != SQLITE_DONE) return "the database is damaged: " + ErrorText(db_) + untouched;
      if (report != "ok") return "the database is damaged: " + OneLine(report) + untouched;
    }
    if (std::string err = PrepareKept(db_, kRows, &rows_); !err.empty())
      return "cannot read the stored values: " + err + untouched;
    return {};
  }

  // The file's schema must be exactly what this game makes for the file's layout: the values'
  // table with its columns, types and key (and the key's index), the checksum table in layout
  // 2, and nothing else: no trigger, view, index or table of anyone else's.
  std::string CheckSchema(const std::vector<std::array<std::string, 3>>& objects) const {
    std::vector<std::array<std::string, 3>> expected = {{"table", "prefs", kPrefsTable},
                                                        {"index", kKeyIndex, "NULL"}};
    if (layout_ == kWithChecksum) expected.push_back({"table", "checksum", kChecksumTable});
    // What stands in the place of one of the game's own objects is the clearer thing to name.
    std::vector<std::array<std::string, 3>> ordered = objects;
    std::stable_partition(ordered.begin(), ordered.end(), [&](const auto& o) {
      return std::any_of(expected.begin(), expected.end(),
                         [&](const auto& e) { return e[1] == o[1]; });
    });
    std::set<std::string> found;
    for (const auto& object : ordered) {
      const auto& [type, name, sql] = object;
      const auto ours = std::find_if(expected.begin(), expected.end(), [&](const auto& e) {
        return e[0] == object[0] && e[1] == object[1];
      });
      if (ours == expected.end()) {
        const bool runs = type == "trigger" || type == "view";
        return "the file holds a " + type + " " + Printable(name) + " that this game never makes" +
               (runs ? " (it would run on the game's reads or saves)" : "");
      }
      if ((*ours)[2] != sql) {
        return "the " + type + " " + Printable(name) + " is not the one this game makes (" +
               Printable(sql) + " where the game makes " + Printable((*ours)[2]) + ")";
      }
      found.insert(name);
    }
    for (const auto& e : expected) {
      if (found.count(e[1]) == 0) return "the file has no " + e[0] + " " + Printable(e[1]);
    }
    return {};
  }

  sqlite3* db_ = nullptr;
  // 0 for a file without tables yet, else the file's layout (kValuesOnly or kWithChecksum).
  int64_t layout_ = 0;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* rows_ = nullptr;
  sqlite3_stmt* write_sum_ = nullptr;
};

namespace {

const char* FileKind(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string ErrnoText(int error) {
  return std::strerror(error);
}

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

// The store file, opened by us before SQLite opens it, with an exclusive lock held for the life
// of the store: a second game on the same save is refused instead of writing its stale values
// over the first one's. flock() locks are separate from the POSIX locks SQLite takes, and the
// system drops them when the process ends, even by a kill.
class SqlitePrefs::FileLock {
 public:
  ~FileLock() {
    if (fd_ >= 0) close(fd_);
  }
  // Opens (creating it 0600 when missing) and locks the file. Empty on success, else the reason.
  // *was_empty tells whether an existing file held no bytes.
  std::string Acquire(const std::string& path, bool* was_empty) {
    *was_empty = false;
    struct stat st {};
    // Look before opening: opening a device or a pipe can block or have effects of its own.
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      return std::string("the path is ") + FileKind(st.st_mode) + ", not a regular file";
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    created_ = fd_ >= 0;
    if (!created_ && errno != EEXIST) return "cannot create the file: " + ErrnoText(errno);
    if (!created_) {
      fd_ = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
      // A symlink to a file not made yet: make it where the link points.
      if (fd_ < 0 && errno == ENOENT) {
        fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        created_ = fd_ >= 0;
      }
      // A read-only file is reported by SQLite's own check, with advice; lock it for reading.
      if (fd_ < 0 && (errno == EACCES || errno == EROFS))
        fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      if (fd_ < 0) return "cannot open the file: " + ErrnoText(errno);
    }
    // The umask may have taken the user's own bits away, or left others': the file is the
    // user's alone. SQLite gives its side files the same permissions.
    if (created_ && fchmod(fd_, 0600) != 0)
      return "cannot set the new file's permissions: " + ErrnoText(errno);
    if (fstat(fd_, &st) != 0) return "cannot read the file's status: " + ErrnoText(errno);
    if (!S_ISREG(st.st_mode))
      return std::string("the path is ") + FileKind(st.st_mode) + ", not a regular file";
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK)
        return "another Lexitrail game or lexitrail-cli has this save open; close it first (two "
               "games on one save would overwrite each other's progress)";
      return "cannot lock the file: " + ErrnoText(errno);
    }
    locked_ = true;
    *was_empty = !created_ && st.st_size == 0;
    return {};
  }

  int fd() const { return fd_; }
  // Whether the file is this process's: before that, another process may be using it and its
  // side files.
  bool locked() const { return locked_; }

  // Removes the file when this lock created it and the path still names it (through a link, the
  // file the link points at).
  void RemoveIfCreated(const std::string& path) {
    if (!created_ || fd_ < 0) return;
    struct stat ours {
    }, named{};
    if (fstat(fd_, &ours) != 0 || stat(path.c_str(), &named) != 0) return;
    if (ours.st_dev != named.st_dev || ours.st_ino != named.st_ino) return;
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::canonical(path, ec);
    if (!ec) std::filesystem::remove(target, ec);
  }

 private:
  int fd_ = -1;
  bool created_ = false;
  bool locked_ = false;
};

SqlitePrefs::SqlitePrefs(std::string path) : path_(std::move(path)) {}
SqlitePrefs::~SqlitePrefs() {
  FinishOpening();
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const std::string& path, std::string* error,
                                               const SqlitePrefsOptions& options) {
  std::string reason;
  std::unique_ptr<SqlitePrefs> prefs;
  try {
    prefs.reset(new SqlitePrefs(path));
    prefs->options_ = options;
    reason = prefs->Connect();
    if (reason.empty()) reason = prefs->LoadValues();
    if (reason.empty() && options.prepare_in_background) {
      SqlitePrefs* self = prefs.get();
      self->preparing_ = base::BackgroundTask(
          [self] { self->prepare_failure_ = self->Prepare(&self->prepare_notes_); });
      if (error) error->clear();
      return prefs;
    }
    if (reason.empty()) {
      std::vector<std::string> notes;
      reason = prefs->Prepare(&notes);
      for (const std::string& note : notes) prefs->warnings_.push_back(note);
    }
    if (reason.empty()) {
      if (error) error->clear();
      return prefs;
    }
    prefs->RemoveCreated();
  } catch (const std::exception& e) {
    reason = e.what();
  }
  if (error) *error = Where(path) + reason;
  return nullptr;
}

std::string SqlitePrefs::Prepare(std::vector<std::string>* notes) {
  std::vector<std::string> found;
  std::string reason = conn_->PrepareFile(&found);
  for (const std::string& note : found) notes->push_back(Where(path_) + note);
  if (reason.empty()) conn_->Accept();
  return reason;
}

std::string SqlitePrefs::FinishOpening() {
  if (preparing_.pending()) {
    try {
      preparing_.Finish();
    } catch (const std::exception& e) {
      prepare_failure_ = e.what();
    }
    for (std::string& note : prepare_notes_) warnings_.push_back(std::move(note));
    prepare_notes_.clear();
    if (!prepare_failure_.empty()) {
      prepare_failure_ = Where(path_) + prepare_failure_;
      RemoveCreated();
    }
  }
  return prepare_failure_;
}

void SqlitePrefs::RemoveCreated() {
  conn_.reset();
  if (!lock_ || !lock_->locked()) return;
  for (const char* side : kSideFiles) {
    const std::string name = path_ + side;
    const bool was_there = std::find(side_files_before_.begin(), side_files_before_.end(), name) !=
                           side_files_before_.end();
    if (!was_there && Exists(name)) unlink(name.c_str());
  }
  lock_->RemoveIfCreated(path_);
}

std::string SqlitePrefs::Connect() {
  if (path_.empty()) return "no file name given";
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path file(path_);
  fs::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  if (!fs::is_directory(folder, ec)) {
    return "the folder " + Quoted(folder.string()) + " does not exist or is not a folder";
  }
  if (fs::is_directory(file, ec)) return "the path is a folder, not a file";
  // A relative name goes through "./" so that names such as ":memory:" or "file:..." are never
  // taken as SQLite's special names or URIs.
  const std::string open_name = path_[0] == '/' ? path_ : "./" + path_;
  if (std::string err = CheckPathLength(open_name); !err.empty()) return err;
  for (const char* side : kSideFiles) {
    if (Exists(path_ + side)) side_files_before_.push_back(path_ + side);
  }
  auto lock = std::make_unique<FileLock>();
  bool was_empty = false;
  std::string err = lock->Acquire(path_, &was_empty);
  lock_ = std::move(lock);
  if (!err.empty()) return err;
  if (was_empty) warnings_.push_back(Where(path_) + "the file is empty; starting a new game in it");

  // Before SQLite reads the log: it drops what lies past a damaged frame without a word, and
  // deletes a log beside an empty file.
  WalFindings wal;
  if (!ReadWal(path_ + "-wal", StorePageSize(lock_->fd()), &wal, &err)) return err;
  dropped_saves_ = wal.dropped_saves;
  wal_damage_ = wal.damage;
  orphan_log_ = StorePageSize(lock_->fd()) == 0;
  if (std::string kept = KeepDroppedSaves(); !kept.empty()) return kept;

  const bool log_was_there = std::find(side_files_before_.begin(), side_files_before_.end(),
                                       path_ + "-wal") != side_files_before_.end();
  auto conn = std::make_unique<Connection>();
  err = conn->Open(open_name, options_, log_was_there);
  conn_ = std::move(conn);
  return err;
}

std::string SqlitePrefs::KeepDroppedSaves() {
  if (dropped_saves_ == 0) return {};
  const std::string log = path_ + "-wal";
  const std::string saves =
      std::to_string(dropped_saves_) + (dropped_saves_ == 1 ? " save" : " saves");
  std::string error;
  const std::string copy = KeepWalAside(log, &error);
  if (copy.empty()) {
    return "the write-ahead log " + Quoted(log) + " holds " + saves + " that SQLite would lose (" +
           wal_damage_ + "), and it cannot be copied aside (" + error +
           "); the files were left untouched";
  }
  if (orphan_log_) {
    warnings_.push_back(Where(path_) + "a write-ahead log " + Quoted(log) +
                        " lies beside the empty file and holds " + saves +
                        " of a store that is no longer there; SQLite deletes such a log, so it "
                        "was copied to " +
                        Quoted(copy) + " first");
  } else {
    warnings_.push_back(Where(path_) + "the write-ahead log " + Quoted(log) + " is damaged (" +
                        wal_damage_ + "): SQLite cannot read the " + saves +
                        " it holds past the damage, so the game goes on from the last save "
                        "before it; the log was copied to " +
                        Quoted(copy));
  }
  return {};
}

std::string SqlitePrefs::LoadValues() {
  if (conn_->layout() == 0) return {};  // a new file: its tables come with the first writes
  const std::string where = Where(path_);
  const std::string untouched = "; the file was left untouched";
  std::map<std::string, int32_t> values;
  std::string duplicate;
  int64_t sum = 0;
  std::string err = conn_->ReadRows(
      [&](sqlite3_stmt* row) {
        const int key_type = sqlite3_column_type(row, 0);
        const int value_type = sqlite3_column_type(row, 1);
        const std::string key = ColumnText(row, 0);
        if (key_type != SQLITE_TEXT) {
          warnings_.push_back(where + "skipped a row whose key is " + TypeName(key_type));
          return;
        }
        if (values.count(key) != 0) duplicate = key;
        std::optional<int32_t> value;
        if (value_type == SQLITE_INTEGER) {
          const int64_t stored = sqlite3_column_int64(row, 1);
          value = NearestInt32(stored);
          if (*value != stored) {
            warnings_.push_back(where + "key " + Printable(key) + " holds " +
                                std::to_string(stored) + ", beyond the 32-bit range; it reads as " +
                                std::to_string(*value) + " until written again");
          }
        } else if (value_type == SQLITE_FLOAT) {
          value = NearestInt32OfWhole(sqlite3_column_double(row, 1));
          if (value) {
            warnings_.push_back(where + "key " + Printable(key) + " holds the whole number " +
                                ColumnText(row, 1) + " as a real number; it reads as " +
                                std::to_string(*value) + " until written again");
          }
        }
        if (!value) {
          warnings_.push_back(where + "key " + Printable(key) + " holds " + TypeName(value_type) +
                              ", not an integer; it reads as missing until written again");
          return;
        }
        values[key] = *value;
      },
      &sum);
  if (!err.empty()) return "cannot read the stored values: " + err + untouched;
  if (!duplicate.empty()) {
    return "the database is damaged: key " + Printable(duplicate) + " is stored twice" + untouched;
  }
  bool has_sum = false;
  int64_t saved_sum = 0;
  if (err = conn_->ReadChecksum(&has_sum, &saved_sum); !err.empty())
    return "the database is damaged: " + err + untouched;
  if (has_sum && saved_sum != sum) {
    return "the database is damaged: the saved values do not match the checksum saved with them" +
           untouched;
  }
  if (!has_sum && conn_->layout() == kWithChecksum) {
    warnings_.push_back(where +
                        "the checksum of the saved values was taken out; the values are read as "
                        "they stand, and the next save writes it again");
  }
  Load(std::move(values));
  return {};
}

bool SqlitePrefs::Commit() {
  if (std::string refused = FinishOpening(); !refused.empty()) {
    last_error_ = refused;
    return false;
  }
  if (Changed().empty()) {
    last_error_.clear();
    return true;
  }
  std::string err = conn_->Write(Changed());
  if (!err.empty()) {
    last_error_ = Where(path_) + "could not save " + std::to_string(Changed().size()) +
                  (Changed().size() == 1 ? " value: " : " values: ") + err;
    return false;
  }
  last_error_.clear();
  return true;
}

}  // namespace engine
