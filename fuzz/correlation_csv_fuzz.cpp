// Fuzz target: a correlation or covariance matrix given as CSV, recognised by its start and
// read in full. An accepted matrix has 1..200 variables and holds varCount² numbers with a
// unit diagonal (correlations) or a positive one (covariances kept).
#include <cmath>

#include "fuzz/fuzz_support.h"
#include "input/correlation_csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk::input;
  zk::fuzz::QuietPlatform();
  const std::string_view bytes = zk::fuzz::bytesOf(data, size);
  (void)LooksLikeMatrixCsv(bytes.substr(0, 4096));
  const bool keep = size > 0 && (data[0] & 1);
  CorrelationInput in;
  const MatrixCsv result = ParseCorrelationCsv(bytes, keep, in);
  if (result == MatrixCsv::Refused) zk::fuzz::Check(!in.error.empty(), "a refusal names its reason");
  if (result != MatrixCsv::Matrix) return 0;
  const int p = in.varCount;
  zk::fuzz::Check(p >= 1 && p <= zk::kMaxVars, "variable count");
  zk::fuzz::Check(in.matrix.size() == static_cast<std::size_t>(p) * static_cast<std::size_t>(p), "matrix size");
  for (int i = 0; i < p; ++i) {
    const double d = in.matrix[static_cast<std::size_t>(i) * static_cast<std::size_t>(p + 1)];
    zk::fuzz::Check(keep && in.covariance ? d > 0 : std::fabs(d - 1.0) < 1e-9, "diagonal");
  }
  return 0;
}
