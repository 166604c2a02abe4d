// Φ carried through rotations of its pattern; see carried_phi.h.
#include "numerics/carried_phi.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

namespace zk::numerics {

namespace {

using RowMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
using ConstMap = Eigen::Map<const RowMatrix>;

std::vector<double> toVector(const RowMatrix& m) { return std::vector<double>(m.data(), m.data() + m.size()); }

}  // namespace

CarriedPhi CarryFactorCorrelations(const std::vector<double>& p0, const std::vector<double>& phi0,
                                   const std::vector<double>& p, int rows, int k) {
  // NotARotation with empty t and phi is the default, so an early return that sets nothing refuses
  // to carry Φ.
  CarriedPhi out;
  const std::size_t size = static_cast<std::size_t>(rows) * static_cast<std::size_t>(k);
  if (k < 1 || rows < k || p0.size() != size || p.size() != size ||
      phi0.size() != static_cast<std::size_t>(k) * static_cast<std::size_t>(k))
    return out;
  const ConstMap a0(p0.data(), rows, k), a(p.data(), rows, k), phi(phi0.data(), k, k);
  if (!a.allFinite()) return out;
  const double scale = std::max(1.0, a0.cwiseAbs().maxCoeff());
  // Tested before the rank, so a pattern that has not moved gets its own Φ back bit for bit, even
  // where p0 could not determine T.
  if ((a - a0).cwiseAbs().maxCoeff() <= 1e-15 * scale) {
    out.change = PatternChange::Unchanged;
    out.t = toVector(RowMatrix::Identity(k, k));
    out.phi = phi0;
    return out;
  }
  // T: the least-squares solution of P₀·T = P; a rotation when it reproduces P and is orthogonal.
  const Eigen::ColPivHouseholderQR<RowMatrix> qr(a0);
  if (qr.rank() < k) return out;
  const RowMatrix t = qr.solve(RowMatrix(a));
  const double fit = (a0 * t - a).cwiseAbs().maxCoeff();
  const double orthogonality = (t.transpose() * t - RowMatrix::Identity(k, k)).cwiseAbs().maxCoeff();
  // Written as negated comparisons so that a NaN is refused too. Both tests are needed: doubling
  // one axis fits P₀·T exactly, yet puts a 4 on the diagonal of TᵀT, off by 3.
  if (!(fit <= kCarryTolerance * scale) || !(orthogonality <= kCarryTolerance)) return out;
  out.change = PatternChange::Rotated;
  out.t = toVector(t);
  RowMatrix carried = t.transpose() * phi * t;
  // eval() finishes the sum before carried is overwritten; without it the transpose would read
  // elements already replaced.
  carried = 0.5 * (carried + carried.transpose()).eval();  // symmetric to the last bit
  out.phi = toVector(carried);
  return out;
}

}  // namespace zk::numerics
