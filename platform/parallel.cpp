// Threads for ParallelFor; see parallel.h. The indices are handed out one by one through an
// atomic counter, so a slow index does not hold back the others.
#include "platform/parallel.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace zk::platform {

int WorkerThreads(int threads) {
  if (threads > 0) return threads;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

void ParallelFor(int count, int threads, const std::function<void(int index)>& work) {
  if (count <= 0) return;
  const int n = std::min(WorkerThreads(threads), count);
  std::atomic<int> next{0};
  auto loop = [&] {
    for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) work(i);
  };
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<std::size_t>(n - 1));
  for (int t = 1; t < n; ++t) {
    try {
      helpers.emplace_back(loop);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones started and this one do the rest
    }
  }
  loop();
  for (std::thread& h : helpers) h.join();
}

}  // namespace zk::platform
