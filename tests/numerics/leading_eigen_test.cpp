// The leading eigenpairs through the tridiagonal form against Eigen's full decomposition: every
// eigenvalue, and the k leading vectors as unit, orthogonal eigenvectors (A v = λ v), also where
// the leading eigenvalues are equal or nearly so, and at the sizes that end the loops.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <random>

#include "numerics/leading_eigen.h"

namespace zk::numerics {
namespace {

using Eigen::MatrixXd;
using Eigen::VectorXd;

// Q diag(values) Qᵀ with a random orthogonal Q.
MatrixXd WithEigenvalues(const VectorXd& values, unsigned seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> d;
  const auto p = values.size();
  MatrixXd g(p, p);
  for (Eigen::Index i = 0; i < p; ++i)
    for (Eigen::Index j = 0; j < p; ++j) g(i, j) = d(gen);
  const MatrixXd q = Eigen::HouseholderQR<MatrixXd>(g).householderQ();
  return q * values.asDiagonal() * q.transpose();
}

TEST(LeadingEigen, ValuesAndVectorsOfTheLeadingPairs) {
  struct Case {
    const char* what;
    VectorXd values;
    int k;
  };
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> u(0.05, 3.0);
  VectorXd spread(60), pairs(30), cluster(40);
  for (auto& v : spread) v = u(gen);
  for (Eigen::Index i = 0; i < pairs.size(); ++i) pairs[i] = 1.0 + static_cast<double>(i / 2);  // 2-fold
  for (Eigen::Index i = 0; i < cluster.size(); ++i) cluster[i] = i < 5 ? 4.0 + 1e-9 * static_cast<double>(i) : u(gen);
  const Case cases[] = {
      {"distinct values", spread, 10},
      {"every value twice", pairs, 6},
      {"five nearly equal leading values", cluster, 5},
      {"no vectors", spread, 0},
      {"all vectors", pairs, 30},
      {"one by one", VectorXd::Constant(1, 2.5), 1},
      {"two by two", (VectorXd(2) << 1.0, -3.0).finished(), 2},
  };
  unsigned seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MatrixXd a = WithEigenvalues(c.values, seed++);
    LeadingEigen leading;
    ASSERT_TRUE(leading.compute(a, c.k));
    const Eigen::SelfAdjointEigenSolver<MatrixXd> full(a);
    const VectorXd expected = full.eigenvalues().reverse();
    const double scale = expected.cwiseAbs().maxCoeff();
    ASSERT_EQ(leading.values().size(), expected.size());
    EXPECT_LT((leading.values() - expected).cwiseAbs().maxCoeff(), 1e-13 * scale);
    const MatrixXd& v = leading.vectors();
    ASSERT_EQ(v.cols(), c.k);
    if (c.k == 0) continue;
    EXPECT_LT((v.transpose() * v - MatrixXd::Identity(c.k, c.k)).cwiseAbs().maxCoeff(), 1e-12);
    const MatrixXd residual = a * v - v * leading.values().head(c.k).asDiagonal();
    EXPECT_LT(residual.cwiseAbs().maxCoeff(), 1e-12 * scale);
  }
}

TEST(LeadingEigen, ReusedForAnotherMatrixOfTheSameSize) {
  VectorXd values(20);
  for (Eigen::Index i = 0; i < 20; ++i) values[i] = 0.5 + 0.1 * static_cast<double>(i);
  LeadingEigen leading(20);
  for (unsigned seed : {5u, 6u}) {
    const MatrixXd a = WithEigenvalues(values, seed);
    ASSERT_TRUE(leading.compute(a, 3));
    EXPECT_NEAR(leading.values()[0], 2.4, 1e-13);
    EXPECT_LT((a * leading.vectors().col(2) - 2.2 * leading.vectors().col(2)).norm(), 1e-12);
  }
}

}  // namespace
}  // namespace zk::numerics
