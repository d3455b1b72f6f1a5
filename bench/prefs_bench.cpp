// Cost of the durable preferences store: one progress save (SetInt + Save, a full sync per
// save), a read, opening a store at start-up, and the file check opening runs. The file lives under
// TMPDIR, so point TMPDIR at the file system the figures should describe.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/store_sqlite/sqlite_prefs.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for one benchmark run, removed afterwards.
class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (fs::temp_directory_path() / "prefs_bench_XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  bool ok() const { return !dir_.empty(); }
  std::string file() const { return (dir_ / "prefs.db").string(); }

 private:
  fs::path dir_;
};

std::vector<std::string> KeyNames(int64_t count) {
  std::vector<std::string> keys;
  for (int64_t i = 0; i < count; ++i) keys.push_back("CURRENT_LEVEL_" + std::to_string(i));
  return keys;
}

// Opens a store holding count keys already saved; reports the error to the state on failure.
std::unique_ptr<engine::SqlitePrefs> OpenFilled(benchmark::State& state, const BenchDir& dir,
                                                int64_t count) {
  std::string error;
  auto prefs = engine::SqlitePrefs::Open(dir.file(), &error);
  if (!prefs) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  int32_t n = 0;
  for (const std::string& key : KeyNames(count)) prefs->SetInt(key, n++);
  if (!prefs->Save()) {
    state.SkipWithError(prefs->last_error().c_str());
    return nullptr;
  }
  return prefs;
}

void BM_SetIntAndSave(benchmark::State& state) {
  BenchDir dir;
  if (!dir.ok()) return state.SkipWithError("cannot make a temporary folder");
  auto prefs = OpenFilled(state, dir, 8);
  if (!prefs) return;
  int32_t coins = 0;
  for (auto _ : state) {
    prefs->SetInt("TOTAL_COIN", ++coins);
    if (!prefs->Save()) return state.SkipWithError(prefs->last_error().c_str());
  }
}
BENCHMARK(BM_SetIntAndSave)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
  BenchDir dir;
  if (!dir.ok()) return state.SkipWithError("cannot make a temporary folder");
  auto prefs = OpenFilled(state, dir, state.range(0));
  if (!prefs) return;
  std::vector<std::string> keys = KeyNames(state.range(0));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(prefs->GetInt(keys[i]));
    if (++i == keys.size()) i = 0;
  }
}
BENCHMARK(BM_GetInt)->Arg(8)->Arg(1024);

void BM_Open(benchmark::State& state) {
  BenchDir dir;
  if (!dir.ok()) return state.SkipWithError("cannot make a temporary folder");
  if (!OpenFilled(state, dir, state.range(0))) return;
  for (auto _ : state) {
    std::string error;
    auto prefs = engine::SqlitePrefs::Open(dir.file(), &error);
    if (!prefs) return state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(prefs.get());
  }
}
BENCHMARK(BM_Open)->Arg(8)->Arg(1024)->Unit(benchmark::kMicrosecond);

// The check of the whole file that every open runs (integrity_check: every page, and each index
// against its table), against SQLite's quicker one (quick_check) that misses a key stored twice.
void BM_FileCheck(benchmark::State& state) {
  BenchDir dir;
  if (!dir.ok()) return state.SkipWithError("cannot make a temporary folder");
  if (!OpenFilled(state, dir, state.range(1))) return;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(dir.file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return state.SkipWithError("cannot open the store file");
  }
  const char* sql = state.range(0) ? "PRAGMA integrity_check" : "PRAGMA quick_check";
  for (auto _ : state) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
}
BENCHMARK(BM_FileCheck)
    ->ArgsProduct({{0, 1}, {8, 1024}})
    ->ArgNames({"integrity", "keys"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
