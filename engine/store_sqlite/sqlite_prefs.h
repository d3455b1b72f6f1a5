// The durable preferences store: one SQLite file, read into the store's values when it opens.
// Save() commits the writes since the last save in one transaction (WAL journal,
// synchronous=FULL), so a process killed right after Save() returns keeps them. One process at a
// time has a store file open: it holds a lock on the file for as long as the store is open,
// which the system drops when the process ends, however it ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/background_task.h"
#include "engine/prefs.h"

namespace engine {

struct SqlitePrefsOptions {
  // How long Save() waits for another connection's write lock before it gives up.
  int busy_timeout_ms = 2000;
  // The values are read before Open() returns, and the file's last step (its journal set and, for
  // a new file, its tables created: the syncs to disk) runs on a thread of its own, which
  // FinishOpening() waits for. For a program that wants to show something before that step.
  bool prepare_in_background = false;
};

class SqlitePrefs final : public PrefsStore {
 public:
  // Opens the store file at path, creating the file (never its folder) when it is missing, readable
  // and writable by its user only. Returns null on failure and puts a message naming the path into
  // *error; nothing is created then. A file that is not this game's store (its whole layout is
  // checked: the table, its columns and key, and nothing else in the file), is damaged (a full
  // integrity check, and the saved values against their checksum), is not a regular file, or is
  // open in another process is left exactly as it was: nothing is written to a file before it has
  // passed every check. A save meeting a file size limit fails (kept pending, retried by the next
  // one) only when the program ignores SIGXFSZ, as the game's programs do in main().
  static std::unique_ptr<SqlitePrefs> Open(const std::string& path, std::string* error,
                                           const SqlitePrefsOptions& options = {});

  ~SqlitePrefs() override;
  // Waits for the file's last step when it runs in the background (prepare_in_background), and
  // returns what Open() would have refused the file for, naming the path; empty when it is
  // ready. On a refusal the store saves nothing, and what opening created is removed. Saving
  // waits for it too; otherwise the same answer every call.
  std::string FinishOpening();
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  // Why the last Save() failed; empty after a successful one.
  const std::string& last_error() const { return last_error_; }
  std::string SaveError() const override { return last_error_; }
  // (With prepare_in_background, the notes of the last step come with FinishOpening().)
  // Rows the file held that could not be read as they stand (they read as missing, or as the
  // nearest 32-bit value, until their key is written again), a damaged write-ahead log and the
  // copy kept of it, and other notes from opening; one line each.
  const std::vector<std::string>& warnings() const { return warnings_; }
  const std::string& path() const { return path_; }

 protected:
  // Writes every value changed since the last save, with the checksum of all of them, in one
  // transaction.
  bool Commit() override;

 private:
  class Connection;
  class FileLock;
  explicit SqlitePrefs(std::string path);
  // Each returns an empty string on success, else the reason without the path.
  // Checks the path, takes the lock, reads the write-ahead log and opens and checks the file.
  std::string Connect();
  std::string LoadValues();
  // Keeps a copy of a write-ahead log that holds saves SQLite would drop.
  std::string KeepDroppedSaves();
  // After a failed open: removes what opening created (the file, its side files).
  void RemoveCreated();
  // Sets the journal and creates the tables (see Connection::PrepareFile); empty or the reason.
  std::string Prepare(std::vector<std::string>* notes);

  std::string path_;
  SqlitePrefsOptions options_;
  // Which of the file's side files ("-wal", "-shm", "-journal") were there before opening.
  std::vector<std::string> side_files_before_;
  // Saves in the write-ahead log that SQLite will not replay, and why (see wal_check.h).
  int dropped_saves_ = 0;
  std::string wal_damage_;
  // The log lies beside an empty file, which SQLite deletes it for.
  bool orphan_log_ = false;
  // Declared before the connection so that it is released after the connection closes.
  std::unique_ptr<FileLock> lock_;
  std::unique_ptr<Connection> conn_;
  std::string last_error_;
  std::vector<std::string> warnings_;
  // The file's last step, its notes and its refusal; the connection is the task's alone until
  // FinishOpening() has collected it. Declared last, so that it ends before the connection.
  std::vector<std::string> prepare_notes_;
  std::string prepare_failure_;
  base::BackgroundTask preparing_;
};

}  // namespace engine
