// Text resources, found by name under the asset folder or given in memory.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/files/fault.h"

namespace engine {

// The largest text resource read from a file: far above any word list or configuration.
inline constexpr std::uintmax_t kMaxTextResourceBytes = 1024 * 1024;

class Resources {
 public:
  // The folder that names are relative to.
  void SetRoot(std::string root) { root_ = std::move(root); }
  const std::string& root() const { return root_; }
  // Names that start with `prefix` are read from `folder` instead (e.g. "words/" -> a folder).
  void Mount(std::string prefix, std::string folder);
  // A text given in memory, which wins over any file.
  void SetText(const std::string& name, std::string text) {
    awaited_.erase(name);
    texts_[name] = std::move(text);
  }
  // A text the frontend brings later (the web page fetches the meanings after the title): until
  // SetText gives it, Text() says it is on its way instead of reading a file.
  void Await(const std::string& name) { awaited_.insert(name); }
  bool Awaited(const std::string& name) const { return awaited_.count(name) > 0; }
  // The awaited text will not come (its download failed): its file is read as any other.
  void StopAwaiting(const std::string& name) { awaited_.erase(name); }
  // The whole text of a resource, or the fault naming the file that kept it from being read
  // ("assets/words/antonyms.txt: is not a regular file (a pipe)"). Only regular files of at
  // most `maxBytes` are read.
  Result<std::string> Text(const std::string& name,
                           std::uintmax_t maxBytes = kMaxTextResourceBytes) const;
  // The file a name maps to (for frontends that load sprites and sounds).
  std::string PathOf(const std::string& name) const;

 private:
  std::string root_ = "assets";
  std::map<std::string, std::string> mounts_;
  std::map<std::string, std::string> texts_;
  std::set<std::string> awaited_;
};

}  // namespace engine
