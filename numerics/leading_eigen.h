// The k largest eigenpairs of a symmetric matrix without all p eigenvectors: the matrix is
// brought to tridiagonal form T by Householder reflections, all its eigenvalues come from the
// implicit QL iteration of T without vectors, and only the k vectors wanted are found, by inverse
// iteration on T and one application of the reflections. Less than half the cost of a full
// eigendecomposition at p = 200 with the same values to the last bits, and no allocation once
// sized: what the searches of the factor models (factor_models.cpp) evaluate hundreds of times.
// (The sum over the small eigenvalues could come from T's log det and trace with bisection for
// the k largest only; measured, its rounding changed the searches' paths by more than 1e-10.)
#pragma once

#include <Eigen/Dense>

namespace zk::numerics {

class LeadingEigen {
 public:
  explicit LeadingEigen(int p = 0);

  // Decomposes the symmetric m (p × p); k vectors (0 ≤ k ≤ p). False when the QL iteration did
  // not converge (values and vectors are then not to be used).
  bool compute(const Eigen::MatrixXd& m, int k);

  // All p eigenvalues, largest first.
  const Eigen::VectorXd& values() const { return values_; }
  // p × k: the unit eigenvectors of values()[0 … k − 1], orthogonal to each other.
  const Eigen::MatrixXd& vectors() const { return vectors_; }

 private:
  void resize(int p);
  // Inverse iteration on the tridiagonal matrix for the eigenvalue lambda into column j of z_.
  void inverseIteration(double lambda, int j, double norm);

  Eigen::Tridiagonalization<Eigen::MatrixXd> tri_;
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> ql_;
  Eigen::VectorXd diag_, sub_, values_;
  Eigen::MatrixXd z_, vectors_;
  // The pivoted LU factors of T − σI (three bands of U, the multipliers, the row swaps) and the
  // right-hand side of the iteration.
  Eigen::VectorXd u0_, u1_, u2_, mult_, x_;
  Eigen::Array<bool, Eigen::Dynamic, 1> swapped_;
  Eigen::VectorXd workspace_;
};

}  // namespace zk::numerics
