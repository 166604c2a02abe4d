// Bootstrap of the factor chain; see bootstrap.h.
#include "numerics/bootstrap.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "dataset/analysis_set.h"
#include "numerics/alignment.h"
#include "numerics/carried_phi.h"
#include "numerics/engine_ui.h"
#include "numerics/rotation_frame.h"
#include "numerics/parallel_analysis.h"
#include "numerics/row_major.h"
#include "numerics/symmetric_eigen.h"
#include "numerics/wishart.h"
#include "platform/parallel.h"

namespace zk::numerics {

namespace {

using Outcome = ChainOutcome;

// The first SplitMix64 number of a stream started at x.
std::uint64_t splitMix(std::uint64_t x) { return SplitMix64(x); }

// The correlations of the drawn cases.
std::vector<double> resampleCorrelation(const std::vector<double>& cases, std::int64_t n, int p,
                                        const std::vector<std::int64_t>& draw) {
  // Row i is case draw[i], so a case drawn twice stands in the matrix twice and counts twice.
  RowMajorMatrix x(n, p);
  for (std::int64_t i = 0; i < n; ++i)
    x.row(i) = Eigen::Map<const Eigen::RowVectorXd>(&cases[static_cast<std::size_t>(draw[static_cast<std::size_t>(i)] * p)], p);
  // Without centring, the products below would measure the means as well. No division by n − 1 is
  // needed, as it cancels in the scaling.
  x.rowwise() -= x.colwise().mean();
  Eigen::MatrixXd c = x.transpose() * x;
  // A variable whose centred values are all zero gets an infinite factor here and NaN
  // correlations, which RunChain turns away by its test for finite entries.
  const Eigen::VectorXd d = c.diagonal().cwiseSqrt().cwiseInverse();
  c = d.asDiagonal() * c * d.asDiagonal();
  // The scaling may leave the diagonal a rounding error away from 1.
  c.diagonal().setOnes();
  return ToRowMajor(c);
}

std::vector<double> principalAxes(const std::vector<double>& r, int p, int k) {
  const SymmetricEigen e = EigenDescending(r, p);
  std::vector<double> l(static_cast<std::size_t>(p) * static_cast<std::size_t>(k));
  for (int j = 0; j < k; ++j) {
    // An eigenvalue that rounding or a matrix that is not positive definite pushes below 0 counts
    // as 0, which gives a column of zeros instead of NaN.
    const double root = std::sqrt(std::max(e.values[static_cast<std::size_t>(j)], 0.0));
    for (int v = 0; v < p; ++v)
      l[static_cast<std::size_t>(v * k + j)] = e.vectors[static_cast<std::size_t>(j * p + v)] * root;
  }
  OrderAndOrientColumns(l, p, k);
  return l;
}

bool weighsBySd(const BootstrapChain& c) {
  // The standard deviations of a resample are computed only when the display or some step weighs
  // by them; otherwise RunChain gets an empty vector.
  if (c.showSdLength) return true;
  for (const BootstrapChain::Step& step : c.steps)
    if (step.sdWeight) return true;
  return false;
}

// The standard deviations of the drawn rows, each of its values that are not NaN.
std::vector<double> drawnSd(const std::vector<double>& cases, int p, const std::vector<std::int64_t>& draw) {
  std::vector<double> sd(static_cast<std::size_t>(p));
  for (int v = 0; v < p; ++v) {
    double mean = 0.0, ss = 0.0, n = 0.0;
    for (std::int64_t row : draw) {  // Welford's update
      const double x = cases[static_cast<std::size_t>(row * p + v)];
      // Missing values are skipped variable by variable, so n may differ between the columns.
      if (std::isnan(x)) continue;
      n += 1.0;
      const double d = x - mean;
      mean += d / n;
      // Uses the distance to the old mean times that to the new one: for 1 and 3 this adds 2 · (3
      // − 2) = 2, hence a standard deviation of √2.
      ss += d * (x - mean);
    }
    // Fewer than two values give 0, not a division by zero.
    sd[static_cast<std::size_t>(v)] = n > 1.0 ? std::sqrt(ss / (n - 1.0)) : 0.0;
  }
  return sd;
}

// One resample: its solution aligned to the shown one in loadings (p × k) and phi (k × k).
Outcome runResample(const BootstrapRequest& q, int b, std::vector<double>& loadings, std::vector<double>& phi) {
  const BootstrapChain& c = q.chain;
  // The generator depends on the seed and the resample's number alone, so the drawn cases are the
  // same whatever thread runs it and in whatever order.
  std::mt19937_64 random(splitMix(q.seed ^ splitMix(static_cast<std::uint64_t>(b))));
  // Both ends are included, so the last case is n − 1.
  std::uniform_int_distribution<std::int64_t> pick(0, q.n - 1);
  std::vector<std::int64_t> draw(static_cast<std::size_t>(q.n));
  for (std::int64_t& d : draw) d = pick(random);
  std::vector<double> r;
  // Without a correlation function of the caller the product-moment correlations are used. A
  // supplied one runs on the worker threads, several calls possibly at once; a false return or a
  // matrix of the wrong size counts as not converged.
  if (!q.correlation) {
    r = resampleCorrelation(*q.cases, q.n, q.p, draw);
  } else if (!q.correlation(*q.cases, q.p, draw, r) || r.size() != static_cast<std::size_t>(q.p) * static_cast<std::size_t>(q.p)) {
    return Outcome::NotConverged;
  }
  const Outcome outcome = RunChain(c, r, q.p, loadings, phi, weighsBySd(c) ? drawnSd(*q.cases, q.p, draw) : std::vector<double>{});
  if (outcome != Outcome::Solved) return outcome;
  // A command that adds axes as the data ask (the equal communalities) may add others here.
  if (loadings.size() != q.pattern.size()) return Outcome::NoRotation;
  // The columns come from the shown pattern and not from chain.k, since steps may have picked out
  // or added axes.
  const int rows = c.rows(q.p), columns = static_cast<int>(q.pattern.size()) / rows;
  // Order and sign of the columns are arbitrary in each solution; without the alignment the
  // percentiles of an entry would mix different axes and cancel signs.
  if (q.align) ApplyAlignment(AlignColumns(q.pattern, loadings, rows, columns), loadings, rows, phi);
  return outcome;
}

// The matrix a chain's steps work on: rows × columns, row-major, its Φ (empty before an oblique
// rotation) and, per row, the variable of the chain (0-based) it is.
struct MatrixAtHand {
  // Both are references to the vectors of RunChain's caller, so each step changes the result in
  // place.
  std::vector<double>& a;
  std::vector<double>& phi;
  int rows, columns;
  std::vector<int> variables;
};

// The marked entries `marked` of 0..count − 1 (all of them when empty); false when one is out of range.
bool markedOf(const std::vector<int>& marked, int count, std::vector<int>& out) {
  out.clear();
  if (marked.empty()) {
    for (int i = 0; i < count; ++i) out.push_back(i);
    return true;
  }
  // Checked before `out` is filled, so after a failure `out` is empty; on success the order of the
  // marks is kept.
  for (int i : marked)
    if (i < 0 || i >= count) return false;
  out = marked;
  return true;
}

// A command of the Rotationen menus on a set of its own (its rows the variables, its marks the
// command's), run the way the menu runs it, without a screen; Φ carried through the turn.
Outcome rotateAsCommand(const BootstrapChain::Step& step, const BootstrapChain& c, const std::vector<double>& sd,
                        MatrixAtHand& m) {
  std::vector<int> rows, axes;
  if (!markedOf(step.rows, m.rows, rows) || !markedOf(step.axes, m.columns, axes)) return Outcome::NoRotation;
  // The command works on a set made for this one step, so the live set and the other resamples'
  // sets are not touched.
  auto s = std::make_unique<AnalysisSet>();
  s->varCount = m.rows;
  s->axisCount = m.columns;
  if (!AllocMatrix(s->loadings, m.columns, m.rows)) return Outcome::NoRotation;
  FillFromRowMajor(s->loadings, m.a, m.rows, m.columns);
  // The step counts rows and axes from 0, the mark arrays from 1.
  for (int v : rows) s->varMarks[static_cast<std::size_t>(v) + 1] = 1;
  for (int a : axes) s->axisMarks[static_cast<std::size_t>(a) + 1] = 1;
  for (int v = 0; v < m.rows; ++v) {
    const auto variable = static_cast<std::size_t>(m.variables[static_cast<std::size_t>(v)]);
    // After an oblique rotation of marked rows, row 0 may be variable 3, so the deviation is
    // looked up by variable and not by row. Without deviations each row gets 1.
    s->stdDevs[static_cast<std::size_t>(v) + 1] = variable < sd.size() ? sd[variable] : 1.0;
  }
  s->options.rotKaiser = step.kaiser;
  s->options.rotSdLength = step.sdWeight;
  s->options.showKaiser = c.showKaiser;
  s->options.showSdLength = c.showSdLength;
  {
    // The step's recorded answers are handed to the engine; the block ends this object's life as
    // soon as the rotation is done.
    const QuietEngine quiet(&step.answers);
    RunRotation(*s, step.rotation);
  }
  // A different number of answers means that the command took another course than in the recorded
  // step, so its result is not comparable and the resample is dropped.
  if (rotationState().stalledAfter > 0 || rotationState().answers.size() != step.answers.size()) return Outcome::NoRotation;
  // A command that adds axes (the communality split-offs) leaves a matrix with more columns.
  const int columns = s->axisCount;
  std::vector<double> turned = RowMajorOf(s->loadings, m.rows, columns);
  for (double x : turned)
    if (!std::isfinite(x)) return Outcome::NoRotation;
  // Once Φ exists, the new loadings must be a rotation of the old ones with as many columns. Φ is
  // worked out from the old and the new matrix together, so this has to come before m.a is
  // replaced.
  if (!m.phi.empty()) {
    if (columns != m.columns) return Outcome::NoRotation;
    const CarriedPhi carried = CarryFactorCorrelations(m.a, m.phi, turned, m.rows, m.columns);
    if (carried.change == PatternChange::NotARotation) return Outcome::NoRotation;
    m.phi = carried.phi;
  }
  // Reached only after all checks, so a step that fails leaves the matrix at hand as it was.
  m.a = std::move(turned);
  m.columns = columns;
  return Outcome::Solved;
}

// An oblique rotation of the marked part: the matrix at hand becomes its pattern, with its Φ.
Outcome rotateObliquely(const BootstrapChain::Step& step, MatrixAtHand& m) {
  std::vector<int> rows, axes;
  if (!markedOf(step.rows, m.rows, rows) || !markedOf(step.axes, m.columns, axes)) return Outcome::NoRotation;
  const int p = static_cast<int>(rows.size()), k = static_cast<int>(axes.size());
  std::vector<double> part(static_cast<std::size_t>(p) * static_cast<std::size_t>(k));
  std::vector<int> variables;
  for (int i = 0; i < p; ++i) {
    // Keeps track of the chain's variables: marking rows 2 and 5 of a fresh matrix leaves {2, 5},
    // and a later step's row 1 is then variable 5.
    variables.push_back(m.variables[static_cast<std::size_t>(rows[static_cast<std::size_t>(i)])]);
    for (int j = 0; j < k; ++j)
      part[static_cast<std::size_t>(i * k + j)] =
          m.a[static_cast<std::size_t>(rows[static_cast<std::size_t>(i)] * m.columns + axes[static_cast<std::size_t>(j)])];
  }
  ObliqueResult rotated;
  // A rotation that ran but did not converge is dropped like one that failed.
  if (!ObliqueRotate(step.kind, part, p, k, step.settings, step.target, rotated) || !rotated.converged)
    return Outcome::NoRotation;
  m.a = std::move(rotated.pattern);
  // Φ of an earlier oblique step is replaced, not combined with the new one.
  m.phi = std::move(rotated.phi);
  m.rows = p;
  m.columns = k;
  m.variables = std::move(variables);
  return Outcome::Solved;
}

// Percentile interval and standard error of each of `count` entries over the used resamples.
void summarise(const std::vector<std::vector<double>>& values, const std::vector<Outcome>& outcome, std::size_t count,
               double level, std::vector<double>& lower, std::vector<double>& upper, std::vector<double>& se) {
  lower.assign(count, 0.0);
  upper.assign(count, 0.0);
  se.assign(count, 0.0);
  std::vector<double> column;
  // Each entry is summarised on its own, its values gathered from the solved resamples only; the
  // others may have left vectors that are empty or of another size.
  for (std::size_t e = 0; e < count; ++e) {
    column.clear();
    for (std::size_t b = 0; b < values.size(); ++b)
      if (outcome[b] == Outcome::Solved) column.push_back(values[b][e]);
    // With fewer than two values the entry keeps limits and error of 0.
    if (column.size() < 2) continue;
    // SortedQuantile works on sorted values.
    std::sort(column.begin(), column.end());
    // A level of .95 takes the quantiles at .025 and .975.
    lower[e] = SortedQuantile(column, (1.0 - level) / 2.0);
    upper[e] = SortedQuantile(column, 1.0 - (1.0 - level) / 2.0);
    double mean = 0.0;
    for (double x : column) mean += x;
    mean /= static_cast<double>(column.size());
    double ss = 0.0;
    for (double x : column) ss += (x - mean) * (x - mean);
    // The standard error is the standard deviation of the entry over the resamples, hence the
    // divisor one less than their number.
    se[e] = std::sqrt(ss / static_cast<double>(column.size() - 1));
  }
}

}  // namespace

ChainOutcome RunChain(const BootstrapChain& c, const std::vector<double>& r, int p, std::vector<double>& loadings,
                      std::vector<double>& phi, const std::vector<double>& sd) {
  for (double e : r)
    if (!std::isfinite(e)) return Outcome::NotConverged;  // a variable constant in a resample
  if (c.principalAxes) {
    loadings = principalAxes(r, p, c.k);
  } else {
    FactorModelResult model;
    // A fit that ends without converging is treated like no fit at all; a converged one with
    // Heywood cases is reported apart, so that the two can be counted separately.
    if (!FitFactorModel(c.method, r, p, c.k, model) || !model.converged) return Outcome::NotConverged;
    if (!model.heywood.empty()) return Outcome::Heywood;
    loadings = std::move(model.loadings);
  }
  // What the caller left in phi must go, because rotateAsCommand takes a Φ that is not empty as
  // the sign of an earlier oblique rotation.
  phi.clear();
  // Since m refers to loadings and phi, the state after the last step is the result and nothing
  // has to be copied back.
  MatrixAtHand m{loadings, phi, p, c.k, {}};
  m.variables.resize(static_cast<std::size_t>(p));
  for (int v = 0; v < p; ++v) m.variables[static_cast<std::size_t>(v)] = v;
  for (const BootstrapChain::Step& step : c.steps) {
    const Outcome outcome = step.oblique ? rotateObliquely(step, m) : rotateAsCommand(step, c, sd, m);
    // The first step that fails ends the chain; loadings and phi then hold an intermediate state,
    // so callers must look at the outcome first.
    if (outcome != Outcome::Solved) return outcome;
  }
  return Outcome::Solved;
}

bool BootstrapChain::hasPhi() const {
  for (const Step& step : steps)
    if (step.oblique) return true;
  return false;
}

int BootstrapChain::rows(int p) const {
  int rows = p;
  // An oblique step with marked rows cuts the matrix down to them, so the last such step decides:
  // marks of 6 and later 4 out of 10 variables give 4. Other steps keep all rows.
  for (const Step& step : steps)
    if (step.oblique && !step.rows.empty()) rows = static_cast<int>(step.rows.size());
  return rows;
}

BootstrapChain::Step ObliqueStep(ObliqueKind kind, const ObliqueSettings& settings) {
  // The rows and axes stay empty, which markedOf reads as all of them.
  BootstrapChain::Step step;
  step.oblique = true;
  step.kind = kind;
  step.settings = settings;
  return step;
}

bool RunBootstrap(const BootstrapRequest& q, BootstrapResult& result, const BootstrapProgress& progress) {
  result = BootstrapResult{};
  const int p = q.p, rows = q.chain.rows(p);
  const auto pk = q.pattern.size();
  // The number of columns follows from the size of the shown pattern; the test below catches a
  // pattern that does not divide evenly into rows.
  const int k = rows > 0 ? static_cast<int>(pk / static_cast<std::size_t>(rows)) : 0;
  // Checked before any resample runs, since the workers index cases and pattern by these sizes.
  // The negated test on the level also refuses NaN.
  if (!q.cases || q.n < 2 || p < 2 || q.chain.k < 1 || q.chain.k >= p ||
      q.cases->size() != static_cast<std::size_t>(q.n) * static_cast<std::size_t>(p) || k < 1 ||
      pk != static_cast<std::size_t>(rows) * static_cast<std::size_t>(k) || q.resamples < 2 || !(q.level > 0.0 && q.level < 1.0))
    return false;
  result.resamples = q.resamples;
  const auto total = static_cast<std::size_t>(q.resamples);
  // Each resample has its own slot, set up before the threads start, so the workers write without
  // locking.
  std::vector<std::vector<double>> loadings(total), phis(total);
  std::vector<Outcome> outcome(total, Outcome::NotConverged);
  const int threads = platform::WorkerThreads(q.threads);
  // Progress and cancelling are handled between groups, and a group gives each thread several
  // resamples. With 8 threads a group is 32, so 1000 resamples make 31 full groups and one of 8.
  const int group = std::max(4 * threads, 16);
  for (int first = 0; first < q.resamples; first += group) {
    const int count = std::min(group, q.resamples - first);
    platform::ParallelFor(count, threads, [&](int i) {
      const auto b = static_cast<std::size_t>(first + i);
      outcome[b] = runResample(q, first + i, loadings[b], phis[b]);
    });
    // Called on the calling thread while no worker runs. Cancelling still returns true, but with
    // only resamples and cancelled set: no counts and no intervals.
    if (progress && progress(first + count, q.resamples)) {
      result.cancelled = true;
      return true;
    }
  }
  // Counted after the parallel part, so the counters need no protection.
  for (Outcome o : outcome) {
    switch (o) {
      case Outcome::Solved: ++result.used; break;
      case Outcome::NotConverged: ++result.notConverged; break;
      case Outcome::Heywood: ++result.heywood; break;
      case Outcome::NoRotation: ++result.noRotation; break;
    }
  }
  summarise(loadings, outcome, pk, q.level, result.lower, result.upper, result.se);
  // Only an oblique step gives the solutions a Φ; without one the phi vectors are empty and must
  // not be indexed.
  if (q.chain.hasPhi())
    summarise(phis, outcome, static_cast<std::size_t>(k) * static_cast<std::size_t>(k), q.level, result.phiLower,
              result.phiUpper, result.phiSe);
  return true;
}

}  // namespace zk::numerics
