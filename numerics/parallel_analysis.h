// Horn's parallel analysis of components: the eigenvalues of R against the mean and a
// percentile of the eigenvalues of correlation matrices of N × p standard-normal samples.
// The replications run on all cores; each has its own fixed seed, so the result does not
// depend on the number of threads.
#pragma once

#include <functional>
#include <vector>

namespace zk::numerics {

// Replication i draws its samples from the seed kParallelBaseSeed + i.
inline constexpr unsigned long long kParallelBaseSeed = 0x5A454C4B4F52414EULL;

struct ParallelRequest {
  int replications = 500;
  double percentile = 95.0;  // 0 < percentile < 100
  long long cases = 0;       // N ≥ 2
  int threads = 0;           // 0: all cores
};

struct ParallelResult {
  std::vector<double> observed;  // eigenvalues of R, descending
  std::vector<double> mean;      // mean of the simulated eigenvalues, by rank
  std::vector<double> quantile;  // their percentile (R's quantile type 7), by rank
  int suggestion = 0;            // leading components with observed > quantile
};

enum class ParallelOutcome {
  Done,
  Stopped,      // poll said so
  OutOfMemory,  // the samples or the results could not be had
  BadRequest,   // p < 2, N < 2, no replications, percentile outside (0, 100)
};

// The calling thread waits for the workers and calls poll(done) about every 20 ms with the
// number of finished replications; when poll returns false the run stops and the workers are
// joined. Only Done changes out.
using ParallelPoll = std::function<bool(int done)>;
ParallelOutcome RunParallelAnalysis(const std::vector<double>& r, int p, const ParallelRequest& request, ParallelResult& out,
                         const ParallelPoll& poll = {});

// The eigenvalues, descending, of the correlation matrix of an N × p standard-normal sample
// drawn from the seed of replication `index` (the per-replication step, for tests and the
// benchmark).
std::vector<double> RandomSampleEigenvalues(long long cases, int p, int index);

// R's quantile of type 7 of the sorted values at probability q (0..1).
double SortedQuantile(const std::vector<double>& sorted, double q);

}  // namespace zk::numerics
