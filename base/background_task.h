// Work that may run beside the main thread. Where the build has threads it starts on a thread
// of its own at once; where it has none (the browser build: threads there need cross-origin
// isolation, which a plain static host cannot give) it waits and runs on the main thread when
// Finish() is called. Either way Finish() returns only once the work has ended, so the code
// around a task is the same in every build.
#pragma once

#include <functional>
#include <thread>
#include <utility>

#ifndef LEXITRAIL_THREADS
#define LEXITRAIL_THREADS 1
#endif

namespace base {

// True when background work really runs beside the main thread in this build.
inline constexpr bool kHasThreads = LEXITRAIL_THREADS != 0;

// One piece of background work; `Threaded` picks the kind (the build's kind is BackgroundTask).
template <bool Threaded>
class BasicBackgroundTask {
 public:
  BasicBackgroundTask() = default;
  explicit BasicBackgroundTask(std::function<void()> work) {
    if constexpr (Threaded)
      thread_ = std::thread(std::move(work));
    else
      work_ = std::move(work);
  }
  ~BasicBackgroundTask() { Finish(); }
  BasicBackgroundTask(BasicBackgroundTask&& other) noexcept { *this = std::move(other); }
  BasicBackgroundTask& operator=(BasicBackgroundTask&& other) noexcept {
    if (this != &other) {
      Finish();
      thread_ = std::move(other.thread_);
      work_ = std::exchange(other.work_, nullptr);
    }
    return *this;
  }
  BasicBackgroundTask(const BasicBackgroundTask&) = delete;
  BasicBackgroundTask& operator=(const BasicBackgroundTask&) = delete;

  // Waits for the work to end; without threads, runs it here and now. Later calls do nothing.
  void Finish() {
    if (thread_.joinable()) thread_.join();
    if (work_) std::exchange(work_, nullptr)();
  }
  // True while the work has been given and Finish() has not returned.
  bool pending() const { return thread_.joinable() || static_cast<bool>(work_); }

 private:
  std::thread thread_;
  std::function<void()> work_;
};

using BackgroundTask = BasicBackgroundTask<kHasThreads>;

}  // namespace base
