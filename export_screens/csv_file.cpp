// The CSV matrix written from the menus; see export_files.h.
#include <string>

#include "export_screens/export_files.h"
#include "export_screens/file_writes.h"
#include "output/table_csv.h"

namespace zk {

// Writes the CSV matrix once the set has data and the write is permitted. MayWrite takes path by
// reference and may change it, so the later steps must use path as it stands afterwards.
bool WriteCsvMatrix(LoadingMatrix& loadings) {
  AnalysisSet& s = analysisSet();
  if (!s.loaded || s.axisCount < 1 || s.varCount < 1) return false;
  std::string path = exports::CsvMatrixPath(s);
  if (!exports::MayWrite(path)) return false;
  BuildMarkedLists();
  if (!exports::WriteNewFile(path, exports::CsvMatrixText(s, loadings))) return false;
  exports::ShowFileCreated(path);
  return true;
}

}  // namespace zk
