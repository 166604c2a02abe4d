// Work spread over the machine's cores: ParallelFor runs work(i) for i = 0 … count − 1 on up to
// `threads` threads (0: one per core), each index exactly once, and returns when all are done.
// Which thread runs an index is not fixed, so a caller that wants the same bits from any number
// of threads gives every index its own output (and its own random stream) and combines them in
// index order afterwards.
#pragma once

#include <functional>

namespace zk::platform {

// The number of threads `threads` stands for (0: the cores of the machine), at least 1.
int WorkerThreads(int threads = 0);

// work must not throw. With one thread (or one index) everything runs on the calling thread.
void ParallelFor(int count, int threads, const std::function<void(int index)>& work);

}  // namespace zk::platform
