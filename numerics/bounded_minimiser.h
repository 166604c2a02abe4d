// A quasi-Newton minimiser under box bounds: BFGS on the variables not held at a bound, with a
// projected backtracking line search. Serves the ML and MINRES searches over the uniquenesses
// (factor_models.*); the objective is given as a callable that also returns the gradient.
#pragma once

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>

namespace zk::numerics {

struct BoundedSearch {
  double lower = 0.0, upper = 1.0;
  double gradientTolerance = 1e-10;  // on the largest projected gradient component
  // Where rounding allows no further step, a largest projected gradient below this counts as
  // converged at once. Above it the search tries plain steepest descent once more; when that
  // too finds no lower point at any step length, the objective is at its optimum to rounding
  // (the gradient is at the rounding limit, as with nearly singular matrices) and the search
  // counts as converged as well.
  double stallTolerance = 1e-6;
  int maxIterations = 1000;
  int iterations = 0;
  bool converged = false;
  bool aborted = false;
};

// evaluate(x, g) returns f(x) and fills g; poll(iteration) returns true to stop. x is moved
// into the box first and holds the best point found at the end.
template <typename Evaluate, typename Poll>
double MinimiseBounded(Evaluate&& evaluate, Poll&& poll, Eigen::VectorXd& x, BoundedSearch& search) {
  const Eigen::Index n = x.size();
  x = x.cwiseMax(search.lower).cwiseMin(search.upper);
  Eigen::VectorXd g(n), gNew(n), xNew(n), d(n), gFree(n), s(n), y(n), hy(n);
  double f = evaluate(x, g);
  Eigen::MatrixXd h = Eigen::MatrixXd::Identity(n, n);  // inverse Hessian of the free part
  bool scaled = false;
  const auto heldAtBound = [&](const Eigen::VectorXd& at, const Eigen::VectorXd& grad, Eigen::Index i) {
    return (at[i] <= search.lower && grad[i] > 0.0) || (at[i] >= search.upper && grad[i] < 0.0);
  };
  // The largest gradient component of the variables not held at a bound.
  const auto projectedGradient = [&](const Eigen::VectorXd& at, const Eigen::VectorXd& grad) {
    double largest = 0.0;
    for (Eigen::Index i = 0; i < n; ++i)
      if (!heldAtBound(at, grad, i)) largest = std::max(largest, std::fabs(grad[i]));
    return largest;
  };
  Eigen::Array<bool, Eigen::Dynamic, 1> held(n), heldBefore(n);
  bool steepestTried = false;  // the last direction that found no lower point was the gradient's
  for (Eigen::Index i = 0; i < n; ++i) held[i] = heldAtBound(x, g, i);
  for (search.iterations = 0; search.iterations < search.maxIterations; ++search.iterations) {
    const double largest = projectedGradient(x, g);
    if (largest < search.gradientTolerance) {
      search.converged = true;
      break;
    }
    if (poll(search.iterations + 1)) {
      search.aborted = true;
      break;
    }
    gFree = g;
    for (Eigen::Index i = 0; i < n; ++i)
      if (held[i]) gFree[i] = 0.0;
    d = -(h * gFree);
    for (Eigen::Index i = 0; i < n; ++i)
      if (held[i]) d[i] = 0.0;
    if (d.dot(gFree) >= 0.0) {  // not a descent direction: start the curvature afresh
      h.setIdentity();
      scaled = false;
      d = -gFree;
    }
    double t = 1.0, fNew = f;
    bool accepted = false;
    for (int halving = 0; halving < 60; ++halving, t *= 0.5) {
      xNew = (x + t * d).cwiseMax(search.lower).cwiseMin(search.upper);
      if (xNew == x) break;  // the step no longer moves x: no point of the line is left to try
      fNew = evaluate(xNew, gNew);
      if (!std::isfinite(fNew)) continue;
      // Sufficient decrease; or, where f no longer changes beyond rounding, a smaller gradient.
      const bool flat = fNew - f <= 8.0 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::fabs(f));
      if (fNew <= f + 1e-4 * g.dot(xNew - x) || (flat && projectedGradient(xNew, gNew) < largest)) {
        accepted = true;
        break;
      }
    }
    if (!accepted) {  // no decrease along the direction: the arithmetic allows no more
      if (largest >= search.stallTolerance && !steepestTried) {
        steepestTried = true;  // once more along −g from a fresh curvature
        h.setIdentity();
        scaled = false;
        continue;
      }
      search.converged = true;
      break;
    }
    steepestTried = false;
    s = xNew - x;
    y = gNew - g;
    x = xNew;
    f = fNew;
    g = gNew;
    heldBefore = held;
    for (Eigen::Index i = 0; i < n; ++i) held[i] = heldAtBound(x, g, i);
    if ((held != heldBefore).any()) {
      h.setIdentity();
      scaled = false;
      continue;
    }
    const double sy = s.dot(y);
    if (sy <= 1e-16 * s.norm() * y.norm()) continue;
    if (!scaled) {
      h *= sy / y.squaredNorm();
      scaled = true;
    }
    hy.noalias() = h * y;
    const double rho = 1.0 / sy;
    h += (rho * rho * y.dot(hy) + rho) * (s * s.transpose()) - rho * (hy * s.transpose() + s * hy.transpose());
  }
  return f;
}

}  // namespace zk::numerics
