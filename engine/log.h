// The diagnostic log: single lines, sent to every sink (standard error, a file, memory).
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The longest line a sink is given; a longer one is cut with "... (N bytes)" after it.
inline constexpr size_t kMaxLogLineBytes = 2000;

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;
  // Writes one line: line breaks at the end are dropped, those inside become spaces, other
  // control characters '?', and a line over kMaxLogLineBytes is cut.
  void Write(LogLevel level, std::string_view line);
  void Info(std::string_view line) { Write(LogLevel::Info, line); }
  void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  void Error(std::string_view line) { Write(LogLevel::Error, line); }
  // A warning this log has not sent before; a fault found on every read is told once.
  void WarningOnce(std::string_view line);
  // Adds a sink and returns its id.
  int AddSink(Sink sink);
  void RemoveSink(int id);

 private:
  std::map<int, Sink> sinks_;
  std::set<std::string, std::less<>> sent_once_;
  int next_id_ = 1;
};

// "[level] line", as the sinks below write it.
std::string FormatLogLine(LogLevel level, const std::string& line);

// A sink that writes "[level] line" to standard error, for lines at `least` or above.
Log::Sink StderrSink(LogLevel least = LogLevel::Info);

// Keeps every line in memory, for tests.
class MemoryLog {
 public:
  explicit MemoryLog(Log& log);
  ~MemoryLog();
  MemoryLog(const MemoryLog&) = delete;
  MemoryLog& operator=(const MemoryLog&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  // How many lines equal the text exactly.
  int Count(std::string_view line) const;
  void Clear() { lines_.clear(); }

 private:
  Log& log_;
  int id_;
  std::vector<std::string> lines_;
};

}  // namespace engine
