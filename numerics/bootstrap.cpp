// Bootstrap of the factor chain; see bootstrap.h.
#include "numerics/bootstrap.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <random>

#include "numerics/alignment.h"
#include "numerics/parallel_analysis.h"
#include "numerics/row_major.h"
#include "numerics/symmetric_eigen.h"
#include "platform/parallel.h"

namespace zk::numerics {

namespace {

using Outcome = ChainOutcome;

std::uint64_t splitMix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// The correlations of the drawn cases.
std::vector<double> resampleCorrelation(const std::vector<double>& cases, std::int64_t n, int p,
                                        const std::vector<std::int64_t>& draw) {
  RowMajorMatrix x(n, p);
  for (std::int64_t i = 0; i < n; ++i)
    x.row(i) = Eigen::Map<const Eigen::RowVectorXd>(&cases[static_cast<std::size_t>(draw[static_cast<std::size_t>(i)] * p)], p);
  x.rowwise() -= x.colwise().mean();
  Eigen::MatrixXd c = x.transpose() * x;
  const Eigen::VectorXd d = c.diagonal().cwiseSqrt().cwiseInverse();
  c = d.asDiagonal() * c * d.asDiagonal();
  c.diagonal().setOnes();
  return ToRowMajor(c);
}

std::vector<double> principalAxes(const std::vector<double>& r, int p, int k) {
  const SymmetricEigen e = EigenDescending(r, p);
  std::vector<double> l(static_cast<std::size_t>(p) * static_cast<std::size_t>(k));
  for (int j = 0; j < k; ++j) {
    const double root = std::sqrt(std::max(e.values[static_cast<std::size_t>(j)], 0.0));
    for (int v = 0; v < p; ++v)
      l[static_cast<std::size_t>(v * k + j)] = e.vectors[static_cast<std::size_t>(j * p + v)] * root;
  }
  OrderAndOrientColumns(l, p, k);
  return l;
}

// One resample: its solution aligned to the shown one in loadings (p × k) and phi (k × k).
Outcome runResample(const BootstrapRequest& q, int b, std::vector<double>& loadings, std::vector<double>& phi) {
  const BootstrapChain& c = q.chain;
  std::mt19937_64 random(splitMix(q.seed ^ splitMix(static_cast<std::uint64_t>(b))));
  std::uniform_int_distribution<std::int64_t> pick(0, q.n - 1);
  std::vector<std::int64_t> draw(static_cast<std::size_t>(q.n));
  for (std::int64_t& d : draw) d = pick(random);
  std::vector<double> r;
  if (!q.correlation) {
    r = resampleCorrelation(*q.cases, q.n, q.p, draw);
  } else if (!q.correlation(*q.cases, q.p, draw, r) || r.size() != static_cast<std::size_t>(q.p) * static_cast<std::size_t>(q.p)) {
    return Outcome::NotConverged;
  }
  const Outcome outcome = RunChain(c, r, q.p, loadings, phi);
  if (outcome == Outcome::Solved && q.align) ApplyAlignment(AlignColumns(q.pattern, loadings, q.p, c.k), loadings, q.p, phi);
  return outcome;
}

// Percentile interval and standard error of each of `count` entries over the used resamples.
void summarise(const std::vector<std::vector<double>>& values, const std::vector<Outcome>& outcome, std::size_t count,
               double level, std::vector<double>& lower, std::vector<double>& upper, std::vector<double>& se) {
  lower.assign(count, 0.0);
  upper.assign(count, 0.0);
  se.assign(count, 0.0);
  std::vector<double> column;
  for (std::size_t e = 0; e < count; ++e) {
    column.clear();
    for (std::size_t b = 0; b < values.size(); ++b)
      if (outcome[b] == Outcome::Solved) column.push_back(values[b][e]);
    if (column.size() < 2) continue;
    std::sort(column.begin(), column.end());
    lower[e] = SortedQuantile(column, (1.0 - level) / 2.0);
    upper[e] = SortedQuantile(column, 1.0 - (1.0 - level) / 2.0);
    double mean = 0.0;
    for (double x : column) mean += x;
    mean /= static_cast<double>(column.size());
    double ss = 0.0;
    for (double x : column) ss += (x - mean) * (x - mean);
    se[e] = std::sqrt(ss / static_cast<double>(column.size() - 1));
  }
}

}  // namespace

ChainOutcome RunChain(const BootstrapChain& c, const std::vector<double>& r, int p, std::vector<double>& loadings,
                      std::vector<double>& phi) {
  for (double e : r)
    if (!std::isfinite(e)) return Outcome::NotConverged;  // a variable constant in a resample
  if (c.principalAxes) {
    loadings = principalAxes(r, p, c.k);
  } else {
    FactorModelResult model;
    if (!FitFactorModel(c.method, r, p, c.k, model) || !model.converged) return Outcome::NotConverged;
    if (!model.heywood.empty()) return Outcome::Heywood;
    loadings = std::move(model.loadings);
  }
  for (const BootstrapChain::Orthogonal& o : c.orthogonal) Orthomax(loadings, p, c.k, o.gamma, o.kaiser);
  phi.clear();
  if (c.oblique) {
    ObliqueResult rotated;
    if (!ObliqueRotate(c.kind, loadings, p, c.k, c.settings, c.target, rotated) || !rotated.converged)
      return Outcome::NoRotation;
    loadings = std::move(rotated.pattern);
    phi = std::move(rotated.phi);
  }
  return Outcome::Solved;
}

bool RunBootstrap(const BootstrapRequest& q, BootstrapResult& result, const BootstrapProgress& progress) {
  result = BootstrapResult{};
  const int p = q.p, k = q.chain.k;
  const auto pk = static_cast<std::size_t>(p) * static_cast<std::size_t>(k);
  if (!q.cases || q.n < 2 || p < 2 || k < 1 || k >= p || q.cases->size() != static_cast<std::size_t>(q.n) * static_cast<std::size_t>(p) ||
      q.pattern.size() != pk || q.resamples < 2 || !(q.level > 0.0 && q.level < 1.0))
    return false;
  result.resamples = q.resamples;
  const auto total = static_cast<std::size_t>(q.resamples);
  std::vector<std::vector<double>> loadings(total), phis(total);
  std::vector<Outcome> outcome(total, Outcome::NotConverged);
  const int threads = platform::WorkerThreads(q.threads);
  const int group = std::max(4 * threads, 16);
  for (int first = 0; first < q.resamples; first += group) {
    const int count = std::min(group, q.resamples - first);
    platform::ParallelFor(count, threads, [&](int i) {
      const auto b = static_cast<std::size_t>(first + i);
      outcome[b] = runResample(q, first + i, loadings[b], phis[b]);
    });
    if (progress && progress(first + count, q.resamples)) {
      result.cancelled = true;
      return true;
    }
  }
  for (Outcome o : outcome) {
    switch (o) {
      case Outcome::Solved: ++result.used; break;
      case Outcome::NotConverged: ++result.notConverged; break;
      case Outcome::Heywood: ++result.heywood; break;
      case Outcome::NoRotation: ++result.noRotation; break;
    }
  }
  summarise(loadings, outcome, pk, q.level, result.lower, result.upper, result.se);
  if (q.chain.oblique)
    summarise(phis, outcome, static_cast<std::size_t>(k) * static_cast<std::size_t>(k), q.level, result.phiLower,
              result.phiUpper, result.phiSe);
  return true;
}

}  // namespace zk::numerics
