// Parallel analysis; see parallel_analysis.h. Each replication fills an N × p matrix with
// standard normals from its own generator (xoshiro256** seeded by SplitMix64 from the
// replication's number), centres the columns, forms the cross-products as one matrix product
// and takes the eigenvalues of the scaled result.
#include "numerics/parallel_analysis.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <new>
#include <thread>

#include <Eigen/Eigenvalues>

#include "numerics/symmetric_eigen.h"

namespace zk::numerics {

namespace {

constexpr std::uint64_t kBaseSeed = kParallelBaseSeed;
// Memory the random samples of all threads may hold at once.
constexpr double kSampleBytes = 1024.0 * 1024.0 * 1024.0;

std::uint64_t splitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// xoshiro256** (Blackman & Vigna) with standard normals by the polar method.
class NormalSource {
 public:
  explicit NormalSource(std::uint64_t seed) {
    for (auto& word : s_) word = splitMix(seed);
  }
  double next() {
    if (haveSpare_) {
      haveSpare_ = false;
      return spare_;
    }
    double u, v, q;
    do {
      u = 2.0 * uniform() - 1.0;
      v = 2.0 * uniform() - 1.0;
      q = u * u + v * v;
    } while (q >= 1.0 || q == 0.0);
    const double f = std::sqrt(-2.0 * std::log(q) / q);
    spare_ = v * f;
    haveSpare_ = true;
    return u * f;
  }

 private:
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t bits() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
  }
  double uniform() { return static_cast<double>(bits() >> 11) * 0x1.0p-53; }

  std::uint64_t s_[4];
  double spare_ = 0.0;
  bool haveSpare_ = false;
};

// The per-thread work space of a replication.
struct SampleSpace {
  Eigen::MatrixXd x;      // N × p, column-major: one column per variable
  Eigen::MatrixXd cross;  // p × p
};

void sampleEigenvalues(SampleSpace& w, long long cases, int p, int index, double* values) {
  const Eigen::Index n = static_cast<Eigen::Index>(cases);
  w.x.resize(n, p);
  NormalSource source(kBaseSeed + static_cast<std::uint64_t>(index));
  for (int j = 0; j < p; ++j) {
    double* col = w.x.col(j).data();
    double sum = 0.0;
    for (Eigen::Index i = 0; i < n; ++i) sum += (col[i] = source.next());
    const double mean = sum / static_cast<double>(n);
    for (Eigen::Index i = 0; i < n; ++i) col[i] -= mean;
  }
  w.cross.setZero(p, p);
  w.cross.selfadjointView<Eigen::Lower>().rankUpdate(w.x.transpose());
  Eigen::VectorXd scale(p);
  for (int j = 0; j < p; ++j) scale[j] = w.cross(j, j) > 0.0 ? 1.0 / std::sqrt(w.cross(j, j)) : 0.0;
  for (int j = 0; j < p; ++j)
    for (int i = j; i < p; ++i) w.cross(i, j) *= scale[i] * scale[j];
  const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(w.cross, Eigen::EigenvaluesOnly);
  for (int k = 0; k < p; ++k) values[k] = solver.eigenvalues()[p - 1 - k];
}

int threadCount(const ParallelRequest& request, int p) {
  int threads = request.threads > 0 ? request.threads : static_cast<int>(std::thread::hardware_concurrency());
  const double bytes = static_cast<double>(request.cases) * p * sizeof(double);
  const int byMemory = static_cast<int>(std::max(1.0, kSampleBytes / std::max(bytes, 1.0)));
  return std::clamp(std::min(threads, byMemory), 1, std::max(1, request.replications));
}

ParallelOutcome runReplications(const std::vector<double>& r, int p, const ParallelRequest& request,
                                ParallelResult& out, const ParallelPoll& poll) {
  const std::size_t n = static_cast<std::size_t>(p);
  const int reps = request.replications;
  std::vector<double> values(static_cast<std::size_t>(reps) * n);
  std::atomic<int> next{0}, done{0};
  std::atomic<bool> stop{false}, exhausted{false};
  // A worker that cannot have its sample stops them all.
  auto work = [&] {
    try {
      SampleSpace w;
      for (int k = next++; k < reps && !stop; k = next++) {
        sampleEigenvalues(w, request.cases, p, k, &values[static_cast<std::size_t>(k) * n]);
        ++done;
      }
    } catch (const std::bad_alloc&) {
      exhausted = true;
      stop = true;
    }
  };
  // With a poll this thread only watches; without one, or when no thread can be started, it
  // is one of the workers.
  const int threads = threadCount(request, p);
  std::vector<std::thread> workers;
  for (int t = poll ? 0 : 1; t < threads; ++t) {
    try {
      workers.emplace_back(work);
    } catch (const std::exception&) {
      break;
    }
  }
  if (!poll || workers.empty()) work();
  // At least one poll, so an ESC typed before the start is seen however fast the run is.
  if (poll) {
    do {
      if (!poll(done)) stop = true;
      else if (done < reps) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (done < reps && !stop);
  }
  for (std::thread& t : workers) t.join();
  if (exhausted) return ParallelOutcome::OutOfMemory;
  if (stop) return ParallelOutcome::Stopped;

  ParallelResult result;
  result.observed = EigenvaluesDescending(r, p);
  result.mean.assign(n, 0.0);
  result.quantile.assign(n, 0.0);
  std::vector<double> byRank(static_cast<std::size_t>(reps));
  for (std::size_t k = 0; k < n; ++k) {
    double sum = 0.0;
    for (std::size_t i = 0; i < byRank.size(); ++i) sum += (byRank[i] = values[i * n + k]);
    result.mean[k] = sum / reps;
    std::sort(byRank.begin(), byRank.end());
    result.quantile[k] = SortedQuantile(byRank, request.percentile / 100.0);
  }
  for (std::size_t k = 0; k < n && result.observed[k] > result.quantile[k]; ++k) ++result.suggestion;
  out = std::move(result);
  return ParallelOutcome::Done;
}

}  // namespace

std::vector<double> RandomSampleEigenvalues(long long cases, int p, int index) {
  SampleSpace w;
  std::vector<double> values(static_cast<std::size_t>(p));
  sampleEigenvalues(w, cases, p, index, values.data());
  return values;
}

double SortedQuantile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0.0;
  const double h = (static_cast<double>(sorted.size()) - 1.0) * q;
  const std::size_t lo = static_cast<std::size_t>(std::floor(h));
  if (lo + 1 >= sorted.size()) return sorted.back();
  return sorted[lo] + (h - static_cast<double>(lo)) * (sorted[lo + 1] - sorted[lo]);
}

ParallelOutcome RunParallelAnalysis(const std::vector<double>& r, int p, const ParallelRequest& request,
                                    ParallelResult& out, const ParallelPoll& poll) {
  if (p < 2 || request.cases < 2 || request.replications < 1 || !(request.percentile > 0.0) ||
      !(request.percentile < 100.0))
    return ParallelOutcome::BadRequest;
  try {
    return runReplications(r, p, request, out, poll);
  } catch (const std::bad_alloc&) {
    return ParallelOutcome::OutOfMemory;
  }
}

}  // namespace zk::numerics
