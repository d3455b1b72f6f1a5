/*
 * Finds the text for a name: one held in memory comes first, a name still awaited gives a fault,
 * and otherwise the file from PathOf() is read up to the size limit.
 */
#include "engine/resources.h"

#include "engine/files/bounded_read.h"

namespace engine {

void Resources::Mount(std::string prefix, std::string folder) {
  mounts_[std::move(prefix)] = std::move(folder);
}

std::string Resources::PathOf(const std::string& name) const {
  // The longest matching prefix wins.
  const std::pair<const std::string, std::string>* best = nullptr;
  for (const auto& mount : mounts_)
    if (name.compare(0, mount.first.size(), mount.first) == 0 &&
        (best == nullptr || mount.first.size() > best->first.size()))
      best = &mount;
  // The folder takes the place of the prefix: with "words/" mounted on "data", "words/a.txt"
  // becomes "data/a.txt".
  if (best != nullptr) return best->second + "/" + name.substr(best->first.size());
  return root_ + "/" + name;
}

Result<std::string> Resources::Text(const std::string& name, std::uintmax_t maxBytes) const {
  if (auto it = texts_.find(name); it != texts_.end()) return it->second;
  if (Awaited(name)) return Fault{name, 0, 0, "is still on its way"};
  const std::string path = PathOf(name);
  Result<std::string> text = ReadBoundedFile(path, maxBytes);
  if (!text) return text.fault();
  return std::move(*text);
}

}  // namespace engine
