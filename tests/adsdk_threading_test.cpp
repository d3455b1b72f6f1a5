// The mobile network's initialisation thread and its main-thread executor.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "adsdk/simulation.h"

namespace {

using adsdk::AdRequest;
using adsdk::BannerView;
using adsdk::InitializationStatus;
using adsdk::Simulation;

// The threads this process has now.
long ThreadCount() {
  // Linux gives each thread of the process one directory here, and the iterator leaves out "." and
  // "..", so the number of entries is the number of threads.
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return std::distance(begin(tasks), end(tasks));
}

TEST(AdsdkThreadingTest, InitializeStartsNoThreadUntilTheNextUpdate) {
  if (!std::filesystem::exists("/proc/self/task")) GTEST_SKIP() << "no /proc to count threads";
  Simulation sim;
  // Counted after the simulation is built, so the baseline already includes threads that exist for
  // other reasons.
  const long before = ThreadCount();
  sim.Mobile().Initialize([](const InitializationStatus&) {});
  // What a game's first scene asks for: its first frame is drawn before the network's thread.
  EXPECT_EQ(ThreadCount(), before);
  sim.Update(0.01);
  EXPECT_EQ(ThreadCount(), before + 1);
  sim.Update(100);  // the callback has run and its thread is joined
  EXPECT_EQ(ThreadCount(), before);
}

TEST(AdsdkThreadingTest, InitCallbackRunsOnItsOwnThreadAndHandsWorkToTheMainThread) {
  Simulation sim;
  const std::thread::id mainThread = std::this_thread::get_id();
  // Atomic because the network's thread increments it while the main thread reads it.
  std::atomic<int> callbacks{0};
  std::thread::id callbackThread;  // published to the main thread by Update's hand-over
  bool statusReady = false;
  std::vector<std::thread::id> actionThreads;
  // Empty until the queued action assigns it, which is why the test checks it before adding a
  // handler.
  BannerView banner;
  sim.Mobile().Initialize([&](const InitializationStatus& status) {
    ++callbacks;
    callbackThread = std::this_thread::get_id();
    statusReady = status.ready;
    // Only the executor is touched here; the banner is made on the main thread.
    sim.Mobile().RunOnMainThread([&] {
      actionThreads.push_back(std::this_thread::get_id());
      banner = BannerView(sim.Mobile(), "banner-unit");
      banner.LoadAd(AdRequest::Builder().Build());
      banner.Hide();
    });
  });
  // Half of the 0.1 s initialisation time, so neither the callback nor the action may have run.
  sim.Update(0.05);
  EXPECT_EQ(callbacks, 0);
  EXPECT_FALSE(sim.Mobile().IsInitialized());

  // This single Update covers the whole chain: the callback runs on its thread, posts the action,
  // and the action runs here before Update returns.
  sim.Update(0.1);
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(statusReady);
  // A default-constructed id stands for no thread, so this proves the callback really stored one.
  EXPECT_NE(callbackThread, std::thread::id());
  EXPECT_NE(callbackThread, mainThread);
  EXPECT_EQ(actionThreads, std::vector<std::thread::id>{mainThread});
  EXPECT_TRUE(sim.Mobile().IsInitialized());
  ASSERT_TRUE(banner);

  bool loadedOnMain = false;
  // Added after LoadAd but still in time, since the load begun at 0.1 does not end until 0.6.
  banner.AddLoadedHandler([&] { loadedOnMain = std::this_thread::get_id() == mainThread; });
  sim.Update(0.6);
  EXPECT_TRUE(loadedOnMain);
  // Hide came before the ad had loaded, and the load must not undo it: the banner exists but is
  // not drawn.
  EXPECT_FALSE(sim.Screen().banner->Drawn());
  sim.Update(100);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(actionThreads.size(), 1u);
}

TEST(AdsdkThreadingTest, EveryCallGetsOneCallbackAndLateCallsAnswerAtTheNextFrame) {
  Simulation sim;
  std::atomic<int> first{0}, second{0}, late{0};
  sim.Mobile().Initialize([&](const InitializationStatus&) { ++first; });
  sim.Mobile().Initialize([&](const InitializationStatus&) { ++second; });
  sim.Update(0.1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  sim.Update(5);
  std::thread::id lateThread;
  sim.Mobile().Initialize([&](const InitializationStatus&) {
    ++late;
    lateThread = std::this_thread::get_id();
  });
  EXPECT_EQ(late, 0);
  // The same time as before: once the network is initialised, a late call needs another Update but
  // no further 0.1 s wait.
  sim.Update(5);
  EXPECT_EQ(late, 1);
  EXPECT_NE(lateThread, std::this_thread::get_id());
  sim.Update(6);
  EXPECT_EQ(first + second + late, 3);
}

TEST(AdsdkThreadingTest, DroppingTheSimulationBeforeInitialisationEndsSkipsTheCallback) {
  // Lives outside the block so that it outlasts the simulation and can still be read after the
  // destructor has run.
  std::atomic<int> callbacks{0};
  {
    Simulation sim;
    sim.Mobile().Initialize([&](const InitializationStatus&) { ++callbacks; });
    sim.Update(0.05);
  }
  EXPECT_EQ(callbacks, 0);
}

TEST(AdsdkThreadingTest, ActionsPostedFromManyThreadsRunOnTheMainThreadInOrder) {
  Simulation sim;
  const std::thread::id mainThread = std::this_thread::get_id();
  constexpr int kThreads = 4;
  constexpr int kActions = 200;
  std::vector<std::vector<int>> ran(kThreads);  // touched by the main thread only
  int offMain = 0;
  std::atomic<int> postersDone{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop changes t while the poster runs; the
    // action below copies i for the same reason.
    posters.emplace_back([&, t] {
      for (int i = 0; i < kActions; ++i) {
        sim.Mobile().RunOnMainThread([&, t, i] {
          ran[t].push_back(i);
          if (std::this_thread::get_id() != mainThread) ++offMain;
        });
      }
      ++postersDone;
    });
  }
  // Drain while the others are still posting.
  double now = 0;
  while (postersDone < kThreads) sim.Update(now += 0.016);
  for (auto& poster : posters) poster.join();
  // A poster may queue its last actions after the final Update has drained and before the loop
  // sees it finished; this picks up that remainder.
  sim.Mobile().DrainMainThreadQueue();
  EXPECT_EQ(offMain, 0);
  // Order is checked within each poster only, as how the four interleave depends on scheduling.
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(ran[t].size(), static_cast<size_t>(kActions)) << "thread " << t;
    for (int i = 0; i < kActions; ++i) ASSERT_EQ(ran[t][i], i);
  }
}

TEST(AdsdkThreadingTest, AnActionPostedWhileDrainingRunsAtTheNextDrain) {
  Simulation sim;
  std::vector<int> ran;
  sim.Mobile().RunOnMainThread([&] {
    ran.push_back(1);
    // Must wait for a later drain. If a drain also ran what its own actions post, an action that
    // reposts itself would keep it from ever returning.
    sim.Mobile().RunOnMainThread([&] { ran.push_back(2); });
  });
  sim.Mobile().DrainMainThreadQueue();
  EXPECT_EQ(ran, std::vector<int>{1});
  // Time stays at 0, so it is the drain inside Update, not the passing of time, that runs the
  // second action.
  sim.Update(0);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

}  // namespace
