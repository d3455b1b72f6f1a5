/*
 * Keeps files in memory in one sorted map from path to bytes and answers lookups by file or by
 * folder. Paths are normalised the same way when stored and when looked up, so different spellings
 * of a path meet at one key.
 */
#include "engine/files/packed_files.h"

#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace {

std::map<std::string, std::string>& Files() {
  static std::map<std::string, std::string> files;
  return files;
}

// The path with its empty and "." steps left out and each ".." taking the step before it
// away, as the disk would resolve it: "/a//b/./c/../d/" is "/a/b/d".
std::string Normal(const std::string& path) {
  std::vector<std::string_view> steps;
  const std::string_view all(path);
  for (size_t at = 0; at <= all.size();) {
    size_t end = all.find('/', at);
    if (end == std::string_view::npos) end = all.size();
    const std::string_view step = all.substr(at, end - at);
    if (step == "..") {
      // A ".." with no step before it is dropped: "/../a" becomes "/a".
      if (!steps.empty()) steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    at = end + 1;
  }
  std::string normal = !path.empty() && path.front() == '/' ? "/" : "";
  for (size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) normal += '/';
    normal += steps[i];
  }
  return normal;
}

}  // namespace

void AddPackedFile(const std::string& path, std::string bytes) {
  Files()[Normal(path)] = std::move(bytes);
}

void ClearPackedFiles() {
  Files().clear();
}

bool HasPackedFiles() {
  return !Files().empty();
}

// The pointer leads into the map itself: it must not be used after ClearPackedFiles, and adding
// the same path again changes the bytes it shows.
const std::string* PackedFile(const std::string& path) {
  const auto it = Files().find(Normal(path));
  return it != Files().end() ? &it->second : nullptr;
}

bool IsPackedFolder(const std::string& path) {
  std::string folder = Normal(path);
  // The closing slash keeps "/a/bc" from counting as a file below "/a/b".
  if (folder != "/") folder += '/';
  // Keys with a common prefix stand together, so the first key not less than the prefix settles
  // the question.
  const auto it = Files().lower_bound(folder);
  return it != Files().end() && it->first.compare(0, folder.size(), folder) == 0;
}

}  // namespace engine
