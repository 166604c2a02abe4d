// Parallel analysis; see parallel_analysis.h. Each replication draws its correlation matrix
// from its own seed (wishart.*) and takes its eigenvalues, for factors also those of the matrix
// with the squared multiple correlations on its diagonal.
#include "numerics/parallel_analysis.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <new>

#include <Eigen/Eigenvalues>

#include "numerics/factor_models.h"
#include "numerics/symmetric_eigen.h"
#include "platform/parallel.h"

namespace zk::numerics {

namespace {

// The per-thread work space of a replication.
struct SampleSpace {
  // The draw, whose matrix r stays as drawn while the copy in matrix is overwritten for the
  // reduced eigenvalues.
  WishartDraw draw;
  Eigen::MatrixXd matrix;
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver;
  std::vector<double> smc;
};

// The solver returns the eigenvalues in ascending order, so they are read from the back: with p =
// 3, values[0] takes entry 2. The matrix itself is left unchanged.
void descendingValues(SampleSpace& w, int p, double* values) {
  w.solver.compute(w.matrix, Eigen::EigenvaluesOnly);
  for (int k = 0; k < p; ++k) values[k] = w.solver.eigenvalues()[p - 1 - k];
}

// The eigenvalues of replication `index` into values; with reduced, those of the reduced
// matrix into reduced.
void sampleEigenvalues(SampleSpace& w, long long cases, int p, std::uint64_t seed, double* values, double* reduced) {
  DrawWishartCorrelation(p, cases, seed, w.draw);
  // The map reads r column by column; since a correlation matrix is symmetric, the storage order
  // makes no difference.
  w.matrix = Eigen::Map<const Eigen::MatrixXd>(w.draw.r.data(), p, p);
  // This has to come before the diagonal is replaced below, because both calls work on the same
  // w.matrix.
  descendingValues(w, p, values);
  if (!reduced) return;
  w.smc.resize(static_cast<std::size_t>(p));
  // When the draw cannot supply the squared multiple correlations, they are computed from the
  // drawn matrix r, which still has its own diagonal.
  if (!DrawnSquaredMultipleCorrelations(w.draw, w.smc.data())) w.smc = SquaredMultipleCorrelations(w.draw.r, p);
  for (int i = 0; i < p; ++i) w.matrix(i, i) = w.smc[static_cast<std::size_t>(i)];
  descendingValues(w, p, reduced);
}

// Mean and percentile by rank of reps × p values (replication-major).
void summarise(const std::vector<double>& values, int reps, std::size_t n, double percentile,
               std::vector<double>& mean, std::vector<double>& quantile) {
  mean.assign(n, 0.0);
  quantile.assign(n, 0.0);
  std::vector<double> byRank(static_cast<std::size_t>(reps));
  for (std::size_t k = 0; k < n; ++k) {
    double sum = 0.0;
    // Copies rank k of every replication into byRank while adding it up. The sum runs in
    // replication order, before the sort, so it is the same whichever thread computed which
    // replication.
    for (std::size_t i = 0; i < byRank.size(); ++i) sum += (byRank[i] = values[i * n + k]);
    mean[k] = sum / reps;
    std::sort(byRank.begin(), byRank.end());
    quantile[k] = SortedQuantile(byRank, percentile / 100.0);
  }
}


// Fills one row of n eigenvalues per replication, then condenses the rows rank by rank and
// compares them with the eigenvalues of r. Expects a request already checked by
// RunParallelAnalysis.
ParallelOutcome runReplications(const std::vector<double>& r, int p, const ParallelRequest& request,
                                ParallelResult& out, const ParallelPoll& poll) {
  const std::size_t n = static_cast<std::size_t>(p);
  const int reps = request.replications;
  // One block for all replications: replication k writes only the n values from k·n on, so the
  // workers need no lock. The size is multiplied as size_t, which keeps it clear of int overflow.
  std::vector<double> values(static_cast<std::size_t>(reps) * n);
  std::vector<double> reduced(request.factors ? values.size() : 0);
  // One work space per worker; a worker that cannot have its work space stops them all.
  std::vector<SampleSpace> spaces(static_cast<std::size_t>(platform::WorkerThreads(request.threads)));
  std::atomic<bool> exhausted{false};
  const bool ran = platform::ParallelForPolled(
      reps, request.threads,
      [&](int k, int worker) {
        try {
          const std::size_t at = static_cast<std::size_t>(k) * n;
          sampleEigenvalues(spaces[static_cast<std::size_t>(worker)], request.cases, p, ReplicationSeed(request.seed, k),
                            &values[at], request.factors ? &reduced[at] : nullptr);
          return true;
        } catch (const std::bad_alloc&) {
          // The exception is caught inside the worker and passed on as a flag, which the calling
          // thread turns into an outcome after the loop.
          exhausted = true;
          return false;
        }
      },
      poll);
  // Tested before ran, so that a run ended by lack of memory is not reported as stopped by the
  // poll.
  if (exhausted) return ParallelOutcome::OutOfMemory;
  if (!ran) return ParallelOutcome::Stopped;

  // Built in a local and moved to out only at the end: an allocation that fails in between leaves
  // the caller's result untouched.
  ParallelResult result;
  result.observed = EigenvaluesDescending(r, p);
  summarise(values, reps, n, request.percentile, result.mean, result.quantile);
  result.suggestion = LeadingAbove(result.observed, result.quantile);
  if (request.factors) {
    result.observedReduced = ReducedEigenvalues(r, p);
    summarise(reduced, reps, n, request.percentile, result.meanReduced, result.quantileReduced);
    result.suggestionReduced = LeadingAbove(result.observedReduced, result.quantileReduced);
  }
  out = std::move(result);
  return ParallelOutcome::Done;
}

}  // namespace

// Uses the same seed rule as a full run, so its values equal row `index` of a run with the default
// seed and the same cases and p.
std::vector<double> RandomSampleEigenvalues(long long cases, int p, int index) {
  SampleSpace w;
  std::vector<double> values(static_cast<std::size_t>(p));
  sampleEigenvalues(w, cases, p, ReplicationSeed(kDefaultSimulationSeed, index), values.data(), nullptr);
  return values;
}

// Only the diagonal of a copy is replaced; r itself stays as it is.
std::vector<double> ReducedEigenvalues(const std::vector<double>& r, int p) {
  std::vector<double> reduced = r;
  const std::vector<double> smc = SquaredMultipleCorrelations(r, p);
  for (int i = 0; i < p; ++i) reduced[static_cast<std::size_t>(i * p + i)] = smc[static_cast<std::size_t>(i)];
  return EigenvaluesDescending(reduced, p);
}

// Counting ends at the first value that is not strictly above its reference: observed 2.5, 1.2,
// 1.1 against 1.4, 1.3, 1.0 gives 1, although the third value is above again. The reference must
// reach at least as far as the count does.
int LeadingAbove(const std::vector<double>& observed, const std::vector<double>& reference) {
  int count = 0;
  while (static_cast<std::size_t>(count) < observed.size() &&
         observed[static_cast<std::size_t>(count)] > reference[static_cast<std::size_t>(count)])
    ++count;
  return count;
}

double SortedQuantile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0.0;
  // Interpolates between neighbouring ranks: 500 values at q = 0.95 give h = 474.05, hence
  // sorted[474] plus 0.05 of the step to sorted[475]. A single value, or q = 1, has no upper
  // neighbour and returns the last value.
  const double h = (static_cast<double>(sorted.size()) - 1.0) * q;
  const std::size_t lo = static_cast<std::size_t>(std::floor(h));
  if (lo + 1 >= sorted.size()) return sorted.back();
  return sorted[lo] + (h - static_cast<double>(lo)) * (sorted[lo + 1] - sorted[lo]);
}

ParallelOutcome RunParallelAnalysis(const std::vector<double>& r, int p, const ParallelRequest& request,
                                    ParallelResult& out, const ParallelPoll& poll) {
  // The percentile tests are written as negations so that NaN is refused too.
  if (p < 2 || request.cases < 2 || request.replications < 1 || !(request.percentile > 0.0) ||
      !(request.percentile < 100.0))
    return ParallelOutcome::BadRequest;
  try {
    return runReplications(r, p, request, out, poll);
  } catch (const std::bad_alloc&) {
    // Catches allocations on the calling thread, such as the result block and the summaries; those
    // in a replication are caught in the worker.
    return ParallelOutcome::OutOfMemory;
  }
}

}  // namespace zk::numerics
