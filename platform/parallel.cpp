// Threads for ParallelFor and ParallelInOrder; see parallel.h. ParallelFor hands the indices
// out one by one through an atomic counter, so a slow index does not hold back the others.
#include "platform/parallel.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace zk::platform {

int WorkerThreads(int threads) {
  if (threads > 0) return threads;
  // The cores this process may run on (taskset, a container's cpuset), not all the machine
  // has: more threads than those only wait for each other. Asked once: the system reads it
  // from a file each time, which costs a small read dearly.
  static const int cores = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    const unsigned all = std::thread::hardware_concurrency();
    return all > 0 ? static_cast<int>(all) : 1;
  }();
  return cores;
}

void ParallelFor(int count, int threads, const std::function<void(int index)>& work) {
  ParallelForPolled(
      count, threads,
      [&](int i, int) {
        work(i);
        return true;
      },
      {});
}

bool ParallelForPolled(int count, int threads, const std::function<bool(int index, int worker)>& work,
                       const std::function<bool(int done)>& poll) {
  const int n = std::max(1, std::min(WorkerThreads(threads), count));
  std::atomic<int> next{0}, done{0};
  std::atomic<bool> stop{false};
  // pollsHere: the calling thread working alone polls between its indices.
  auto loop = [&](int worker, bool pollsHere) {
    for (int i = next.fetch_add(1); i < count && !stop; i = next.fetch_add(1)) {
      if (!work(i, worker)) {
        stop = true;
        return;
      }
      ++done;
      if (pollsHere && !poll(done)) stop = true;
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<std::size_t>(n));
  // With a poll the calling thread watches, so the helpers are workers 0 … n − 1; without, it is
  // worker 0 itself.
  for (int t = poll ? 0 : 1; t < n; ++t) {
    try {
      helpers.emplace_back(loop, t, false);
    } catch (const std::system_error&) {
      break;
    }
  }
  if (!poll) {
    loop(0, false);
  } else if (helpers.empty()) {
    if (!poll(0)) stop = true;
    loop(0, true);
  } else {
    // At least one poll, so a stop asked for before the start is seen however fast the work is.
    do {
      if (!poll(done)) stop = true;
      else if (done < count) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (done < count && !stop);
  }
  for (std::thread& h : helpers) h.join();
  return !stop && done == count;
}

bool ParallelInOrder(int threads, int ahead, const std::function<bool(int index)>& next,
                     const std::function<void(int index)>& work, const std::function<bool(int index)>& take) {
  ahead = std::max(ahead, 1);
  std::mutex m;
  std::condition_variable changed;
  // Indices [0, made) are set up, [0, started) handed to a thread, [0, taken) taken; done[slot]
  // marks a finished work not yet taken.
  int made = 0, started = 0, taken = 0;
  bool ended = false, stop = false;
  std::vector<char> done(static_cast<std::size_t>(ahead), 0);
  auto slot = [ahead](int i) { return static_cast<std::size_t>(i % ahead); };
  // Works the next index set up but not started (the lock held before and after).
  auto workNext = [&](std::unique_lock<std::mutex>& lock) {
    const int i = started++;
    lock.unlock();
    work(i);
    lock.lock();
    done[slot(i)] = 1;
  };
  auto helper = [&] {
    std::unique_lock lock(m);
    for (;;) {
      if (stop || (ended && started == made)) return;
      if (started < made) {
        workNext(lock);
        changed.notify_all();
        continue;
      }
      changed.wait(lock);
    }
  };
  // Helpers start only when more work waits than the calling thread can do next, so a stream of
  // one index (a small file) runs without any.
  std::vector<std::thread> helpers;
  const int n = WorkerThreads(threads);
  helpers.reserve(static_cast<std::size_t>(n));
  bool canStart = n > 1;
  {
    std::unique_lock lock(m);
    for (;;) {
      if (taken < made && done[slot(taken)]) {
        const int i = taken;
        lock.unlock();
        const bool ok = take(i);
        lock.lock();
        done[slot(i)] = 0;
        ++taken;
        if (!ok) {
          stop = true;
          break;
        }
        continue;
      }
      if (!ended && made < taken + ahead) {
        const int i = made;
        lock.unlock();
        const bool more = next(i);
        lock.lock();
        if (more) ++made;
        else ended = true;
        changed.notify_all();
        if (canStart && made - started >= 2) {
          lock.unlock();
          try {
            helpers.emplace_back(helper);
          } catch (const std::system_error&) {
            canStart = false;
          }
          lock.lock();
          if (static_cast<int>(helpers.size()) + 1 >= n) canStart = false;
        }
        continue;
      }
      if (ended && taken == made) break;
      if (started < made) {
        workNext(lock);
        continue;
      }
      changed.wait(lock);
    }
    changed.notify_all();
  }
  for (std::thread& h : helpers) h.join();
  return !stop;
}

}  // namespace zk::platform
