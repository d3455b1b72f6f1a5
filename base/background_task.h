// Work that may run beside the main thread. Where the build has threads it starts on a thread
// of its own at once; where it has none (the browser build: threads there need cross-origin
// isolation, which a plain static host cannot give) it waits and runs on the main thread when
// Finish() is called. Either way Finish() returns only once the work has ended, and an exception
// the work throws comes out of Finish() (the first call), so the code around a task is the same
// in every build. A task dropped with its exception uncollected ends the program, as a throw from
// any destructor does.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

// The build says whether it has threads (lexitrail_base in CMakeLists.txt); a file compiled
// without the setting would see another layout of the same class than the rest of the program.
#if !defined(LEXITRAIL_THREADS)
#error "LEXITRAIL_THREADS is not set: link the target with lexitrail_base (CMakeLists.txt)"
#elif LEXITRAIL_THREADS != 0 && LEXITRAIL_THREADS != 1
#error "LEXITRAIL_THREADS must be 0 or 1"
#endif

namespace base {

// True when background work really runs beside the main thread in this build.
inline constexpr bool kHasThreads = LEXITRAIL_THREADS != 0;

// One piece of background work; `Threaded` picks the kind (the build's kind is BackgroundTask).
template <bool Threaded>
class BasicBackgroundTask {
 public:
  BasicBackgroundTask() = default;
  explicit BasicBackgroundTask(std::function<void()> work)
      : failure_(std::make_unique<std::exception_ptr>()) {
    if constexpr (Threaded)
      thread_ = std::thread([work = std::move(work), failure = failure_.get()] { Run(work, *failure); });
    else
      work_ = std::move(work);
  }
  ~BasicBackgroundTask() { Finish(); }
  // Moving hands over the work (a thread keeps running) and what it may throw.
  BasicBackgroundTask(BasicBackgroundTask&& other) noexcept { *this = std::move(other); }
  BasicBackgroundTask& operator=(BasicBackgroundTask&& other) noexcept {
    if (this != &other) {
      Finish();
      thread_ = std::move(other.thread_);
      work_ = std::exchange(other.work_, nullptr);
      failure_ = std::move(other.failure_);
    }
    return *this;
  }
  BasicBackgroundTask(const BasicBackgroundTask&) = delete;
  BasicBackgroundTask& operator=(const BasicBackgroundTask&) = delete;

  // Waits for the work to end; without threads, runs it here and now. Rethrows what the work
  // threw, once. Later calls do nothing.
  void Finish() {
    if (thread_.joinable()) thread_.join();
    if (work_) Run(std::exchange(work_, nullptr), *failure_);
    if (failure_ && *failure_) std::rethrow_exception(std::exchange(*failure_, nullptr));
  }
  // True while the work has been given and Finish() has not returned.
  bool pending() const { return thread_.joinable() || static_cast<bool>(work_); }

 private:
  // Runs the work and keeps what it throws for Finish(), in either kind of task.
  static void Run(const std::function<void()>& work, std::exception_ptr& failure) {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
  }

  std::thread thread_;
  std::function<void()> work_;
  // Where the work's exception waits for Finish(): on the heap, so that a thread keeps writing
  // to the same place when the task moves. Written before join(), read after it.
  std::unique_ptr<std::exception_ptr> failure_;
};

using BackgroundTask = BasicBackgroundTask<kHasThreads>;

}  // namespace base
