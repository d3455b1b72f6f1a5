#include "engine/log.h"

#include <algorithm>
#include <cstdio>

#include "engine/files/fault.h"

namespace engine {

void Log::Write(LogLevel level, std::string_view line) {
  // Breaks at the end just end the line; each one inside (\n, \r or \r\n) becomes a space.
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  std::string one_line;
  one_line.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\r' && i + 1 < line.size() && line[i + 1] == '\n') continue;
    one_line += line[i] == '\n' || line[i] == '\r' ? ' ' : line[i];
  }
  // Control characters shown as '?', so a name in the line cannot forge a terminal's output; and
  // a line past the bound (a huge key or path in it) cut, with its full size said.
  one_line = ShownName(one_line, kMaxLogLineBytes);
  // Copy: a sink may remove itself while it runs. One removed by an earlier sink is skipped,
  // since whatever it writes to may be gone (a MemoryLog destroyed by that sink).
  auto sinks = sinks_;
  for (const auto& [id, sink] : sinks)
    if (sinks_.count(id) != 0) sink(level, one_line);
}

void Log::WarningOnce(std::string_view line) {
  if (sent_once_.count(line) != 0) return;
  sent_once_.emplace(line);
  Warning(line);
}

int Log::AddSink(Sink sink) {
  int id = next_id_++;
  sinks_[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) {
  sinks_.erase(id);
}

std::string FormatLogLine(LogLevel level, const std::string& line) {
  const char* tag = level == LogLevel::Error     ? "[error] "
                    : level == LogLevel::Warning ? "[warning] "
                                                 : "[info] ";
  return tag + line;
}

Log::Sink StderrSink(LogLevel least) {
  return [least](LogLevel level, const std::string& line) {
    if (level < least) return;
    std::fprintf(stderr, "%s\n", FormatLogLine(level, line).c_str());
  };
}

MemoryLog::MemoryLog(Log& log)
    : log_(log),
      id_(log.AddSink([this](LogLevel, const std::string& line) { lines_.push_back(line); })) {}

MemoryLog::~MemoryLog() {
  log_.RemoveSink(id_);
}

int MemoryLog::Count(std::string_view line) const {
  return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace engine
