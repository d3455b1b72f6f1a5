/*
 * Finds the folder with the game's data and checks a replacement word folder. BuiltPlaces supplies
 * the configured folders, the caller adds the chosen and program folders, DataDirCandidates puts
 * them in order, and FindDataDir takes the first that passes IsDataDir. File system errors count
 * as "not there" instead of throwing.
 */
#include "frontends/common/data_dir.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/files/bounded_read.h"
#include "game/puzzle/word_list.h"

namespace frontend {

namespace fs = std::filesystem;

DataDirPlaces BuiltPlaces() {
  DataDirPlaces places;
  places.buildBinDir = LEXITRAIL_FRONTEND_BUILD_BIN_DIR;
  places.sourceDir = LEXITRAIL_FRONTEND_SOURCE_DIR;
  places.dataFromBin = LEXITRAIL_FRONTEND_DATA_FROM_BIN;
  places.installDir = LEXITRAIL_FRONTEND_INSTALL_DATA_DIR;
  return places;
}

std::vector<std::string> DataDirCandidates(const DataDirPlaces& places) {
  std::vector<std::string> out;
  // Keeps the first place of a repeated folder, compared as text, so the later sourceDir adds
  // nothing when the build-folder case has already listed it.
  auto add = [&out](const std::string& dir) {
    if (!dir.empty() && std::find(out.begin(), out.end(), dir) == out.end()) out.push_back(dir);
  };
  add(places.chosen);
  if (!places.exeDir.empty()) {
    std::error_code ec;
    // Compares the folders on disk, not their spelling, so a path through a symlink still matches.
    if (!places.buildBinDir.empty() && fs::equivalent(places.exeDir, places.buildBinDir, ec))
      add(places.sourceDir);
    if (!places.dataFromBin.empty())
      add((fs::path(places.exeDir) / places.dataFromBin).lexically_normal().string());
  }
  add(places.installDir);
  add(places.sourceDir);
  return out;
}

bool IsDataDir(const std::string& dir) {
  std::error_code ec;
  return fs::is_regular_file(fs::path(dir) / "assets" / "config.json", ec) &&
         fs::is_regular_file(fs::path(dir) / "scenes" / "TitleScene.json", ec);
}

std::optional<std::string> FindDataDir(const std::vector<std::string>& candidates) {
  for (const auto& dir : candidates)
    if (IsDataDir(dir)) return dir;
  return std::nullopt;
}

engine::Status CheckWordsDir(const std::string& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return engine::Fault{dir, 0, 0, "is not a folder"};
  for (const std::string& resource : game::kWordListResources) {
    // Only the file name counts: the lists must lie directly in dir, not in the resource's
    // subfolders.
    const std::string name = fs::path(resource).filename().string();
    // Read as the game reads them, so both programs refuse the same files with the same words.
    const engine::Result<std::string> text =
        engine::ReadBoundedFile((fs::path(dir) / name).string(), game::kMaxWordListBytes);
    if (!text) return text.fault();
  }
  return {};
}

std::string ExecutableDir(const char* argv0) {
  std::error_code ec;
  // Where the link cannot be read, argv0 is made absolute against the current folder instead.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) {
    if (argv0 == nullptr || *argv0 == '\0') return {};
    exe = fs::absolute(argv0, ec);
    if (ec) return {};
  }
  return exe.parent_path().string();
}

}  // namespace frontend
