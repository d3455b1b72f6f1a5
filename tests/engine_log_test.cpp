// The diagnostic log: one line per message whatever the text holds, every sink gets it, and a
// memory sink captures lines until it goes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::MemoryLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(EngineLog, EveryMessageBecomesExactlyOneLine) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c :
       {Case{"Done.", "Done."}, Case{"a\nb", "a b"}, Case{"a\r\nb", "a b"}, Case{"a\rb", "a b"},
        Case{"Done.\n", "Done."}, Case{"Done.\r\n", "Done."}, Case{"x\n\ny", "x  y"}, Case{"", ""},
        // A terminal's escape or a tab in a name cannot reach the terminal.
        Case{"key \x1b[2J\tgone", "key ?[2J?gone"}}) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.in)));
    Log log;
    MemoryLog memory(log);
    log.Info(c.in);
    ASSERT_EQ(memory.lines().size(), 1u);
    EXPECT_EQ(memory.lines()[0], c.out);
  }
}

// A huge name in a message (a 100 MB key from a hand-edited store) is not logged whole.
TEST(EngineLog, AHugeLineIsCutWithItsSizeSaid) {
  Log log;
  MemoryLog memory(log);
  log.Warning("key \"" + std::string(100'000'000, 'k') + "\" holds text");
  ASSERT_EQ(memory.lines().size(), 1u);
  const std::string& line = memory.lines()[0];
  EXPECT_EQ(line,
            "key \"" + std::string(engine::kMaxLogLineBytes - 5, 'k') + "... (100000017 bytes)");
}

TEST(EngineLog, MemoryLogCapturesCountsAndDetaches) {
  Log log;
  MemoryLog kept(log);
  {
    MemoryLog brief(log);
    log.Info("Re-Random.");
    log.Warning("Re-Random.");
    log.Error("Banner ok.");
    EXPECT_THAT(brief.lines(), ElementsAre("Re-Random.", "Re-Random.", "Banner ok."));
    EXPECT_EQ(brief.Count("Re-Random."), 2);
    EXPECT_EQ(brief.Count("Re-Random"), 0) << "counts whole lines only";
    brief.Clear();
    EXPECT_THAT(brief.lines(), IsEmpty());
  }
  log.Info("Done.");  // the gone sink must not be called
  EXPECT_THAT(kept.lines(), ElementsAre("Re-Random.", "Re-Random.", "Banner ok.", "Done."));
}

TEST(EngineLog, SinkMayRemoveItselfOrDestroyALaterMemoryLog) {
  Log log;
  std::vector<LogLevel> levels;
  std::unique_ptr<MemoryLog> later;
  int self = 0;
  self = log.AddSink([&](LogLevel level, const std::string&) {
    levels.push_back(level);
    if (level == LogLevel::Error) {
      later.reset();  // its sink comes after this one in the same write
      log.RemoveSink(self);
    }
  });
  later = std::make_unique<MemoryLog>(log);
  log.Warning("w");
  log.Error("e");
  log.Info("i");
  EXPECT_THAT(levels, ElementsAre(LogLevel::Warning, LogLevel::Error));
}

TEST(EngineLog, RemovedSinkIsSkippedEvenInTheWriteThatRemovesIt) {
  Log log;
  std::vector<std::string> seen;
  int second = 0;
  log.AddSink([&](LogLevel, const std::string&) { log.RemoveSink(second); });
  second = log.AddSink([&](LogLevel, const std::string& line) { seen.push_back(line); });
  log.Info("one");
  EXPECT_THAT(seen, IsEmpty());
}

TEST(EngineLog, StderrSinkWritesTheLevelThenTheLine) {
  Log log;
  log.AddSink(engine::StderrSink());
  testing::internal::CaptureStderr();
  log.Info("Done.");
  log.Warning("two\nlines");
  log.Error("Reward Failed");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[info] Done.\n[warning] two lines\n[error] Reward Failed\n");
}

}  // namespace
