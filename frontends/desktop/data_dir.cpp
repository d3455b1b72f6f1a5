#include "frontends/desktop/data_dir.h"

#include <filesystem>
#include <system_error>

namespace desktop {

namespace fs = std::filesystem;

std::vector<std::string> DataDirCandidates(const std::string& envDir, const std::string& exeDir,
                                           const std::string& sourceDir,
                                           const std::string& installDir) {
  std::vector<std::string> out;
  if (!envDir.empty()) out.push_back(envDir);
  if (!exeDir.empty())
    out.push_back((fs::path(exeDir) / ".." / "share" / "lexitrail").lexically_normal().string());
  if (!sourceDir.empty()) out.push_back(sourceDir);
  if (!installDir.empty()) out.push_back(installDir);
  return out;
}

std::optional<std::string> FindDataDir(const std::vector<std::string>& candidates) {
  for (const auto& dir : candidates) {
    std::error_code ec;
    if (fs::is_regular_file(fs::path(dir) / "assets" / "config.json", ec) &&
        fs::is_regular_file(fs::path(dir) / "scenes" / "TitleScene.json", ec))
      return dir;
  }
  return std::nullopt;
}

std::optional<std::string> EnsureFolder(const std::string& dir) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return std::nullopt;
  if (fs::exists(dir, ec)) return "it exists and is not a folder";
  fs::create_directories(dir, ec);
  if (ec) return ec.message();
  return std::nullopt;
}

}  // namespace desktop
