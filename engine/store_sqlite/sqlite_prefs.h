// The durable preferences store: one SQLite file, every value held in memory, Save() commits the
// pending writes in one transaction (WAL journal, synchronous=FULL) so a process killed right
// after Save() returns keeps them. One process at a time has a store file open: it holds a lock
// on the file for as long as the store is open, which the system drops when the process ends,
// however it ends.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs.h"

namespace engine {

struct SqlitePrefsOptions {
  // How long Save() waits for another connection's write lock before it gives up.
  int busy_timeout_ms = 2000;
};

class SqlitePrefs final : public PrefsStore {
 public:
  // Opens the store file at path, creating the file (never its folder) when it is missing, readable
  // and writable by its user only. Returns null on failure and puts a message naming the path into
  // *error. A file that is not this game's store, is damaged, is not a regular file, or is open in
  // another process is left exactly as it was. Opening also makes a file size limit fail a save
  // (kept pending, retried by the next one) instead of ending the process with SIGXFSZ.
  static std::unique_ptr<SqlitePrefs> Open(const std::string& path, std::string* error,
                                           const SqlitePrefsOptions& options = {});

  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  bool HasKey(const std::string& key) const override;
  int32_t GetInt(const std::string& key) const override;
  // Writes go to memory and wait for Save(); dropping the store without Save() loses them.
  void SetInt(const std::string& key, int32_t value) override;
  std::map<std::string, int32_t> All() const override { return values_; }

  // Why the last Save() failed; empty after a successful one.
  const std::string& last_error() const { return last_error_; }
  // Rows the file held that could not be read as 32-bit integers (they read as missing and are
  // replaced by the next write of their key), and other notes from opening; one line each.
  const std::vector<std::string>& warnings() const { return warnings_; }
  // How many keys have been written since the last successful Save().
  size_t pending_count() const { return pending_.size(); }
  const std::string& path() const { return path_; }

 protected:
  // Writes every pending value in one transaction.
  bool Commit() override;

 private:
  class Connection;
  class FileLock;
  explicit SqlitePrefs(std::string path);
  // Each returns an empty string on success, else the reason without the path.
  // Checks the path and opens the connection.
  std::string Connect();
  std::string LoadValues();

  std::string path_;
  SqlitePrefsOptions options_;
  // Declared before the connection so that it is released after the connection closes.
  std::unique_ptr<FileLock> lock_;
  std::unique_ptr<Connection> conn_;
  std::map<std::string, int32_t> values_;
  std::map<std::string, int32_t> pending_;
  std::string last_error_;
  std::vector<std::string> warnings_;
};

}  // namespace engine
