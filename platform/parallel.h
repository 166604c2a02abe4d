// Work spread over the machine's cores: ParallelFor runs work(i) for i = 0 … count − 1 on up to
// `threads` threads (0: one per core), each index exactly once, and returns when all are done.
// Which thread runs an index is not fixed, so a caller that wants the same bits from any number
// of threads gives every index its own output (and its own random stream) and combines them in
// index order afterwards.
#pragma once

#include <functional>

namespace zk::platform {

// The number of threads `threads` stands for (0: the cores this process may run on), at least 1.
int WorkerThreads(int threads = 0);

// work must not throw. With one thread (or one index) everything runs on the calling thread.
void ParallelFor(int count, int threads, const std::function<void(int index)>& work);

// The same for work that can be stopped, with a caller that watches it: work(index, worker) runs
// on up to `threads` threads, `worker` (0 … WorkerThreads(threads) − 1) naming the thread so the
// caller can keep a work space per worker. The calling thread calls poll(done) at once and then
// about every 20 ms with the number of finished indices; when poll or a work returns false, no
// further index is started and the call returns false once the running ones are done. Without a
// poll, or when no thread can be started, the calling thread works too (then it polls between
// indices). True when every index ran. work must not throw.
bool ParallelForPolled(int count, int threads, const std::function<bool(int index, int worker)>& work,
                       const std::function<bool(int done)>& poll);

// A stream of work whose results are taken in order, for a reader that cuts its input as it
// goes. On the calling thread: next(i) for i = 0, 1, … sets index i up (false: there is no
// index i, the stream ends), at most `ahead` indices beyond the last one taken, so a caller
// keeps results in `ahead` slots (i % ahead); take(i) is called for every index in order once
// work(i) is done (false stops the stream: no index starts any more, the running ones finish).
// work(i) runs on up to `threads` threads, the calling thread among them when it has nothing to
// set up or take. True when the stream ended and every index was taken. work must not throw.
bool ParallelInOrder(int threads, int ahead, const std::function<bool(int index)>& next,
                     const std::function<void(int index)>& work, const std::function<bool(int index)>& take);

}  // namespace zk::platform
