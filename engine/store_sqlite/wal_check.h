// Reading the store's write-ahead log before SQLite does. SQLite replays the log's frames up to
// the first one whose checksum or salt is wrong and drops everything after it without a word; a
// log beside an empty store it deletes. Saves that are dropped that way are found here, so that
// the log can be said to be damaged and kept aside before SQLite overwrites or deletes it.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct WalFindings {
  // Saves (commit frames) SQLite replays when it opens the store.
  int replayed_saves = 0;
  // Saves the log holds intact that SQLite will not replay: after a damaged frame, after a
  // damaged log header, or beside an empty store.
  int dropped_saves = 0;
  // Where the first part SQLite rejects begins, in bytes from the start of the log; -1 when the
  // log has no such part.
  int64_t damage_offset = -1;
  // What is wrong, in words ("frame 3 does not match its checksum"); empty when nothing is.
  std::string damage;
};

// Reads the log at wal_path. store_page_size is the page size in the store's header, used to walk
// the frames when the log's own header is damaged: 0 when the store is empty (SQLite then deletes
// the log unread), negative when the store's header does not say. A missing log finds nothing.
// Returns false (with *error) only when the log exists but cannot be read.
bool ReadWal(const std::string& wal_path, int store_page_size, WalFindings* findings,
             std::string* error);

// Copies the log to "<wal_path>.damaged" (or ".damaged.2" and so on: an earlier copy is never
// overwritten), readable by its user only and synced. Returns the copy's path, or an empty string
// with *error.
std::string KeepWalAside(const std::string& wal_path, std::string* error);

}  // namespace engine
