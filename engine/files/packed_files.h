// Files the program is handed in memory instead of finding them on disk: the web page fetches
// the game's data (scenes, configuration, word lists) as one package and hands each file over
// before the game starts. Once any file is handed over, ReadBoundedFile reads from these alone,
// so a path that is not among them is a missing file (OpenBoundedFile, which gives a descriptor,
// always opens the disk).
#pragma once

#include <string>

namespace engine {

// Keeps `bytes` as the file at `path` ("/data/assets/config.json"), in place of one kept before.
void AddPackedFile(const std::string& path, std::string bytes);
// Forgets every packed file: reads go to the disk again.
void ClearPackedFiles();
// Whether any file is packed.
bool HasPackedFiles();
// The packed file at `path` ("a//b" and "a/./b" name "a/b"), or nullptr.
const std::string* PackedFile(const std::string& path);
// Whether some packed file lies below `path`, which is then a folder.
bool IsPackedFolder(const std::string& path);

}  // namespace engine
