// The source read again case by case; see source_cases.h.
#include "input/source_cases.h"

#include <cmath>
#include <new>
#include <optional>

#include "input/byte_source.h"
#include "input/csv_reader.h"
#include "input/dbase_reader.h"
#include "input/def_listing.h"
#include "input/raw_pair.h"
#include "input/readstat_reader.h"
#include "input/table_data.h"
#include "input/table_reader.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zk::input {

namespace {

// The load's missing-value codes, to count the same values as missing again.
TableChoices codesOnly(const DataSource& source) {
  TableChoices c;
  c.missingCodes = source.matrixInfo.missingCodes;
  return c;
}

// How far a correlation of the cases read again may lie from the kept one (rounding only).
constexpr double kSameCorrelation = 1e-9;

std::string unreadable(std::string_view path) {
  return cp("Die Datei ") + Verbatim(path) + cp(" ist nicht mehr lesbar.");
}

std::string changed(std::string_view path, const std::string& what) {
  return cp("Die Datei ") + Verbatim(path) + cp(" hat sich seit dem Laden geändert: \\ ") + what;
}

// The variables read now against those of the load, by count and names.
bool sameVariables(const DataSource& source, int count, const auto& nameOf, std::string_view path,
                   std::string& problem) {
  // The size test guards the loop: varNames is indexed up to count - 1, so a differing count or a
  // shorter name list ends the comparison before anything is indexed.
  bool same = count == source.varCount && static_cast<int>(source.varNames.size()) == count;
  // Variables are numbered from 1 but varNames starts at 0, hence k - 1; the first differing name
  // stops the loop.
  for (int k = 1; same && k <= count; ++k)
    same = VarName(nameOf(k)).str() == source.varNames[static_cast<std::size_t>(k - 1)];
  if (!same) problem = changed(path, cp("andere Variablen als beim Laden."));
  return same;
}

bool sameCount(std::int64_t loadCases, std::int64_t cases, std::string_view path, std::string& problem) {
  if (cases == loadCases) return true;
  problem = changed(path, std::to_string(cases) + cp(" statt ") + std::to_string(loadCases) +
                              cp(" vollständige Fälle."));
  return false;
}

// The correlations of the cases read now against those the load kept (covariances, with the
// raw-data option, turned into correlations): the same count of other values is a change too.
bool sameValues(const DataSource& source, const CaseSums& sums, std::string_view path, std::string& problem) {
  const auto p = static_cast<std::size_t>(source.varCount);
  // Without a kept p by p matrix there is nothing to compare, so the check passes and only the
  // variables and the case count decide.
  if (source.correlation.size() != p * p || sums.varCount() != source.varCount) return true;
  const auto kept = [&](std::size_t i, std::size_t j) { return source.correlation[i * p + j]; };
  // Both matrices are symmetric, so the pairs below the diagonal suffice; with p = 3 these are
  // (1,0), (2,0) and (2,1).
  for (std::size_t i = 0; i < p; ++i)
    for (std::size_t j = 0; j < i; ++j) {
      const int a = static_cast<int>(i) + 1, b = static_cast<int>(j) + 1;
      const double da = sums.coDeviation(a, a), db = sums.coDeviation(b, b);
      // Kept covariances are divided by the root of both diagonal entries: covariance 3 with
      // variances 4 and 9 gives 3 / 6 = 0.5. Kept correlations use 1.0 and stay unchanged.
      const double ka = source.covariance ? kept(i, i) : 1.0, kb = source.covariance ? kept(j, j) : 1.0;
      // The negated form also skips a pair when one of the four values is NaN, before the root and
      // the division.
      if (!(da > 0 && db > 0 && ka > 0 && kb > 0)) continue;  // a constant variable correlates with none
      const double now = sums.coDeviation(a, b) / std::sqrt(da * db);
      if (std::fabs(now - kept(i, j) / std::sqrt(ka * kb)) > kSameCorrelation) {
        problem = changed(path, cp("dieselbe Zahl Fälle, aber andere Werte."));
        return false;
      }
    }
  return true;
}

// The cases read now in the load's order: rows reordered, or others left out, are a change
// the correlations cannot show.
bool sameOrder(const DataSource& source, const CaseSums& sums, std::string_view path, std::string& problem) {
  if (source.caseFingerprint == 0 || sums.fingerprint() == source.caseFingerprint) return true;
  problem = changed(path, cp("die Fälle stehen in anderer Reihenfolge oder sind andere."));
  return false;
}

// The cases read now against the load's: count, correlations and order. A polychoric or
// pairwise matrix is no Pearson matrix of the complete cases, and its case count is not theirs:
// those cases are checked by their fingerprint alone.
bool sameCases(const DataSource& source, std::int64_t loadCases, std::int64_t cases, const CaseSums& sums,
               std::string_view path, std::string& problem) {
  if (source.matrixInfo.survey) return sameOrder(source, sums, path, problem);
  return sameCount(loadCases, cases, path, problem) && sameValues(source, sums, path, problem) &&
         sameOrder(source, sums, path, problem);
}

bool readPair(const DataSource& source, std::int64_t loadCases, CaseSums& sums, const std::function<void()>& restart,
              std::string& problem) {
  const std::string defPath = source.path + ".DEF", rawPath = source.path + ".RAW";
  const std::optional<std::string> defText =
      platform::fileExists(defPath) ? platform::readWholeFile(defPath) : std::nullopt;
  if (!defText) {
    problem = unreadable(defPath);
    return false;
  }
  PairLayout layout;
  if (!ParseDef(*defText, layout).ok()) {
    problem = changed(defPath, cp("sie ist keine gültige Definitionsdatei mehr."));
    return false;
  }
  TextLines raw;
  if (!raw.open(rawPath)) {
    problem = unreadable(rawPath);
    return false;
  }
  // The variables the load kept: those that vary, as the load found them.
  RawCounts counts;
  bool outOfMemory = false;
  if (!SumRawVaryingCases(raw, rawPath, layout, sums, {}, counts, outOfMemory, restart, codesOnly(source)).ok) {
    if (outOfMemory) throw std::bad_alloc();
    problem = unreadable(rawPath);
    return false;
  }
  const int p = static_cast<int>(layout.vars.size());
  const auto name = [&](int k) { return layout.vars[static_cast<std::size_t>(k - 1)].name.view(); };
  if (!sameVariables(source, p, name, defPath, problem)) return false;
  return sameCases(source, loadCases, counts.validCases, sums, rawPath, problem);
}

bool readDbase(const DataSource& source, std::int64_t loadCases, CaseSums& sums, const std::function<void()>& restart,
               std::string& problem) {
  const std::string path = source.path + ".dbf";
  DbfFile file;
  if (DbfOpen(file, path) != kDbfOk) {
    problem = unreadable(path);
    return false;
  }
  std::vector<int> fieldOfVar = NumericFields(file);
  // The variables the load kept: those that vary, as the load found them.
  const bool summed = SumDbfVaryingRecords(file, fieldOfVar, sums, restart, codesOnly(source)).ok;
  DbfClose(file);
  if (!summed) throw std::bad_alloc();
  const int p = static_cast<int>(fieldOfVar.size()) - 1;
  const auto name = [&](int k) { return file.fields[fieldOfVar[static_cast<std::size_t>(k)]].name.view(); };
  return sameVariables(source, p, name, path, problem) && sameCases(source, loadCases, sums.count(), sums, path, problem);
}

bool readTable(const DataSource& source, std::int64_t loadCases, const CaseSink& sink, std::string& problem) {
  TableRead t;
  t.choices.missingCodes = source.matrixInfo.missingCodes;  // as the load counted them
  t.sums.setCaseSink(sink.take);
  if (sink.row) t.sums.setRowSink(sink.row);
  TableProgress progress;
  progress.restart = sink.restart;
  bool ok = false;
  if (TableKindOfPath(source.path) == TableKind::StatFile) {
    StatFileFormat format = StatFileFormat::Sav;
    StatFormatForExtension(platform::splitPath(source.path).ext, format);
    ok = platform::fileExists(source.path) && ReadStatFile(source.path, format, t, progress);
  } else {
    FileSource src;
    ok = src.open(source.path) && ReadCsvTable(src, t, progress);
  }
  if (!ok) {
    problem = unreadable(source.path);
    return false;
  }
  const auto name = [&](int k) { return t.varNames[k].view(); };
  if (!sameVariables(source, t.varCount, name, source.path, problem)) return false;
  const std::vector<int> columns(t.columnOfVar.begin() + 1, t.columnOfVar.end());
  if (t.delimiter != source.csvDelimiter || columns != source.csvColumns) {
    problem = changed(source.path, cp("die Variablen stehen in anderen Spalten."));
    return false;
  }
  return sameCases(source, loadCases, t.validCases, t.sums, source.path, problem);
}

}  // namespace

bool ReadSourceCases(const DataSource& source, std::int64_t loadCases, const CaseSink& sink, std::string& problem) {
  try {
    if (source.kind == SourceKind::Table) return readTable(source, loadCases, sink, problem);
    CaseSums sums;
    sums.setCaseSink(sink.take);
    if (sink.row) sums.setRowSink(sink.row);
    if (source.kind == SourceKind::RawPair) return readPair(source, loadCases, sums, sink.restart, problem);
    if (source.kind == SourceKind::DbaseTable) return readDbase(source, loadCases, sums, sink.restart, problem);
    problem = cp("Die Quelle hat keine Fälle, die sich noch einmal lesen ließen.");
  } catch (const std::bad_alloc&) {
    problem = cp("Nicht genügend Speicher, um die Fälle noch einmal zu lesen.");
  }
  return false;
}

}  // namespace zk::input
