/*
 * Makes sure a folder exists, giving nothing on success and a reason on failure.
 */
#include "frontends/desktop/data_dir.h"

#include <filesystem>
#include <system_error>

namespace desktop {

namespace fs = std::filesystem;

std::optional<std::string> EnsureFolder(const std::string& dir) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return std::nullopt;
  if (fs::exists(dir, ec)) return "it exists and is not a folder";
  // Sets ec afresh, so errors from the checks above do not count.
  fs::create_directories(dir, ec);
  if (ec) return ec.message();
  return std::nullopt;
}

}  // namespace desktop
