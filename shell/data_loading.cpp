// Data-set loading steps shared by start-up and the I/O menu; see data_loading.h.
#include "shell/data_loading.h"

#include <string>

#include "dataset/analysis_set.h"
#include "dataset/data_source.h"
#include "dataset/history.h"
#include "dataset/run_state.h"
#include "input/coordinates.h"
#include "input/dbase_reader.h"
#include "input/raw_pair.h"
#include "input/system_file.h"
#include "input/table_reader.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "reader_screens/reader_loads.h"
#include "reader_screens/system_file_io.h"
#include "shell/survey_estimators.h"

namespace zk {

namespace {

const char* sourceWord(SourceKind kind) {
  switch (kind) {
    case SourceKind::SystemFile: return "Systemdatei";
    case SourceKind::RawPair: return "Dateipaar";
    case SourceKind::DbaseTable: return "dBase-Tabelle";
    case SourceKind::Table: return "Tabelle";
    case SourceKind::CorrelationTable: return "Korrelationsmatrix";
    default: return "";
  }
}

// A new data set starts a new history, journal and axis frame.
void startHistory() {
  const AnalysisSet& set = analysisSet();
  StartHistory(cp("Geladen: ") + set.fileBase.str() + " (" + sourceWord(dataSource().kind) + "), " +
               std::to_string(set.varCount) + " Variablen, " + std::to_string(set.axisCount) + " Achsen, " +
               std::to_string(set.caseCount) + cp(" Fälle"));
}

// After a raw-data reader: loadings from the correlations, the correlations kept in the source
// record and freed in the set. The readers change the set only when they succeed, so a failed
// read keeps the old data set (and its source record).
bool finishRawLoad(AnalysisSet& set, bool readOk, SourceKind kind, std::string_view path) {
  SourceMatrixInfo info = std::move(set.matrixInfo);
  set.matrixInfo = SourceMatrixInfo();
  if (!readOk) return false;
  ++set.loadCount;  // the old set is gone even when the coordinates fail
  set.loaded = ComputeCoordinates(set);
  EndDataSet(runState());  // the old set is gone, with its history and models
  if (set.loaded) {
    dataSource().kind = kind;
    dataSource().path = std::string(path);
    KeepSourceCorrelation(set.corrMatrix, set.varCount);
    dataSource().covariance = set.options.rawCovariance;
    for (int v = 1; v <= set.varCount; ++v) {
      dataSource().varNames.push_back(set.varNames[v].str());
      dataSource().stdDevs.push_back(set.stdDevs[v]);
    }
    dataSource().caseFingerprint = set.caseFingerprint;
    dataSource().matrixInfo = std::move(info);
  }
  FreeMatrix(set.corrMatrix, set.varCount);
  set.resetPending = true;
  if (!set.loaded) return false;
  set.keepMarksOnce = true;
  ResetDisplay();
  BuildMarkedLists();
  startHistory();
  return true;
}

}  // namespace

bool LoadSystemFileSet(std::string_view fileBase) {
  if (!LoadSystemFile(fileBase)) return false;
  ++analysisSet().loadCount;
  EndDataSet(runState());
  dataSource().kind = SourceKind::SystemFile;
  dataSource().path = std::string(fileBase);
  startHistory();
  return true;
}

bool LoadRawPairSet(std::string_view fileBase) {
  AnalysisSet& set = analysisSet();
  const std::string base = platform::stripExtension(fileBase);
  const input::RawChoices raw = RunRawChoices(runState().tableChoices);
  return finishRawLoad(set, ReadDefRaw(set, base, &raw), SourceKind::RawPair, base);
}

bool LoadDbaseSet(std::string_view fileBase) {
  AnalysisSet& set = analysisSet();
  const std::string base = platform::stripExtension(fileBase);
  const input::RawChoices raw = RunRawChoices(runState().tableChoices);
  return finishRawLoad(set, ReadDbase(set, base, &raw), SourceKind::DbaseTable, base);
}

bool LoadTableSet(std::string_view path) {
  AnalysisSet& set = analysisSet();
  TableOutcome outcome;
  const input::RawChoices raw = RunRawChoices(runState().tableChoices);
  const bool read = ReadTable(set, path, &outcome, &raw);
  if (!finishRawLoad(set, read, outcome.correlationInput ? SourceKind::CorrelationTable : SourceKind::Table, path))
    return false;
  dataSource().csvDelimiter = outcome.delimiter;
  dataSource().csvColumns = outcome.columns;
  return true;
}

}  // namespace zk
