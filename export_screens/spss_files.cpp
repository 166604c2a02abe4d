// The statistics-package files written from the menus; see export_files.h.
#include <string>

#include "export_screens/export_files.h"
#include "export_screens/file_writes.h"
#include "output/spss_export.h"

namespace zk {

namespace {

// The marked lists and current norm factors the display values need; false when nothing is marked.
bool prepareMarkedPart(const LoadingMatrix& loadings) {
  if (!analysisSet().loaded || !BuildMarkedLists()) return false;
  UpdateSums(loadings);
  return true;
}

}  // namespace

bool WriteComputeStatements(LoadingMatrix& loadings) {
  if (!prepareMarkedPart(loadings)) return false;
  const AnalysisSet& s = analysisSet();
  std::string syntaxFile = s.fileBase.str() + ".SPS";
  if (!exports::MayWrite(syntaxFile)) return false;
  return exports::WriteNewFile(syntaxFile, exports::ComputeStatementsText(s, loadings));
}

bool WriteSpssBinary(LoadingMatrix& loadings) {
  if (!prepareMarkedPart(loadings)) return false;
  const AnalysisSet& s = analysisSet();
  // The compute statements share the syntax file's name: neither file is replaced unasked.
  std::string base = s.fileBase.str();
  if (!exports::MayWriteSet(base, {".bin", ".SPS"})) return false;
  const std::string dataFile = base + ".bin";
  const std::string syntaxFile = base + ".SPS";
  // The data first: a syntax file is only replaced once the records it describes are there.
  return exports::WriteNewFile(dataFile, exports::BinaryDataBytes(s, loadings)) &&
         exports::WriteNewFile(syntaxFile, exports::BinarySyntaxText(s, dataFile));
}

}  // namespace zk
