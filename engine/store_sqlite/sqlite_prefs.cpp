#include "engine/store_sqlite/sqlite_prefs.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

namespace engine {
namespace {

// Marks a file as this game's store ('LXTR'), so a path that points at some other program's
// database is refused instead of having our table added to it.
constexpr int32_t kApplicationId = 0x4C585452;
// The layout of the file; a file from a newer layout is refused rather than misread.
constexpr int32_t kSchemaVersion = 1;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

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

// A key from a hand-edited file may hold control characters; a message shows them as '?'.
std::string Printable(const std::string& key) {
  std::string shown = key;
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

}  // namespace

// One SQLite connection to the store file with its kept statements.
class SqlitePrefs::Connection {
 public:
  Connection() = default;
  ~Connection() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(begin_);
    sqlite3_finalize(commit_);
    sqlite3_finalize(rollback_);
    sqlite3_close_v2(db_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens, checks and prepares the file; notes that are not failures go to *notes. Empty on
  // success, else the reason.
  std::string Open(const std::string& open_name, const SqlitePrefsOptions& options,
                   std::vector<std::string>* notes) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;
    if (sqlite3_open_v2(open_name.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      return "cannot open or create the file: " + ErrorText(db_);
    }
    // SQLite would quietly read a read-only file, and its WAL index files made then stay
    // read-only and block saves even after the file is made writable again: refuse up front.
    if (sqlite3_db_readonly(db_, "main") == 1) {
      return "the file is read-only; make it writable to play with saved progress";
    }
    // The file may have been edited by hand: never let its schema run anything of its own.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_busy_timeout(db_, options.busy_timeout_ms);
    if (std::string err = CheckFileIsOurs(); !err.empty()) return err;
    return PrepareFile(notes);
  }

  sqlite3* db() const { return db_; }

  // Writes every value in one transaction. Empty on success, else SQLite's message.
  std::string Write(const std::map<std::string, int32_t>& values) {
    if (sqlite3_step(begin_) != SQLITE_DONE) return Fail(begin_);
    sqlite3_reset(begin_);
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
    if (sqlite3_step(commit_) != SQLITE_DONE) return Fail(commit_);
    sqlite3_reset(commit_);
    return {};
  }

 private:
  // Takes SQLite's message before the reset or rollback that would replace it.
  std::string Fail(sqlite3_stmt* stmt) {
    std::string message = ErrorText(db_);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (!sqlite3_get_autocommit(db_)) {
      sqlite3_step(rollback_);
      sqlite3_reset(rollback_);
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
    {
      Statement check;
      if (!check.Prepare(db_, "PRAGMA quick_check").empty()) return ReadFailure() + untouched;
      if (sqlite3_step(check.get()) != SQLITE_ROW) return ReadFailure() + untouched;
      std::string verdict = ColumnText(check.get(), 0);
      if (verdict != "ok") return "the database is damaged: " + OneLine(verdict) + untouched;
    }
    int64_t app_id = 0;
    int64_t version = 0;
    int64_t objects = 0;
    if (std::string err = ReadPragmaInt(db_, "PRAGMA application_id", &app_id); !err.empty()) {
      return "cannot read the file's application id: " + err + untouched;
    }
    if (std::string err = ReadPragmaInt(db_, "PRAGMA user_version", &version); !err.empty()) {
      return "cannot read the file's version: " + err + untouched;
    }
    if (std::string err = ReadPragmaInt(db_, "SELECT count(*) FROM sqlite_schema", &objects);
        !err.empty()) {
      return "cannot read the file's tables: " + err + untouched;
    }
    bool fresh = app_id == 0 && objects == 0;
    if (!fresh && app_id != kApplicationId) {
      return "the file is a SQLite database that belongs to another program (application id " +
             std::to_string(app_id) + ")" + untouched;
    }
    if (version > kSchemaVersion) {
      return "the file was written by a newer version of the game (layout " +
             std::to_string(version) + ", this version reads up to " +
             std::to_string(kSchemaVersion) + ")" + untouched;
    }
    return {};
  }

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

    int64_t table_exists = 0;
    if (std::string err = ReadPragmaInt(
            db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'",
            &table_exists);
        !err.empty()) {
      return "cannot read the file's tables: " + err;
    }
    if (table_exists == 0) {
      // Stamp and create in one transaction; a second process doing the same at once only
      // repeats the same writes.
      std::string sql =
          "BEGIN IMMEDIATE; PRAGMA application_id = " + std::to_string(kApplicationId) +
          "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; " + kCreateTable +
          "; COMMIT";
      if (std::string err = Exec(db_, sql.c_str()); !err.empty()) {
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        return "cannot create the table: " + err;
      }
    }

    if (std::string err = PrepareKept(db_, kUpsert, &upsert_); !err.empty()) {
      return "the prefs table has an unexpected shape: " + err;
    }
    if (std::string err = PrepareKept(db_, "BEGIN IMMEDIATE", &begin_); !err.empty()) return err;
    if (std::string err = PrepareKept(db_, "COMMIT", &commit_); !err.empty()) return err;
    if (std::string err = PrepareKept(db_, "ROLLBACK", &rollback_); !err.empty()) return err;
    return {};
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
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
    bool created = fd_ >= 0;
    if (!created && errno != EEXIST) return "cannot create the file: " + ErrnoText(errno);
    if (!created) {
      fd_ = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
      // A symlink to a file not made yet: make it where the link points.
      if (fd_ < 0 && errno == ENOENT) {
        fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        created = fd_ >= 0;
      }
      // A read-only file is reported by SQLite's own check, with advice; lock it for reading.
      if (fd_ < 0 && (errno == EACCES || errno == EROFS))
        fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      if (fd_ < 0) return "cannot open the file: " + ErrnoText(errno);
    }
    // The umask may have taken the user's own bits away, or left others': the file is the
    // user's alone. SQLite gives its side files the same permissions.
    if (created && fchmod(fd_, 0600) != 0)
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
    *was_empty = !created && st.st_size == 0;
    return {};
  }

 private:
  int fd_ = -1;
};

SqlitePrefs::SqlitePrefs(std::string path) : path_(std::move(path)) {}
SqlitePrefs::~SqlitePrefs() = default;

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const std::string& path, std::string* error,
                                               const SqlitePrefsOptions& options) {
  std::string reason;
  try {
    std::unique_ptr<SqlitePrefs> prefs(new SqlitePrefs(path));
    prefs->options_ = options;
    reason = prefs->Connect();
    if (reason.empty()) reason = prefs->LoadValues();
    if (reason.empty()) {
      if (error) error->clear();
      return prefs;
    }
  } catch (const std::exception& e) {
    reason = e.what();
  }
  if (error) *error = Where(path) + reason;
  return nullptr;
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
  // A save that meets a file size limit (ulimit -f) must fail and be retried, not kill the game.
  signal(SIGXFSZ, SIG_IGN);
  auto lock = std::make_unique<FileLock>();
  bool was_empty = false;
  if (std::string err = lock->Acquire(path_, &was_empty); !err.empty()) return err;
  if (was_empty) warnings_.push_back(Where(path_) + "the file is empty; starting a new game in it");
  lock_ = std::move(lock);

  // A relative name goes through "./" so that names such as ":memory:" or "file:..." are never
  // taken as SQLite's special names or URIs.
  std::string open_name = path_[0] == '/' ? path_ : "./" + path_;
  auto conn = std::make_unique<Connection>();
  std::vector<std::string> notes;
  if (std::string err = conn->Open(open_name, options_, &notes); !err.empty()) return err;
  for (const std::string& note : notes) warnings_.push_back(Where(path_) + note);
  conn_ = std::move(conn);
  return {};
}

std::string SqlitePrefs::LoadValues() {
  Statement select;
  if (std::string err = select.Prepare(conn_->db(), "SELECT key, value FROM prefs"); !err.empty()) {
    return "the prefs table has an unexpected shape: " + err;
  }
  const std::string where = Where(path_);
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    int key_type = sqlite3_column_type(select.get(), 0);
    int value_type = sqlite3_column_type(select.get(), 1);
    std::string key = ColumnText(select.get(), 0);
    if (key_type != SQLITE_TEXT) {
      warnings_.push_back(where + "skipped a row whose key is " + TypeName(key_type));
      continue;
    }
    if (value_type != SQLITE_INTEGER) {
      warnings_.push_back(where + "key " + Printable(key) + " holds " + TypeName(value_type) +
                          ", not an integer; it reads as missing until written again");
      continue;
    }
    int64_t value = sqlite3_column_int64(select.get(), 1);
    if (value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
      warnings_.push_back(where + "key " + Printable(key) + " holds " + std::to_string(value) +
                          ", outside the 32-bit range; it reads as missing until written again");
      continue;
    }
    values_[key] = static_cast<int32_t>(value);
  }
  if (rc != SQLITE_DONE) return "cannot read the stored values: " + ErrorText(conn_->db());
  return {};
}

bool SqlitePrefs::HasKey(const std::string& key) const {
  return values_.count(key) != 0;
}

int32_t SqlitePrefs::GetInt(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void SqlitePrefs::SetInt(const std::string& key, int32_t value) {
  values_[key] = value;
  pending_[key] = value;
}

bool SqlitePrefs::Commit() {
  if (pending_.empty()) {
    last_error_.clear();
    return true;
  }
  std::string err = conn_->Write(pending_);
  if (!err.empty()) {
    last_error_ = Where(path_) + "could not save " + std::to_string(pending_.size()) +
                  (pending_.size() == 1 ? " value: " : " values: ") + err;
    return false;
  }
  pending_.clear();
  last_error_.clear();
  return true;
}

}  // namespace engine
