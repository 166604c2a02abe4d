// Symmetric eigenproblems through Eigen; see symmetric_eigen.h.
#include "numerics/symmetric_eigen.h"

#include <Eigen/Eigenvalues>

#include "numerics/row_major.h"

namespace zk::numerics {

// Solves symmetric eigenproblems with Eigen's self-adjoint solver and reverses its ascending
// order, so that the largest eigenvalue comes first.
std::vector<double> EigenvaluesDescending(const std::vector<double>& r, int p) {
  const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(FromRowMajor(r, p, p), Eigen::EigenvaluesOnly);
  std::vector<double> values(static_cast<std::size_t>(p));
  for (int k = 0; k < p; ++k) values[static_cast<std::size_t>(k)] = solver.eigenvalues()[p - 1 - k];
  return values;
}

SymmetricEigen EigenDescending(const std::vector<double>& r, int p) {
  // The solver reads only the lower triangle, so an asymmetric r would go unnoticed.
  const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(FromRowMajor(r, p, p));
  SymmetricEigen e;
  const std::size_t n = static_cast<std::size_t>(p);
  e.values.resize(n);
  e.vectors.resize(n * n);
  for (int k = 0; k < p; ++k) {
    const int from = p - 1 - k;  // Eigen sorts ascending
    e.values[static_cast<std::size_t>(k)] = solver.eigenvalues()[from];
    // An eigenvector is a column in Eigen but a run of p consecutive elements here: with p = 3, k
    // = 0 copies column 2 into vectors[0..2].
    for (int i = 0; i < p; ++i)
      e.vectors[static_cast<std::size_t>(k) * n + static_cast<std::size_t>(i)] = solver.eigenvectors()(i, from);
  }
  return e;
}

}  // namespace zk::numerics
