// Correlation matrices of N independent standard-normal cases, drawn without the cases: the
// scatter matrix of N centred normal cases is Wishart(I, N − 1), and its Bartlett
// decomposition gives it from p(p + 1)/2 random numbers and one triangular product, whatever N.
// Also the random numbers behind it (xoshiro256**, normals, chi-squares) and the seeds.
#pragma once

#include <cstdint>
#include <vector>

namespace zk::numerics {

// The seed of the simulations when the caller names none, and the seed of replication `index`
// of a run with seed `seed` (each replication its own stream: the same numbers on any number
// of threads).
constexpr std::uint64_t kDefaultSimulationSeed = 0x5A454C4B4F52414EULL;
constexpr std::uint64_t ReplicationSeed(std::uint64_t seed, int index) {
  return seed + static_cast<std::uint64_t>(index);
}

// SplitMix64 (Steele, Lea & Flood): the next number of the stream whose state is x; x moves on.
constexpr std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// xoshiro256** (Blackman & Vigna) seeded through SplitMix64, with standard normals by the polar
// method and chi-squares by Marsaglia & Tsang's gamma method.
class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed);
  double uniform();  // [0, 1)
  double normal();
  double chiSquare(double df);  // df > 0

 private:
  std::uint64_t bits();
  std::uint64_t s_[4];
  double spare_ = 0.0;
  bool haveSpare_ = false;
};

// The work space of one draw (reused across replications: a draw allocates nothing once it has
// the size).
struct WishartDraw {
  int p = 0;
  int rank = 0;            // min(p, N − 1): the rank of the drawn R
  std::vector<double> b;   // p × p row-major, lower triangular: the rows of the Bartlett factor
                           // scaled to unit length, so that R = B Bᵀ (columns ≥ rank are 0)
  std::vector<double> r;   // p × p row-major: the correlation matrix, both triangles
  std::vector<double> inv; // work space of the squared multiple correlations
};

// Draws the correlation matrix of `cases` (≥ 2) standard-normal cases of p variables from
// `seed` into w.b and w.r.
void DrawWishartCorrelation(int p, long long cases, std::uint64_t seed, WishartDraw& w);

// The squared multiple correlations 1 − 1/(R⁻¹)ᵢᵢ of the last draw, from the inverse of its
// triangular factor; false when R is singular (rank < p), out unchanged.
bool DrawnSquaredMultipleCorrelations(WishartDraw& w, double* out);

}  // namespace zk::numerics
