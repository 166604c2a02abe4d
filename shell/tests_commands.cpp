// The Tests menu's commands; see tests_commands.h. Each takes the live correlation matrix
// (numerics/correlation_source.h), asks for the number of cases when the set has none, shows
// its message and then opens its result table as a sub-analysis (matrix/sub_analysis.h).
#include "shell/tests_commands.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "dataset/analysis_variables.h"
#include "dataset/data_source.h"
#include "dataset/run_state.h"
#include "dataset/journal.h"
#include "dataset/matrix_store.h"
#include "matrix/case_count.h"
#include "matrix/factor_commands.h"
#include "matrix/matrix_memory.h"
#include "matrix/sub_analysis.h"
#include "numerics/adequacy.h"
#include "numerics/correlation_source.h"
#include "numerics/engine_ui.h"
#include "numerics/explained_variance.h"
#include "numerics/map_test.h"
#include "numerics/parallel_analysis.h"
#include "numerics/symmetric_eigen.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "plot/scree_plot.h"
#include "tui/messages.h"

namespace zk {

namespace {

// Runs the tests on the live correlation matrix and the tables of explained variance and pair
// counts. A test gets its matrix from CorrelationForTest and, where the statistic needs it, the
// case count from CasesForTest; it then computes, writes the journal, shows a message and opens
// the table through OpenResultTable. Parallel analysis and MAP also leave a suggested number of
// factors in the run state. Parallel analysis keeps its percentile curve as well, which the scree
// plot draws only while the matrix is still the same.
constexpr int kMinVariables = 3;
// Also written out in the hint of AskReplicationsAndPercentile, and its six digits just fit the
// input width of 6 there; change them together.
constexpr int kMaxReplications = 100000;
constexpr int kPromptColumn = 30;

ParallelCurve& lastParallel() { return runState().contexts.lastParallel; }

// The pattern must hold exactly one conversion for a double. Output beyond 63 characters is cut.
std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// Strips blanks only; a tab stays and makes the number parsers refuse the text.
std::string trimmed(const std::string& text) {
  const std::size_t from = text.find_first_not_of(' ');
  if (from == std::string::npos) return {};
  return text.substr(from, text.find_last_not_of(' ') - from + 1);
}

// A whole number of digits only; false for anything else (text, sign, empty, too long).
bool parseCount(const std::string& text, long long& value) {
  const std::string t = trimmed(text);
  // Nine digits at most keep the value far inside long long, so std::stoll below cannot throw.
  if (t.empty() || t.size() > 9) return false;
  for (char c : t)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  value = std::stoll(t);
  return true;
}

// A decimal number with "." or ","; false for anything else.
bool parseNumber(const std::string& text, double& value) {
  std::string t = trimmed(text);
  // "97,5" becomes 97.5. "1.234,5" becomes "1.234.5", of which std::stod reads only 5 of 7
  // characters, so the length test at the end refuses it.
  for (char& c : t)
    if (c == ',') c = '.';
  if (t.empty()) return false;
  std::size_t used = 0;
  // std::stod throws when there is no number at the start or the value is out of range; both count
  // as a refused answer.
  try {
    value = std::stod(t, &used);
  } catch (...) {
    return false;
  }
  return used == t.size();
}

// Asks with the value prompt until `accept` takes the answer, after a refused one with the
// hint (CP437) under the prompt; false on ESC.
template <typename Accept>
bool askUntil(const std::string& prompt, const std::string& hint, std::string text, int width, Accept accept) {
  // The hint is left out of the first prompt and shown only after a refusal. text is the
  // function's own copy and goes back into the prompt, so the user can correct the refused answer
  // instead of typing it anew.
  const std::string again = prompt + "\\" + hint;
  for (bool first = true;; first = false) {
    if (!numerics::engineUi().inputValue(text, first ? prompt : again, width, kPromptColumn,
                                         platform::screen().lines() / 2))
      return false;
    if (accept(text)) return true;
  }
}

// A sub-analysis matrix of `columns` axes and rows.size() rows: column c of row v is
// rows[v − 1][c − 1].
bool allocTable(Matrix& m, const std::vector<std::vector<double>>& rows, int columns) {
  const int count = static_cast<int>(rows.size());
  if (!AllocMatrixOrSay(m, columns, count)) return false;
  // The matrix counts from 1 with the axis first, the rows from 0 with the row first: m[3][2] is
  // rows[1][2]. Each row must have at least `columns` values, as nothing checks it here.
  for (int v = 1; v <= count; ++v)
    for (int c = 1; c <= columns; ++c) m[c][v] = rows[static_cast<std::size_t>(v - 1)][static_cast<std::size_t>(c - 1)];
  return true;
}

}  // namespace

// NumberedNames("K", 3, 1) gives K1, K2, K3; the MAP table starts at 0 and so begins with m0.
std::vector<std::string> NumberedNames(const char* prefix, int count, int first) {
  std::vector<std::string> names;
  for (int k = 0; k < count; ++k) names.push_back(prefix + std::to_string(first + k));
  return names;
}

bool CasesForTest(long long& n) { return LiveCaseCount(n); }

// r and p may already be filled when this returns false for too few variables, so callers must go
// by the result. A note has been shown in either failing case, and the caller just returns.
bool CorrelationForTest(std::vector<double>& r, int& p, int minVars) {
  std::string note;
  std::vector<int> variables;
  if (!AnalysisCorrelation(r, variables, note)) {
    tui::ShowNote(note);
    return false;
  }
  p = static_cast<int>(variables.size());
  if (p < minVars) {
    tui::ShowNote(cp(" Tests \\ \\ Dafür sind mindestens ") + std::to_string(minVars) + cp(" Variablen nötig. \\"));
    return false;
  }
  return true;
}

std::string UsedDataLine(int p, long long n) { return " " + UsedDataText(p, n) + " \\"; }

// Gives other files the template above through std::function, so its body can stay in this one.
bool AskUntil(const std::string& prompt, const std::string& hint, const std::string& text, int width,
              const std::function<bool(const std::string& answer)>& accept) {
  return askUntil(prompt, hint, text, width, accept);
}
bool ParseCount(const std::string& text, long long& value) { return parseCount(text, value); }
bool ParseNumber(const std::string& text, double& value) { return parseNumber(text, value); }

void OpenResultTable(const std::vector<std::vector<double>>& rows, const std::string& title, const TableNames& names) {
  Matrix m;
  // The number of column names decides the table's width, so names.columns must match the length
  // of the rows.
  const int columns = static_cast<int>(names.columns.size());
  if (!allocTable(m, rows, columns)) return;
  RunResultTable(m, columns, static_cast<int>(rows.size()), title, names);
}

namespace {

std::string suggestionText(int k, const std::string& how) {
  return cp(" Vorschlag: ") + std::to_string(k) + (k == 1 ? cp(" Faktor (") : cp(" Faktoren (")) + how + ") ";
}

std::string bartlettLines(const std::vector<double>& r, int p, long long n) {
  numerics::BartlettSphericity b;
  std::string text = cp(" Bartlett-Test auf Sphärizität: \\");
  // A failed computation is reported as text within the message, so the KMO result is still shown
  // when N is not larger than p.
  if (!numerics::ComputeBartlett(r, p, n, b))
    return text + cp("   nicht möglich: N = ") + std::to_string(n) + cp(" ist nicht größer \\") +
           cp("   als die Zahl der Variablen p = ") + std::to_string(p) + cp(". \\");
  text += cp("   Chi² = ") + format("%.2f", b.chiSquare) + " \\";
  text += cp("   df = ") + std::to_string(b.df) + " \\";
  // Without this case a p of 0.00003 would be printed as 0.0000.
  text += b.p < 0.0001 ? cp("   p < 0.0001 \\") : cp("   p = ") + format("%.4f", b.p) + " \\";
  return text;
}

// KMO with each variable's MSA and Bartlett's test (when N > p) on the journal.
void recordAdequacy(const numerics::SamplingAdequacy& a, const std::vector<double>& r, int p, long long n) {
  JournalResult j(journal_kind::kAdequacy, cp("KMO und Bartlett: KMO = ") + format("%.4f", a.kmo));
  j.value("Variablen", p).value("N", static_cast<double>(n)).value("KMO", a.kmo).matrix("MSA", a.msa, 1, p);
  // Computed again here instead of being taken from bartlettLines, which returns only text.
  numerics::BartlettSphericity b;
  if (numerics::ComputeBartlett(r, p, n, b)) {
    j.value(cp("Bartlett Chi²"), b.chiSquare).value("Bartlett df", b.df).value("Bartlett p", b.p);
  } else {
    j.setting("Bartlett", cp("nicht möglich (N nicht größer als p)"));
  }
  RecordResult(std::move(j));
}

// Records the seed with the replications and the percentile, because the random comparison values
// depend on all three.
void recordParallel(const numerics::ParallelRequest& request, const numerics::ParallelResult& result, int p) {
  JournalResult j(journal_kind::kParallel, cp("Parallelanalyse: Vorschlag ") + std::to_string(result.suggestion));
  j.value("Variablen", p).value("N", static_cast<double>(request.cases)).value("Wiederholungen", request.replications);
  j.value("Perzentil", request.percentile).setting("Startwert des Zufallsgenerators", std::to_string(request.seed));
  j.value("Vorschlag", result.suggestion);
  j.matrix("beobachtet", result.observed, 1, p).matrix("Zufall Mittel", result.mean, 1, p);
  j.matrix("Zufall Perzentil", result.quantile, 1, p);
  RecordResult(std::move(j));
}

void recordMap(const numerics::MapResult& map, int p) {
  JournalResult j(journal_kind::kMap, cp("MAP-Test: Vorschlag ") + std::to_string(map.suggestion));
  // The length of map2 is used for map4 too, so both series must be equally long.
  const int m = static_cast<int>(map.map2.size());
  j.value("Variablen", p).value("Vorschlag", map.suggestion).matrix(cp("MAP²"), map.map2, 1, m).matrix("MAP4", map.map4, 1, m);
  RecordResult(std::move(j));
}

// Runs the replications under the iteration window with a progress count; false on ESC and
// when memory is exhausted (a message was shown).
bool runParallelWithProgress(const std::vector<double>& r, int p, const numerics::ParallelRequest& request,
                             numerics::ParallelResult& result) {
  numerics::OpenIterationWindow(cp(" Parallelanalyse "), analysisSet().options);
  const std::string total = "/" + std::to_string(request.replications);
  // The callback is given the running count, and its false return on ESC stops the replications.
  // present() is needed there to bring the new count to the screen during the run.
  const numerics::ParallelOutcome outcome = numerics::RunParallelAnalysis(r, p, request, result, [&](int count) {
    numerics::WriteCountField(std::to_string(count) + total);
    platform::present();
    return !numerics::EscapePoll::escapeNow();
  });
  // Closed before the outcome is looked at, so the window goes away after ESC and after a memory
  // failure too. ESC ends without a message.
  numerics::CloseIterationWindow();
  if (outcome == numerics::ParallelOutcome::OutOfMemory)
    tui::ShowNote(cp(" Parallelanalyse \\ \\ Nicht genug Speicher für die Zufallsstichproben. \\"));
  return outcome == numerics::ParallelOutcome::Done;
}

}  // namespace

// Both results are written only after both questions were answered, so ESC at the second leaves
// the caller's values untouched.
bool AskReplicationsAndPercentile(int& replications, double& percentile) {
  long long reps = 0;
  if (!askUntil(cp("Wiederholungen:"), cp(" ganze Zahl von 1 bis 100000 "), "500", 6, [&](const std::string& text) {
        return parseCount(text, reps) && reps >= 1 && reps <= kMaxReplications;
      }))
    return false;
  double value = 0.0;
  // The range test also refuses "nan" and "inf", which std::stod accepts as numbers.
  if (!askUntil(cp("Perzentil:"), cp(" Zahl größer 0 und kleiner 100 "), "95", 6, [&](const std::string& text) {
        return parseNumber(text, value) && value > 0.0 && value < 100.0;
      }))
    return false;
  replications = static_cast<int>(reps);
  percentile = value;
  return true;
}

// Keeps the matrix together with the curve, so that RunScreePlot can tell whether the curve still
// belongs to the present data. A new curve replaces the old one.
void RememberParallelCurve(const std::vector<double>& r, const std::vector<double>& quantile, double percentile) {
  lastParallel() = ParallelCurve{r, quantile, percentile};
}

void RunAdequacyTest(LoadingMatrix&) {
  std::vector<double> r;
  int p = 0;
  if (!CorrelationForTest(r, p, kMinVariables)) return;
  numerics::SamplingAdequacy a;
  // Tested before the case count is asked for, so the user is not questioned about N for a matrix
  // that gives no result.
  if (!numerics::ComputeSamplingAdequacy(r, p, a)) {
    tui::ShowNote(cp(" KMO und Bartlett \\ \\ Die Korrelationsmatrix ist singulär: \\"
                     " KMO, MSA und Bartlett-Test sind nicht bestimmt. \\"));
    return;
  }
  long long n = 0;
  if (!CasesForTest(n)) return;
  const std::string text = cp(" Kaiser-Meyer-Olkin: \\   KMO = ") + format("%.4f", a.kmo) + "  (" +
                           cp(numerics::KaiserRating(a.kmo)) + ") \\ \\" + bartlettLines(r, p, n) + " \\" +
                           UsedDataLine(p, n);
  // Recorded before the message, so the journal has the result even if the user leaves there
  // without opening the table.
  recordAdequacy(a, r, p, n);
  if (!tui::ShowResultMessage(text)) return;
  std::vector<std::vector<double>> rows;
  for (double msa : a.msa) rows.push_back({msa});
  OpenResultTable(rows, cp("KMO / MSA"), {RowNaming::MarkedVariables, {}, {"MSA"}});
}

void RunParallelAnalysis(LoadingMatrix&) {
  std::vector<double> r;
  int p = 0;
  if (!CorrelationForTest(r, p, kMinVariables)) return;
  long long n = 0;
  if (!CasesForTest(n)) return;
  numerics::ParallelRequest request;
  request.cases = n;
  // Fills only replications and percentile; the seed stays as ParallelRequest sets it.
  if (!AskReplicationsAndPercentile(request.replications, request.percentile)) return;
  numerics::ParallelResult result;
  if (!runParallelWithProgress(r, p, request, result)) return;
  // Curve, suggestion and journal entry are stored before the message, so refusing the table does
  // not lose them. After ESC during the replications none of the three is reached.
  RememberParallelCurve(r, result.quantile, request.percentile);
  SetFactorCountSuggestion(runState(), analysisSet().level, r, result.suggestion);
  recordParallel(request, result, p);
  const std::string percent = format("%g", request.percentile) + "%";
  if (!tui::ShowResultMessage(suggestionText(result.suggestion, cp("Parallelanalyse, ") + percent) + "\\" +
                              UsedDataLine(p, n)))
    return;
  std::vector<std::vector<double>> rows;
  for (int k = 0; k < p; ++k) {
    // One row per position, observed value beside the random mean and percentile: K1 holds the
    // entries at index 0.
    const std::size_t i = static_cast<std::size_t>(k);
    rows.push_back({result.observed[i], result.mean[i], result.quantile[i]});
  }
  OpenResultTable(rows, cp("Parallelanalyse"),
                  {RowNaming::MarkedVariables, NumberedNames("K", p, 1), {"beobachtet", "Zufall Mittel", "Zufall " + percent}});
}

void RunMapTest(LoadingMatrix&) {
  std::vector<double> r;
  int p = 0;
  if (!CorrelationForTest(r, p, kMinVariables)) return;
  numerics::MapResult map;
  if (!numerics::ComputeMap(r, p, map)) {
    tui::ShowNote(cp(" MAP-Test (Velicer) \\ \\ Die Korrelationsmatrix ist singulär: \\"
                     " der MAP-Test ist nicht bestimmt. \\"));
    return;
  }
  recordMap(map, p);
  // The suggestion is stored with the level and the matrix it was computed from, as in the
  // parallel analysis. Whichever of the two tests runs later makes the later call.
  SetFactorCountSuggestion(runState(), analysisSet().level, r, map.suggestion);
  // The MAP computation does not use N, so the count is only displayed and CasesForTest is not
  // called.
  if (!tui::ShowResultMessage(suggestionText(map.suggestion, "MAP") + "\\" + UsedDataLine(p, KnownCaseCount())))
    return;
  std::vector<std::vector<double>> rows;
  for (std::size_t m = 0; m < map.map2.size(); ++m) rows.push_back({map.map2[m], map.map4[m]});
  OpenResultTable(rows, cp("MAP-Test"),
                  {RowNaming::MarkedVariables, NumberedNames("m", static_cast<int>(rows.size()), 0), {cp("MAP²"), "MAP4"}, 4});
}

void RunScreePlot(LoadingMatrix&) {
  std::vector<double> r;
  int p = 0;
  // Two variables are enough here, while the tests ask for kMinVariables.
  if (!CorrelationForTest(r, p, 2)) return;
  const ParallelCurve& last = lastParallel();
  const std::vector<double> none;
  // The matrices are compared element by element and exactly. After any change of the variables or
  // values the remembered percentile curve no longer fits, and an empty one is passed instead, so
  // the plot shows the eigenvalues without it.
  plot::RunScreePlot(numerics::EigenvaluesDescending(r, p), last.r == r ? last.quantile : none, last.percentile,
                     analysisSet().fileBase.str(), SourceFiles(), UsedDataText(p, KnownCaseCount()));
}

void RunExplainedVariance(LoadingMatrix&) {
  AnalysisSet& s = analysisSet();
  // BuildMarkedLists has to run before the marked counts are used below; if it fails, the command
  // ends without a message of its own.
  if (!s.loaded || !BuildMarkedLists()) return;
  // Correlated factors (an oblique pattern, rotated further or not) count with their Φ.
  std::vector<double> phi;
  bool dropped = false;
  // Three cases follow: a valid Φ enters the computation, a Φ that no longer applies is mentioned
  // but not used, and without either the message has no extra lines. dropped tells the last two
  // apart.
  const bool correlated = LevelFactorCorrelations(phi, dropped);
  const numerics::ExplainedVariance e = numerics::ComputeExplainedVariance(s, correlated ? &phi : nullptr);
  std::string text = cp(" Varianzaufklärung \\ \\ ") + UsedDataText(s.markedVarCount, KnownCaseCount()) + ", " +
                     std::to_string(s.markedAxisCount) + (s.markedAxisCount == 1 ? " Achse \\" : " Achsen \\");
  if (correlated) {
    text += cp(" Die Faktoren sind korreliert: ihre Anteile überschneiden sich. \\"
               " SS-Ladung = diag(Φ·P'P), kumuliert % = Anteil der Kommunalitäten \\");
  } else if (dropped) {
    text += cp(" Φ gilt nicht mehr (das Muster wurde nicht nur gedreht): \\"
               " gerechnet wie für unkorrelierte Faktoren. \\");
  }
  if (!tui::ShowResultMessage(text)) return;
  std::vector<std::vector<double>> rows;
  for (std::size_t k = 0; k < e.axes.size(); ++k) rows.push_back({e.sumSq[k], e.percent[k], e.cumulative[k]});
  OpenResultTable(rows, cp("Varianzaufklärung"), {RowNaming::MarkedAxes, {}, {"SS-Ladung", "% Varianz", "kumuliert %"}});
}

void RunPairCounts(LoadingMatrix&) {
  const AnalysisSet& s = analysisSet();
  const DataSource& src = runState().source;
  const SourceMatrixInfo& info = src.matrixInfo;
  const auto p = static_cast<std::size_t>(src.varCount);
  // The size test guards the indexing below: the counts must form a full p by p table for the
  // variables of the load.
  if (!s.loaded || !info.survey || info.pairCounts.size() != p * p) {
    tui::ShowNote(cp(" Paarzahlen \\ \\ Paarzahlen gibt es nach dem Laden von Rohdaten mit \\"
                     " polychorischen Korrelationen oder paarweisem Ausschluss \\"
                     " (Datensatz I/O → Tabellen-Optionen). \\"));
    return;
  }
  // The live variables in the load's order of the counts.
  std::vector<std::size_t> at;
  for (int v = 1; v <= s.varCount; ++v) {
    std::size_t k = 0;
    while (k < p && src.varNames[k] != s.varNames[v].str()) ++k;
    // k == p means that no variable of the load has this name. A level above 1 is refused even
    // when the names match.
    if (k == p || s.level > 1) {
      tui::ShowNote(cp(" Paarzahlen \\ \\ Die Variablen sind nicht mehr die des Ladens. \\"));
      return;
    }
    // at[v - 1] is now the load position of live variable v, so removed or reordered variables
    // still find their counts.
    at.push_back(k);
  }
  std::vector<std::vector<double>> rows;
  std::vector<std::string> columns;
  for (std::size_t i = 0; i < at.size(); ++i) {
    rows.emplace_back();
    // The counts lie row by row with the load's p as row length, not the live number. With p = 5
    // and at = {0, 3}, row 1, column 0 reads index 3 * 5 + 0 = 15.
    for (std::size_t j = 0; j < at.size(); ++j) rows.back().push_back(static_cast<double>(info.pairCounts[at[i] * p + at[j]]));
    columns.push_back(s.varNames[static_cast<int>(i) + 1].str());
  }
  // The smallest count is the one stored at the load and is not worked out again for the variables
  // still present.
  tui::ShowText(cp(" Paarzahlen: kleinste ") + std::to_string(info.smallestPairCount) + cp(", harmonisches Mittel ") +
                std::to_string(s.caseCount) + " ");
  OpenResultTable(rows, cp("Paarzahlen"), {RowNaming::AllVariables, {}, columns, 0});
}

}  // namespace zk
