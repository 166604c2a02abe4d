// Work spread over threads with a watching caller: every index once with a worker number in
// range, the same on any thread count; a stop from the poll or from a work ends the run early;
// without a poll the calling thread works too. A stream taken in order: set up and taken on the
// calling thread, in order, never more than `ahead` beyond the last taken; a take that says stop
// ends it. A side thread runs its jobs one after another in their order and is done with them
// when finished or destroyed.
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

TEST(ParallelInOrder, SetsUpAndTakesInOrderOnTheCallingThreadWithinAhead) {
  const std::thread::id caller = std::this_thread::get_id();
  for (const int threads : {1, 3, 8})
    for (const int ahead : {1, 5}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, ahead " << ahead);
      constexpr int kCount = 300;
      std::vector<int> slots(static_cast<std::size_t>(ahead), -1);  // what each slot holds
      std::vector<std::atomic<int>> runs(kCount);
      int made = 0, taken = 0;
      bool wrongThread = false, tooFarAhead = false, outOfOrder = false;
      const bool ended = ParallelInOrder(
          threads, ahead,
          [&](int i) {
            wrongThread |= std::this_thread::get_id() != caller;
            outOfOrder |= i != made;
            tooFarAhead |= i >= taken + ahead;
            if (i == kCount) return false;
            slots[static_cast<std::size_t>(i % ahead)] = -1;
            ++made;
            return true;
          },
          [&](int i) {
            std::this_thread::sleep_for(std::chrono::microseconds((i * 37) % 200));
            runs[static_cast<std::size_t>(i)]++;
            slots[static_cast<std::size_t>(i % ahead)] = i;
          },
          [&](int i) {
            wrongThread |= std::this_thread::get_id() != caller;
            outOfOrder |= i != taken || slots[static_cast<std::size_t>(i % ahead)] != i;
            ++taken;
            return true;
          });
      EXPECT_TRUE(ended);
      EXPECT_EQ(taken, kCount);
      EXPECT_FALSE(wrongThread);
      EXPECT_FALSE(outOfOrder);
      EXPECT_FALSE(tooFarAhead);
      for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
    }
}

TEST(ParallelInOrder, ATakeThatSaysStopEndsTheStream) {
  for (const int threads : {1, 4}) {
    std::atomic<int> worked{0};
    int taken = 0, made = 0;
    EXPECT_FALSE(ParallelInOrder(
        threads, 6, [&](int) { return ++made, true; }, [&](int) { ++worked; },
        [&](int i) { return ++taken, i != 17; }));
    EXPECT_EQ(taken, 18) << threads;
    EXPECT_LE(made, 18 + 6) << threads;
    EXPECT_LE(worked.load(), made) << threads;
  }
  // A stream without any index works nothing and ends.
  EXPECT_TRUE(ParallelInOrder(
      4, 3, [](int) { return false; }, [](int) { ADD_FAILURE(); }, [](int) { return false; }));
}

}  // namespace
}  // namespace zk::platform
