// Writing the files the game makes besides its store (the state file, a recording) so that no
// path can turn a write against the player's files: each is made as a new temporary beside the
// target (created exclusively, so a link planted there is never followed) and renamed over it,
// and a target that is the saved progress, a folder or not a regular file is refused.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/fault.h"

namespace frontend {

// The store at `path` and the side files it keeps beside it (its log, its shared memory, its
// journal): none of them may be written by anything else.
std::vector<std::string> StoreFiles(const std::string& path);

// Whether `path` may be replaced: refused when it is one of `protectedFiles` (the same file,
// through any name or link), a folder, or anything but a regular file. A path where nothing is
// yet may be.
engine::Status CheckWriteTarget(const std::string& path,
                                const std::vector<std::string>& protectedFiles);

// Writes `text` to a new temporary beside `path` and renames it over `path`, so a reader sees
// the old file or the new one whole; the temporary is removed when anything fails.
engine::Status WriteFileSafely(const std::string& path, std::string_view text,
                               const std::vector<std::string>& protectedFiles);

// A file written as it goes (a recording, flushed line by line so that it outlives a crash):
// made like WriteFileSafely's temporary and renamed over the target at once, then written
// through its own descriptor, never through the path again.
class SafeOutputFile final : private std::streambuf {
 public:
  // The file at `path`, now empty, or the fault that kept it from being made.
  static engine::Result<std::unique_ptr<SafeOutputFile>> Create(
      const std::string& path, const std::vector<std::string>& protectedFiles);
  ~SafeOutputFile() override;
  SafeOutputFile(const SafeOutputFile&) = delete;
  SafeOutputFile& operator=(const SafeOutputFile&) = delete;

  std::ostream& stream() { return stream_; }
  const std::string& path() const { return path_; }
  // Done while every write reached the file; else the first write that failed.
  const engine::Status& status() const { return status_; }
  // Flushes and closes the file; the status then includes the close.
  const engine::Status& Close();

 private:
  SafeOutputFile(std::string path, int fd);
  int overflow(int c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;
  bool Put(const char* data, std::size_t size);

  std::string path_;
  int fd_;
  std::ostream stream_;
  engine::Status status_;
  std::string pending_;  // written at the next flush
};

}  // namespace frontend
