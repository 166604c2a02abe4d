// The common order of factor solutions: columns by descending sum of squares (ties keep their
// place), each turned so that its sum is not negative.
#pragma once

#include <Eigen/Core>
#include <algorithm>
#include <numeric>
#include <vector>

namespace zk::numerics {

// Column j of the ordered solution is sign[j] times column from[j] of the original.
struct ColumnOrder {
  std::vector<Eigen::Index> from;
  std::vector<double> sign;
};

template <class M>
ColumnOrder DescendingColumns(const Eigen::MatrixBase<M>& m) {
  const Eigen::Index k = m.cols();
  ColumnOrder o;
  o.from.resize(static_cast<std::size_t>(k));
  std::iota(o.from.begin(), o.from.end(), Eigen::Index{0});
  const Eigen::VectorXd sums = m.colwise().squaredNorm().transpose();
  std::stable_sort(o.from.begin(), o.from.end(), [&](Eigen::Index x, Eigen::Index y) { return sums[x] > sums[y]; });
  for (Eigen::Index from : o.from) o.sign.push_back(m.col(from).sum() < 0.0 ? -1.0 : 1.0);
  return o;
}

// m's columns in the order o.
template <class M>
Eigen::MatrixXd Arranged(const Eigen::MatrixBase<M>& m, const ColumnOrder& o) {
  Eigen::MatrixXd out(m.rows(), m.cols());
  for (std::size_t j = 0; j < o.from.size(); ++j)
    out.col(static_cast<Eigen::Index>(j)) = o.sign[j] * m.col(o.from[j]);
  return out;
}

}  // namespace zk::numerics
