// Row-major matrices held in std::vector<double>, the form the numerics exchange with their
// callers, copied into Eigen matrices and back.
#pragma once

#include <Eigen/Core>
#include <vector>

namespace zk::numerics {

using RowMajorMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// The rows × cols matrix v holds row by row.
inline Eigen::MatrixXd FromRowMajor(const std::vector<double>& v, Eigen::Index rows, Eigen::Index cols) {
  return Eigen::Map<const RowMajorMatrix>(v.data(), rows, cols);
}

// m's elements row by row.
inline std::vector<double> ToRowMajor(const Eigen::MatrixXd& m) {
  std::vector<double> out(static_cast<std::size_t>(m.size()));
  Eigen::Map<RowMajorMatrix>(out.data(), m.rows(), m.cols()) = m;
  return out;
}

}  // namespace zk::numerics
