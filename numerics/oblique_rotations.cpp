// Gradient-projection oblique rotations and Promax; see oblique_rotations.h. Each criterion is
// a small struct whose value-and-gradient the iteration template inlines.
#include "numerics/oblique_rotations.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "numerics/column_order.h"
#include "numerics/row_major.h"

namespace zk::numerics {

namespace {

using Eigen::MatrixXd;
using Eigen::VectorXd;

// The criteria: value and gradient Gq = ∂f/∂L at a pattern L. Each keeps its work matrices, so
// that an evaluation inside the iteration allocates nothing.

// Direct Oblimin: f = ¼ Σ L² ∘ ((I − γ/p·11ᵀ) L² (11ᵀ − I)), gradient L ∘ X.
struct Oblimin {
  explicit Oblimin(double g) : gamma(g) {}
  double gamma;
  mutable MatrixXd l2, x;
  mutable VectorXd rowSum;
  mutable Eigen::RowVectorXd columnSum;
  double operator()(const MatrixXd& l, MatrixXd& gq) const {
    l2 = l.cwiseAbs2();
    rowSum = l2.rowwise().sum();
    x = (-l2).colwise() + rowSum;  // Σ over the other columns
    if (gamma != 0.0) {
      columnSum = x.colwise().sum();
      x.rowwise() -= (gamma / static_cast<double>(l.rows())) * columnSum;
    }
    gq = l.cwiseProduct(x);
    return 0.25 * l2.cwiseProduct(x).sum();
  }
};

// Geomin: f = Σᵢ (Πⱼ (λᵢⱼ² + ε))^(1/k), gradient (2/k)·λ/(λ² + ε)·fᵢ.
struct Geomin {
  explicit Geomin(double e) : epsilon(e) {}
  double epsilon;
  mutable MatrixXd l2;
  mutable VectorXd product;
  double operator()(const MatrixXd& l, MatrixXd& gq) const {
    const double k = static_cast<double>(l.cols());
    l2 = l.cwiseAbs2().array() + epsilon;
    product = (l2.array().log().rowwise().sum() / k).exp();
    gq = ((2.0 / k) * l.array() / l2.array()).colwise() * product.array();
    return product.sum();
  }
};

// Partially specified target: f = Σ W ∘ L², W = 1 where the target is 0; gradient 2·W ∘ L.
struct ZeroTarget {
  const MatrixXd* weight;
  double operator()(const MatrixXd& l, MatrixXd& gq) const {
    gq = 2.0 * weight->cwiseProduct(l);
    return weight->cwiseProduct(l.cwiseAbs2()).sum();
  }
};

struct Start {
  MatrixXd t;  // k × k, unit columns
  MatrixXd t0;  // where the iteration started
  double f = 0.0;
  double gradientNorm = 0.0;
  int iterations = 0;
  bool converged = false;
  bool aborted = false;
};

struct Poller {
  IterationPoll poll;
  void* context;
  int done = 0;  // iterations of the earlier starts, so the count keeps rising
  bool operator()(int iteration) const { return poll && poll(done + iteration, context); }
};

// The rotation T with what depends on it: T⁻¹, the pattern L = A·T⁻ᵀ, the criterion's value and
// gradient Gq there, and the projected gradient.
struct RotationPoint {
  MatrixXd t, tInverse, l, gq, gp;
  double f = 0.0;
};

// Work space of one iteration, sized once per start.
struct GpaWork {
  Eigen::PartialPivLU<MatrixXd> lu;
  MatrixXd lgq, g, x, step, h, sm, ym;
  Eigen::RowVectorXd tg;
  VectorXd hy;
  GpaWork(Eigen::Index k) : lu(k), lgq(k, k), g(k, k), x(k, k), step(k, k), h(k * k, k * k), sm(k, k), ym(k, k),
                            tg(k), hy(k * k) {}
};

// Fills the point for point.t: its inverse, pattern, criterion and the gradient of f(A·T⁻ᵀ) in T,
// −(Lᵀ·Gq·T⁻¹)ᵀ, projected on the tangent space of matrices with unit columns at T. False when T
// is singular or the criterion not finite.
template <typename Criterion>
bool Evaluate(const MatrixXd& a, const Criterion& criterion, RotationPoint& point, GpaWork& w) {
  w.lu.compute(point.t);
  point.tInverse = w.lu.inverse();
  if (!point.tInverse.allFinite()) return false;
  point.l.noalias() = a * point.tInverse.transpose();
  point.f = criterion(point.l, point.gq);
  if (!std::isfinite(point.f)) return false;
  w.lgq.noalias() = point.l.transpose() * point.gq;
  w.g.noalias() = -(point.tInverse.transpose() * w.lgq.transpose());
  w.tg = point.t.cwiseProduct(w.g).colwise().sum();
  point.gp = w.g - point.t * w.tg.asDiagonal();
  return true;
}

// Gradient projection from the rotation t (Jennrich's GPF): the gradient in T is projected on
// the tangent space of matrices with unit columns, T moves against it and its columns are
// scaled back to unit length. The step is scaled by a BFGS estimate of the inverse Hessian
// built from the projected gradients, so that the iteration converges superlinearly where
// plain GPF crawls (flat criteria, random data); a non-descent direction restarts it as the
// plain gradient step. Where the criterion no longer changes beyond rounding, a step is also
// taken when it makes the gradient smaller, so the norm can go on down to the tolerance.
template <typename Criterion>
Start Iterate(const MatrixXd& a, const MatrixXd& t0, const Criterion& criterion, const Poller& poll) {
  Start s;
  const Eigen::Index k = a.cols(), n = k * k;
  GpaWork w(k);
  RotationPoint at, trial;
  at.t = t0;
  if (!Evaluate(a, criterion, at, w)) {
    s.t = t0;
    s.f = std::numeric_limits<double>::infinity();
    return s;
  }
  trial = at;
  w.h.setIdentity();
  bool scaled = false;
  for (s.iterations = 0;; ++s.iterations) {
    s.gradientNorm = at.gp.norm();
    if (s.gradientNorm < kObliqueTolerance) {
      s.converged = true;
      break;
    }
    if (s.iterations == kObliqueMaxIterations) break;
    if ((s.iterations & 15) == 0 && poll(s.iterations)) {
      s.aborted = true;
      break;
    }
    Eigen::Map<VectorXd>(w.step.data(), n).noalias() = -(w.h * Eigen::Map<const VectorXd>(at.gp.data(), n));
    double slope = w.step.cwiseProduct(at.gp).sum();
    if (slope >= 0.0) {
      w.h.setIdentity();
      scaled = false;
      w.step = -at.gp;
      slope = -s.gradientNorm * s.gradientNorm;
    }
    const double rounding = 8.0 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::fabs(at.f));
    bool accepted = false;
    double length = 1.0;
    for (int halving = 0; halving < 40 && !accepted; ++halving, length *= 0.5) {
      w.x = at.t + length * w.step;
      trial.t = w.x * w.x.colwise().norm().cwiseInverse().asDiagonal();
      if (!Evaluate(a, criterion, trial, w)) continue;
      accepted = trial.f <= at.f + 1e-4 * length * slope ||
                 (trial.f - at.f <= rounding && trial.gp.norm() < s.gradientNorm);
    }
    if (!accepted) break;  // the arithmetic allows no more
    w.sm = trial.t - at.t;
    w.ym = trial.gp - at.gp;
    const Eigen::Map<const VectorXd> sv(w.sm.data(), n), yv(w.ym.data(), n);
    const double sy = sv.dot(yv);
    if (sy > 1e-16 * sv.norm() * yv.norm()) {
      if (!scaled) {
        w.h *= sy / yv.squaredNorm();
        scaled = true;
      }
      w.hy.noalias() = w.h * yv;
      const double rho = 1.0 / sy, c = rho * rho * yv.dot(w.hy) + rho;
      w.h.noalias() += (c * sv) * sv.transpose();
      w.h.noalias() -= (rho * w.hy) * sv.transpose();
      w.h.noalias() -= (rho * sv) * w.hy.transpose();
    }
    std::swap(at, trial);
  }
  s.t = at.t;
  s.f = at.f;
  return s;
}

// Random orthogonal k × k matrices: the Q of the QR factorisation of standard-normal matrices.
MatrixXd RandomOrthogonal(std::mt19937_64& generator, Eigen::Index k) {
  std::normal_distribution<double> normal;
  MatrixXd m(k, k);
  for (Eigen::Index i = 0; i < m.size(); ++i) m.data()[i] = normal(generator);
  Eigen::HouseholderQR<MatrixXd> qr(m);
  return qr.householderQ() * MatrixXd::Identity(k, k);
}

template <typename Criterion>
Start BestOfStarts(const MatrixXd& a, const Criterion& criterion, int randomStarts, Poller poll, ObliqueResult& out) {
  std::mt19937_64 generator(kRandomStartSeed);
  std::vector<Start> runs;
  const Eigen::Index k = a.cols();
  for (int start = 0; start <= randomStarts; ++start) {
    const MatrixXd t0 = start == 0 ? MatrixXd::Identity(k, k) : RandomOrthogonal(generator, k);
    runs.push_back(Iterate(a, t0, criterion, poll));
    runs.back().t0 = t0;
    poll.done += runs.back().iterations;
    if (runs.back().aborted) break;
  }
  out.starts = static_cast<int>(runs.size());
  const Start best = *std::min_element(runs.begin(), runs.end(), [](const Start& x, const Start& y) { return x.f < y.f; });
  out.startsAtBest = static_cast<int>(std::count_if(runs.begin(), runs.end(), [&](const Start& r) {
    return std::fabs(r.f - best.f) <= 1e-8 * std::max(1.0, std::fabs(best.f));
  }));
  out.aborted = runs.back().aborted;
  return best;
}

// Columns by descending sum of squares with positive sums; Φ's rows and columns follow.
void OrderSolution(MatrixXd& pattern, MatrixXd& phi) {
  const ColumnOrder order = DescendingColumns(pattern);
  const Eigen::Index k = pattern.cols();
  MatrixXd phi2(k, k);
  for (Eigen::Index i = 0; i < k; ++i)
    for (Eigen::Index j = 0; j < k; ++j) {
      const std::size_t oi = static_cast<std::size_t>(i), oj = static_cast<std::size_t>(j);
      phi2(i, j) = order.sign[oi] * order.sign[oj] * phi(order.from[oi], order.from[oj]);
    }
  pattern = Arranged(pattern, order);
  phi = phi2;
}

void Promax(const MatrixXd& a, double power, MatrixXd& pattern, MatrixXd& phi) {
  std::vector<double> x = ToRowMajor(a);
  KaiserVarimax(x, static_cast<int>(a.rows()), static_cast<int>(a.cols()));
  const MatrixXd v = FromRowMajor(x, a.rows(), a.cols());
  const MatrixXd q = v.cwiseProduct(v.cwiseAbs().array().pow(power - 1.0).matrix());
  MatrixXd u = (v.transpose() * v).ldlt().solve(v.transpose() * q);
  const VectorXd d = (u.transpose() * u).inverse().diagonal();
  u = u * d.cwiseSqrt().asDiagonal();
  pattern = v * u;
  const MatrixXd ui = u.inverse();
  phi = ui * ui.transpose();
}

}  // namespace

std::vector<double> ThresholdTarget(const std::vector<double>& loadings, int p, int k, double threshold) {
  std::vector<double> t(static_cast<std::size_t>(p) * static_cast<std::size_t>(k));
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = std::fabs(loadings[i]) >= threshold ? 1.0 : 0.0;
  return t;
}

bool ObliqueRotate(ObliqueKind kind, const std::vector<double>& a, int p, int k, const ObliqueSettings& settings,
                   const std::vector<double>& target, ObliqueResult& out, IterationPoll poll, void* pollContext) {
  const std::size_t size = static_cast<std::size_t>(p) * static_cast<std::size_t>(k);
  if (p < 1 || k < 1 || a.size() != size || (kind == ObliqueKind::Target && target.size() != size)) return false;
  for (double e : a)
    if (!std::isfinite(e)) return false;
  out = ObliqueResult{};
  out.p = p;
  out.k = k;
  MatrixXd am = FromRowMajor(a, p, k);
  VectorXd rowLength = VectorXd::Ones(p);
  if (settings.kaiser && kind != ObliqueKind::Promax) {
    rowLength = am.rowwise().norm();
    for (int i = 0; i < p; ++i)
      if (rowLength[i] > 0.0) am.row(i) /= rowLength[i];
  }
  MatrixXd pattern, phi;
  if (kind == ObliqueKind::Promax) {
    // Promax has no iteration of its own to poll; an ESC already typed still stops it.
    if (poll && poll(0, pollContext)) {
      out.aborted = true;
      return true;
    }
    Promax(am, settings.promaxPower, pattern, phi);
  } else {
    const Poller poller{poll, pollContext};
    const MatrixXd weight = (1.0 - FromRowMajor(target.empty() ? std::vector<double>(size, 1.0) : target, p, k).array()).matrix();
    Start best;
    switch (kind) {
      case ObliqueKind::Oblimin: best = BestOfStarts(am, Oblimin{settings.gamma}, settings.randomStarts, poller, out); break;
      case ObliqueKind::Geomin: best = BestOfStarts(am, Geomin{settings.epsilon}, settings.randomStarts, poller, out); break;
      default: best = BestOfStarts(am, ZeroTarget{&weight}, settings.randomStarts, poller, out); break;
    }
    if (out.aborted) return true;
    out.criterion = best.f;
    out.gradientNorm = best.gradientNorm;
    out.iterations = best.iterations;
    out.converged = best.converged;
    out.start = ToRowMajor(best.t0);
    pattern = am * best.t.inverse().transpose();
    phi = best.t.transpose() * best.t;
  }
  for (int i = 0; i < p; ++i)
    if (rowLength[i] > 0.0) pattern.row(i) *= rowLength[i];
  // Φ is a correlation matrix: its unit diagonal and its symmetry hold exactly, not to rounding.
  phi = (0.5 * (phi + phi.transpose())).eval();
  phi.diagonal().setOnes();
  OrderSolution(pattern, phi);
  out.pattern = ToRowMajor(pattern);
  out.phi = ToRowMajor(phi);
  return true;
}

double ObliqueCriterionValue(ObliqueKind kind, const std::vector<double>& pattern, int p, int k,
                             const ObliqueSettings& settings, const std::vector<double>& target) {
  const MatrixXd l = FromRowMajor(pattern, p, k);
  MatrixXd gq;
  switch (kind) {
    case ObliqueKind::Oblimin: return Oblimin{settings.gamma}(l, gq);
    case ObliqueKind::Geomin: return Geomin{settings.epsilon}(l, gq);
    case ObliqueKind::Target: {
      const MatrixXd weight = (1.0 - FromRowMajor(target, p, k).array()).matrix();
      return ZeroTarget{&weight}(l, gq);
    }
    default: return 0.0;
  }
}

std::vector<double> StructureMatrix(const std::vector<double>& pattern, const std::vector<double>& phi, int p, int k) {
  return ToRowMajor(FromRowMajor(pattern, p, k) * FromRowMajor(phi, k, k));
}

void KaiserVarimax(std::vector<double>& a, int p, int k) { Orthomax(a, p, k, 1.0, true); }

void Orthomax(std::vector<double>& a, int p, int k, double gamma, bool kaiser) {
  Eigen::Map<RowMajorMatrix> l(a.data(), p, k);
  VectorXd h = kaiser ? VectorXd(l.rowwise().norm()) : VectorXd::Ones(p);
  for (int i = 0; i < p; ++i)
    if (h[i] > 0.0) l.row(i) /= h[i];
  // The angle for each pair: tan 4φ = (D − γ·2AB/p) / (C − γ·(A² − B²)/p) (Kaiser's for γ = 1).
  for (int sweep = 0; sweep < 1000; ++sweep) {
    double largest = 0.0;
    for (int j = 0; j < k - 1; ++j)
      for (int m = j + 1; m < k; ++m) {
        double sa = 0, sb = 0, sc = 0, sd = 0;
        for (int i = 0; i < p; ++i) {
          const double x = l(i, j), y = l(i, m);
          const double u = x * x - y * y, v = 2.0 * x * y;
          sa += u;
          sb += v;
          sc += u * u - v * v;
          sd += 2.0 * u * v;
        }
        const double phi = 0.25 * std::atan2(sd - gamma * 2.0 * sa * sb / p, sc - gamma * (sa * sa - sb * sb) / p);
        largest = std::max(largest, std::fabs(phi));
        const double c = std::cos(phi), s = std::sin(phi);
        for (int i = 0; i < p; ++i) {
          const double x = l(i, j), y = l(i, m);
          l(i, j) = c * x + s * y;
          l(i, m) = -s * x + c * y;
        }
      }
    if (largest < 1e-15) break;
  }
  for (int i = 0; i < p; ++i) l.row(i) *= h[i];
}

}  // namespace zk::numerics
