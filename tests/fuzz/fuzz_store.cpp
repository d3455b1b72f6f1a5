// A store file made of fuzzed bytes, opened as the game opens it and then played on for a short
// game: a level solved, a hint asked for, a video watched.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string_view>

#include "engine/store_sqlite/sqlite_prefs.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = fuzz::Scratch() / "progress.db";
  for (const char* side : {"", "-wal", "-shm", "-journal"})
    std::filesystem::remove(file.string() + side);
  fuzz::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
  std::string error;
  std::unique_ptr<engine::SqlitePrefs> store = engine::SqlitePrefs::Open(file.string(), &error);
  if (!store) return 0;
  cli::SessionOptions options = fuzz::GameOptions(7);
  options.store = std::move(store);
  std::ostringstream out;
  cli::Session session(std::move(options), out);
  fuzz::RunScript(session,
                  "tap btnPlay\nwait 1\ntap btnAnto\nwait 0.2\ntap btnOK\nsolve\nwait 2.7\n"
                  "tap btnNext\nwait 0.5\nad close\nwait 0.5\ntap btnHint\ntap btnOK\nwait 1\n"
                  "dump\n");
  return 0;
}
