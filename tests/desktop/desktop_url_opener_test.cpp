// Opening the store page: xdg-open's answer is awaited off the main thread and handed back by
// Deliver(), and the opener going away never waits for an xdg-open still running. A fake
// xdg-open, first on PATH, stands in for the real one.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "frontends/desktop/sdl_services.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

// The child's exit is an outside event, not game time: these waits poll for it, with a deadline
// only so that a fault fails the test instead of hanging it.
constexpr auto kDeadline = std::chrono::seconds(30);

class DesktopUrlOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("lexitrail-url-opener-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const char* path = getenv("PATH");
    old_path_ = path != nullptr ? path : "/usr/bin:/bin";
    setenv("PATH", (dir_.string() + ":" + old_path_).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", old_path_.c_str(), 1);
    fs::remove_all(dir_);
  }
  // Writes the fake xdg-open: a shell script with this body.
  void FakeXdgOpen(const std::string& body) {
    const fs::path script = dir_ / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(script, fs::perms::owner_all);
  }
  // Delivers until `count` failures came in (or the deadline passed).
  static std::vector<std::string> FailuresOf(SdlUrlOpener& opener, std::vector<std::string>& got,
                                             size_t count) {
    const auto until = std::chrono::steady_clock::now() + kDeadline;
    while (got.size() < count && std::chrono::steady_clock::now() < until) {
      opener.Deliver();
      std::this_thread::yield();
    }
    return got;
  }

  fs::path dir_;
  std::string old_path_;
};

struct ExitCase {
  const char* name;
  const char* body;  // of the fake xdg-open
  const char* why;   // what the game is told
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class DesktopUrlOpenerExit : public DesktopUrlOpener,
                             public ::testing::WithParamInterface<ExitCase> {};

TEST_P(DesktopUrlOpenerExit, AFailedOpenIsHandedBackOnDeliver) {
  FakeXdgOpen(GetParam().body);
  SdlUrlOpener opener;
  std::vector<std::string> got;
  opener.Open("https://example.org/game", [&](const std::string& why) { got.push_back(why); });
  EXPECT_EQ(FailuresOf(opener, got, 1), std::vector<std::string>{GetParam().why});
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, DesktopUrlOpenerExit,
    ::testing::Values(
        ExitCase{"NoBrowser", "exit 3", "no web browser is set up (xdg-open found none)"},
        ExitCase{"OtherFailure", "exit 4", "xdg-open could not open it (exit status 4)"},
        ExitCase{"Killed", "kill -KILL $$", "xdg-open could not open it (exit status -1)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopUrlOpener, GoingAwayDoesNotWaitForAnXdgOpenStillRunning) {
  // Like an xdg-open that waits for the browser it started: it runs until it is killed.
  const fs::path pid_file = dir_ / "pid";
  FakeXdgOpen("echo $$ > '" + pid_file.string() + ".new' && mv '" + pid_file.string() + ".new' '" +
              pid_file.string() + "' && exec sleep 600");
  auto opener = std::make_unique<SdlUrlOpener>();
  bool told = false;
  opener->Open("https://example.org/game", [&](const std::string&) { told = true; });
  const auto until = std::chrono::steady_clock::now() + kDeadline;
  while (!fs::exists(pid_file) && std::chrono::steady_clock::now() < until)
    std::this_thread::yield();
  ASSERT_TRUE(fs::exists(pid_file)) << "the fake xdg-open did not start";
  pid_t child = 0;
  std::ifstream(pid_file) >> child;
  ASSERT_GT(child, 0);

  auto gone = std::async(std::launch::async, [&] { opener.reset(); });
  const bool returned = gone.wait_for(kDeadline) == std::future_status::ready;
  kill(child, SIGKILL);  // lets a waiting opener end either way
  gone.wait();
  EXPECT_TRUE(returned) << "the opener waited for xdg-open to end";
  EXPECT_FALSE(told);
}

}  // namespace
}  // namespace desktop
