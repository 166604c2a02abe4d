// Work spread over threads with a watching caller: every index once with a worker number in
// range, the same on any thread count; a stop from the poll or from a work ends the run early;
// without a poll the calling thread works too; a side thread runs its jobs one after another in
// their order and is done with them when finished or destroyed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/parallel.h"

namespace zk::platform {
namespace {

TEST(ParallelForPolled, EveryIndexOnceOnAnyThreadCount) {
  for (const int threads : {1, 3, 8}) {
    std::vector<std::atomic<int>> runs(200);
    std::atomic<bool> badWorker{false};
    int polls = 0, lastDone = -1;
    const bool ran = ParallelForPolled(
        200, threads,
        [&](int i, int worker) {
          runs[static_cast<std::size_t>(i)]++;
          if (worker < 0 || worker >= WorkerThreads(threads)) badWorker = true;
          return true;
        },
        [&](int done) {
          ++polls;
          lastDone = done;
          return true;
        });
    EXPECT_TRUE(ran) << threads;
    EXPECT_FALSE(badWorker) << threads;
    EXPECT_GE(polls, 1) << threads;
    EXPECT_LE(lastDone, 200) << threads;
    for (const auto& r : runs) EXPECT_EQ(r.load(), 1) << threads;
  }
}

TEST(ParallelForPolled, APollOrAWorkStopsTheRun) {
  std::atomic<int> started{0};
  // The first poll comes before any work could finish: nothing much runs after it says stop.
  EXPECT_FALSE(ParallelForPolled(
      100000, 4,
      [&](int, int) {
        ++started;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        return true;
      },
      [](int) { return false; }));
  EXPECT_LT(started.load(), 100000);
  started = 0;
  EXPECT_FALSE(ParallelForPolled(
      1000, 4, [&](int i, int) { return ++started, i != 10; }, [](int) { return true; }));
  EXPECT_LT(started.load(), 1000);
}

TEST(ParallelForPolled, WithoutAPollTheCallerWorksToo) {
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> callerWorked{false};
  std::atomic<int> count{0};
  EXPECT_TRUE(ParallelForPolled(
      64, 1,
      [&](int, int worker) {
        if (std::this_thread::get_id() == caller && worker == 0) callerWorked = true;
        ++count;
        return true;
      },
      {}));
  EXPECT_TRUE(callerWorked);
  EXPECT_EQ(count.load(), 64);
}

TEST(SideThread, RunsItsJobsInOrderBesideTheCaller) {
  std::vector<int> order;
  std::atomic<bool> elsewhere{false};
  const std::thread::id caller = std::this_thread::get_id();
  {
    SideThread side;
    for (int i = 0; i < 50; ++i)
      side.post([&order, &elsewhere, caller, i] {
        if (std::this_thread::get_id() != caller) elsewhere = true;
        if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        order.push_back(i);  // one job at a time: nothing else touches the list meanwhile
      });
    side.finish();
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    side.post([&order] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      order.push_back(50);
    });
  }
  EXPECT_EQ(order.size(), 51u) << "the destructor waits for the last job";
  EXPECT_EQ(elsewhere.load(), WorkerThreads() > 1);
}

}  // namespace
}  // namespace zk::platform
