#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "base/background_task.h"

namespace {

template <typename Task>
void ExpectFinishRunsTheWorkOnce() {
  int runs = 0;
  Task task([&] { ++runs; });
  EXPECT_TRUE(task.pending());
  task.Finish();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(task.pending());
  task.Finish();
  EXPECT_EQ(runs, 1);
}

TEST(BackgroundTask, FinishWaitsForTheWorkOnceInEitherKind) {
  ExpectFinishRunsTheWorkOnce<base::BasicBackgroundTask<true>>();
  ExpectFinishRunsTheWorkOnce<base::BasicBackgroundTask<false>>();
}

TEST(BackgroundTask, WithoutThreadsTheWorkWaitsForFinishAndRunsOnTheCallersThread) {
  std::thread::id ran_on;
  bool ran = false;
  base::BasicBackgroundTask<false> task([&] {
    ran = true;
    ran_on = std::this_thread::get_id();
  });
  EXPECT_FALSE(ran);  // nothing runs behind the main thread's back
  task.Finish();
  EXPECT_TRUE(ran);
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST(BackgroundTask, WithThreadsTheWorkRunsBesideTheCaller) {
  std::atomic<bool> release{false};
  std::thread::id ran_on;
  base::BasicBackgroundTask<true> task([&] {
    while (!release.load()) std::this_thread::yield();
    ran_on = std::this_thread::get_id();
  });
  release = true;  // the caller goes on while the work waits
  task.Finish();
  EXPECT_NE(ran_on, std::this_thread::get_id());
}

// What the work throws comes out of the first Finish(), in the threaded and the unthreaded kind
// alike, also after the task moved; the task is done afterwards.
template <typename Task>
void ExpectTheWorksExceptionFromFinishOnce() {
  int runs = 0;
  Task first([&] {
    ++runs;
    throw std::runtime_error("the work failed");
  });
  Task task = std::move(first);
  EXPECT_FALSE(first.pending());
  EXPECT_NO_THROW(first.Finish());
  try {
    task.Finish();
    ADD_FAILURE() << "Finish() did not rethrow the work's exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "the work failed");
  }
  EXPECT_FALSE(task.pending());
  EXPECT_NO_THROW(task.Finish());
  EXPECT_EQ(runs, 1);
}

TEST(BackgroundTask, AnExceptionOfTheWorkComesOutOfFinishInEitherKind) {
  ExpectTheWorksExceptionFromFinishOnce<base::BasicBackgroundTask<true>>();
  ExpectTheWorksExceptionFromFinishOnce<base::BasicBackgroundTask<false>>();
}

TEST(BackgroundTask, MovingAThreadedTaskLeavesItsWorkRunning) {
  std::atomic<bool> release{false};
  std::atomic<int> runs{0};
  base::BasicBackgroundTask<true> task;
  task = base::BasicBackgroundTask<true>([&] {
    while (!release.load()) std::this_thread::yield();
    ++runs;
  });
  base::BasicBackgroundTask<true> moved = std::move(task);  // must not wait for the work
  EXPECT_TRUE(moved.pending());
  release = true;
  moved.Finish();
  EXPECT_EQ(runs.load(), 1);
}

TEST(BackgroundTask, MovingOrDroppingATaskFinishesWhatItHeld) {
  int runs = 0;
  {
    base::BasicBackgroundTask<false> a([&] { ++runs; });
    base::BasicBackgroundTask<false> b = std::move(a);
    EXPECT_FALSE(a.pending());
    EXPECT_TRUE(b.pending());
    b = base::BasicBackgroundTask<false>([&] { runs += 10; });  // the first work runs here
    EXPECT_EQ(runs, 1);
  }
  EXPECT_EQ(runs, 11);  // and the second when the task goes
}

}  // namespace
