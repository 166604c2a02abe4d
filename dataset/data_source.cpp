// The record of the live set's source; see data_source.h.
#include "dataset/data_source.h"

#include "dataset/matrix_store.h"
#include "platform/files.h"

namespace zk {

// The text brings its own separator because UsedDataText appends it directly to the case count:
// listwise polychoric gives "780 Fälle; polychorisch, listenweise".
std::string MatrixKindText(const SourceMatrixInfo& info) {
  if (!info.survey) return {};
  const bool pairwise = info.missing == MissingHandling::Pairwise;
  std::string text = pairwise ? " (harmonisches Mittel)" : "";
  text += info.correlation == CorrelationKind::Polychoric ? "; polychorisch, " : "; Pearson, ";
  text += pairwise ? "paarweise" : "listenweise";
  return text;
}

bool SourceHasCases(const DataSource& source) {
  return source.kind == SourceKind::RawPair || source.kind == SourceKind::DbaseTable || source.kind == SourceKind::Table;
}

std::vector<std::string> SourceFiles(const DataSource& s) {
  switch (s.kind) {
    // For the first three kinds path lacks the extension, which is added here; the table kinds
    // carry the full file name.
    case SourceKind::SystemFile: return {s.path + ".ZKS"};
    case SourceKind::RawPair: return {s.path + ".DEF", s.path + ".RAW"};
    case SourceKind::DbaseTable: return {s.path + ".dbf"};
    case SourceKind::Table:
    case SourceKind::CorrelationTable: return {s.path};
    case SourceKind::None: break;
  }
  return {};
}

bool IsSourceFile(const DataSource& s, const std::string& path) {
  // A path with no file behind it never counts as a source, even when its spelling matches.
  if (!platform::fileExists(path)) return false;
  for (const std::string& source : SourceFiles(s))
    if (platform::sameFile(path, source)) return true;
  return false;
}

void KeepSourceCorrelation(DataSource& s, const Matrix& corr, int p) {
  s.varCount = p;
  // Replaces any matrix kept before and zeroes the new one, so a row without storage stays zero.
  s.correlation.assign(static_cast<std::size_t>(p) * static_cast<std::size_t>(p), 0.0);
  for (int i = 1; i <= p; ++i) {
    const double* row = corr[i];
    if (!row) continue;
    // Element (i, j) goes to (i − 1)·p + (j − 1): for p = 3, element (2, 3) lands at index 5.
    for (int j = 1; j <= p; ++j)
      s.correlation[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(p) + static_cast<std::size_t>(j - 1)] = row[j];
  }
}

}  // namespace zk
