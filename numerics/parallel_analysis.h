// Horn's parallel analysis of components: the eigenvalues of R against the mean and a
// percentile of the eigenvalues of correlation matrices of N × p standard-normal samples (drawn
// by wishart.*); on request the same for factors, the reduced eigenvalues (squared multiple
// correlations on the diagonal). The replications run on all cores; each has its own fixed
// seed, so the result does not depend on the number of threads.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "numerics/wishart.h"

namespace zk::numerics {

struct ParallelRequest {
  int replications = 500;
  double percentile = 95.0;  // 0 < percentile < 100
  long long cases = 0;       // N ≥ 2
  int threads = 0;           // 0: all cores
  bool factors = false;      // also the reduced eigenvalues
  std::uint64_t seed = kDefaultSimulationSeed;
};

struct ParallelResult {
  std::vector<double> observed;  // eigenvalues of R, descending
  std::vector<double> mean;      // mean of the simulated eigenvalues, by rank
  std::vector<double> quantile;  // their percentile (R's quantile type 7), by rank
  int suggestion = 0;            // leading components with observed > quantile
  // With request.factors: the same for the reduced eigenvalues (R with the squared multiple
  // correlations on its diagonal), as psych's fa.parallel(fa = "fa") counts them.
  std::vector<double> observedReduced, meanReduced, quantileReduced;
  int suggestionReduced = 0;
};

enum class ParallelOutcome {
  Done,
  Stopped,      // poll said so
  OutOfMemory,  // the results could not be had
  BadRequest,   // p < 2, N < 2, no replications, percentile outside (0, 100)
};

// The calling thread waits for the workers and calls poll(done) about every 20 ms with the
// number of finished replications; when poll returns false the run stops and the workers are
// joined. Only Done changes out.
using ParallelPoll = std::function<bool(int done)>;
ParallelOutcome RunParallelAnalysis(const std::vector<double>& r, int p, const ParallelRequest& request, ParallelResult& out,
                         const ParallelPoll& poll = {});

// The eigenvalues, descending, of the correlation matrix of an N × p standard-normal sample
// drawn from the seed of replication `index` of the default seed (the per-replication step,
// for tests and the benchmark).
std::vector<double> RandomSampleEigenvalues(long long cases, int p, int index);

// The eigenvalues, descending, of R with the squared multiple correlations on its diagonal.
std::vector<double> ReducedEigenvalues(const std::vector<double>& r, int p);

// The number of leading values above their reference (observed[k] > reference[k] for every k
// before it): the retention rule of the parallel analysis and of EKC.
int LeadingAbove(const std::vector<double>& observed, const std::vector<double>& reference);

// R's quantile of type 7 of the sorted values at probability q (0..1).
double SortedQuantile(const std::vector<double>& sorted, double q);

}  // namespace zk::numerics
