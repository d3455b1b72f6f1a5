// What another connection reads from a SQLite store file: only what has been committed.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace testing_support {

inline std::map<std::string, int32_t> CommittedRows(const std::filesystem::path& file) {
  std::map<std::string, int32_t> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr) == SQLITE_OK)
      while (sqlite3_step(select) == SQLITE_ROW)
        rows[reinterpret_cast<const char*>(sqlite3_column_text(select, 0))] =
            sqlite3_column_int(select, 1);
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return rows;
}

}  // namespace testing_support
