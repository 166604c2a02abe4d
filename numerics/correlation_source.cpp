// Choosing and forming the correlation matrix of the live set; see correlation_source.h.
#include "numerics/correlation_source.h"

#include <cmath>
#include <cstddef>
#include <map>

#include "dataset/analysis_set.h"
#include "dataset/analysis_variables.h"
#include "dataset/data_source.h"
#include "platform/cp437.h"

namespace zk {

namespace numerics {

namespace {

bool readerKind(SourceKind kind) {
  return kind == SourceKind::RawPair || kind == SourceKind::DbaseTable || kind == SourceKind::Table ||
         kind == SourceKind::CorrelationTable;
}

// order[v − 1] := the reader's index (0-based) of live variable v. The reader's matrix still
// describes the live set at the top level when the live variables are the reader's, each once,
// in any order (a sort permutes them); an inserted, deleted or renamed variable, or a
// sub-analysis, breaks that and L·L' is used instead. Without recorded names only the unchanged
// count in the top level is checked.
bool readerOrder(const AnalysisSet& s, const DataSource& src, std::vector<int>& order) {
  if (!readerKind(src.kind) || src.varCount <= 0 || s.level > 1 || s.varCount != src.varCount) return false;
  const std::size_t p = static_cast<std::size_t>(src.varCount);
  if (src.correlation.size() != p * p) return false;
  order.assign(p, 0);
  if (src.varNames.size() != p) {
    for (std::size_t v = 0; v < p; ++v) order[v] = static_cast<int>(v);
    return true;
  }
  std::map<std::string, int> index;
  for (std::size_t v = 0; v < p; ++v)
    if (!index.emplace(src.varNames[v], static_cast<int>(v)).second) {
      // Repeated names: only the reader's own order can be trusted.
      for (std::size_t w = 0; w < p; ++w) {
        if (s.varNames[static_cast<int>(w) + 1].str() != src.varNames[w]) return false;
        order[w] = static_cast<int>(w);
      }
      return true;
    }
  std::vector<bool> used(p, false);
  for (std::size_t v = 0; v < p; ++v) {
    const auto it = index.find(s.varNames[static_cast<int>(v) + 1].str());
    if (it == index.end() || used[static_cast<std::size_t>(it->second)]) return false;
    used[static_cast<std::size_t>(it->second)] = true;
    order[v] = it->second;
  }
  return true;
}

// The reader's matrix in the live order, scaled to unit diagonal (a covariance load gives
// covariances). False when a variance is not positive.
bool readerCorrelation(const DataSource& src, const std::vector<int>& order, std::vector<double>& r) {
  const std::size_t p = order.size();
  const std::size_t q = static_cast<std::size_t>(src.varCount);
  std::vector<double> scale(p);
  for (std::size_t i = 0; i < p; ++i) {
    const double d = src.correlation[static_cast<std::size_t>(order[i]) * (q + 1)];
    if (!(d > 0.0)) return false;
    scale[i] = 1.0 / std::sqrt(d);
  }
  r.assign(p * p, 0.0);
  for (std::size_t i = 0; i < p; ++i)
    for (std::size_t j = 0; j < p; ++j) {
      const double c = src.correlation[static_cast<std::size_t>(order[i]) * q + static_cast<std::size_t>(order[j])];
      r[i * p + j] = i == j ? 1.0 : c * scale[i] * scale[j];
    }
  return true;
}

// r := L·L' over all axes of the stored loadings; false when a diagonal element is off 1 by
// more than the tolerance (axes deleted, communalities split off, covariance loadings, or a
// matrix that is no loading matrix at all).
bool reproducedCorrelation(const AnalysisSet& s, std::vector<double>& r) {
  const int p = s.varCount;
  const std::size_t n = static_cast<std::size_t>(p);
  r.assign(n * n, 0.0);
  for (int a = 1; a <= s.axisCount; ++a) {
    const double* l = s.loadings[a];
    if (!l) continue;
    for (int i = 1; i <= p; ++i) {
      const double li = l[i];
      if (li == 0.0) continue;
      double* row = &r[static_cast<std::size_t>(i - 1) * n];
      for (int j = 1; j <= i; ++j) row[j - 1] += li * l[j];
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!(std::fabs(r[i * n + i] - 1.0) <= kUnitDiagonalTolerance)) return false;
    for (std::size_t j = 0; j < i; ++j) r[j * n + i] = r[i * n + j];
  }
  return true;
}

}  // namespace

bool SourceCorrelationOf(const DataSource& src, const std::vector<std::string>& names, std::vector<double>& r,
                         std::vector<double>& sd, std::vector<int>& index, std::string& missing) {
  missing.clear();
  const auto q = static_cast<std::size_t>(src.varCount);
  if (!readerKind(src.kind) || src.varCount <= 0 || src.correlation.size() != q * q || src.varNames.size() != q)
    return false;
  index.clear();
  for (const std::string& name : names) {
    std::size_t at = 0;
    while (at < q && src.varNames[at] != name) ++at;
    if (at == q) {
      missing = name;
      return false;
    }
    index.push_back(static_cast<int>(at));
  }
  if (!readerCorrelation(src, index, r)) return false;
  sd.clear();
  for (int i : index) {
    const auto ii = static_cast<std::size_t>(i);
    sd.push_back(src.covariance ? std::sqrt(src.correlation[ii * (q + 1)]) : ii < src.stdDevs.size() ? src.stdDevs[ii] : 0.0);
  }
  return true;
}

bool ReaderVariancesOf(const AnalysisSet& s, const DataSource& src, std::vector<double>& variances) {
  std::vector<int> order;
  if (!readerOrder(s, src, order)) return false;
  const std::size_t q = static_cast<std::size_t>(src.varCount);
  variances.resize(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) variances[i] = src.correlation[static_cast<std::size_t>(order[i]) * (q + 1)];
  return true;
}

}  // namespace numerics

bool CorrelationOf(const AnalysisSet& s, const DataSource& src, std::vector<double>& r, int& p, std::string& note,
                   numerics::CorrelationOrigin& origin) {
  using numerics::CorrelationOrigin;
  origin = CorrelationOrigin::None;
  note.clear();
  if (!s.loaded || s.varCount <= 0) {
    note = cp(" Korrelationsmatrix \\ Es ist kein Datensatz geladen. \\");
    return false;
  }
  std::vector<int> order;
  std::vector<double> m;
  if (numerics::readerOrder(s, src, order) && numerics::readerCorrelation(src, order, m)) {
    origin = CorrelationOrigin::Reader;
  } else if (numerics::reproducedCorrelation(s, m)) {
    origin = CorrelationOrigin::Reproduced;
  } else {
    note = cp(" Korrelationsmatrix \\ \\ Test nicht ausgeführt: die Ladungsmatrix ist keine \\"
              " Faktorisierung einer Korrelationsmatrix \\ (Diagonale von L·L' nicht 1, z.B. nach dem \\"
              " Löschen von Achsen oder einer Kommunalitäten-Abtrennung). \\");
    return false;
  }
  r = std::move(m);
  p = s.varCount;
  return true;
}

bool AnalysisCorrelationOf(const AnalysisSet& s, const DataSource& src, std::vector<double>& r,
                           std::vector<int>& variables, std::string& note, numerics::CorrelationOrigin& origin) {
  std::vector<double> all;
  int p = 0;
  if (!CorrelationOf(s, src, all, p, note, origin)) return false;
  variables = AnalysisVariables(s);
  r = SelectVariables(all, p, variables);
  return true;
}

}  // namespace zk
