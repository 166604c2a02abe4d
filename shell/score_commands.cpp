// Factor scores per case and the reliability of the marked variables; see score_commands.h.
#include "shell/score_commands.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "dataset/analysis_variables.h"
#include "dataset/data_source.h"
#include "dataset/journal.h"
#include "input/source_cases.h"
#include "matrix/factor_commands.h"
#include "numerics/correlation_source.h"
#include "numerics/factor_scores_per_case.h"
#include "numerics/reliability.h"
#include "numerics/schmid_leiman.h"
#include "output/case_scores_csv.h"
#include "export_screens/file_writes.h"
#include "output/table_csv.h"
#include "platform/cp437.h"
#include "shell/menus_common.h"
#include "shell/tests_commands.h"
#include "tui/menu_text.h"
#include "tui/messages.h"

namespace zk {

namespace {

using numerics::ScoreMethod;
using numerics::ScoreStatus;

// Both titles are UTF-8 and are converted by cp where they are used, so they must not be handed to
// note already converted.
constexpr char kScoresTitle[] = "Faktorwerte je Fall";
constexpr char kReliabilityTitle[] = "Reliabilität";

// A value that is not finite is shown as "-", which is how a missing alpha appears in the message.
// Otherwise the decimals are fixed: 0.7654 with three gives "0.765".
std::string fixed(double x, int decimals) {
  if (!std::isfinite(x)) return "-";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  return text;
}

// Converts only the title; the text must already be in the screen's code page, with its lines
// separated by backslashes.
void note(const char* title, const std::string& text) { tui::ShowNote(" " + cp(title) + " \\ " + text + " "); }

// The marked part of the present level: the analysis variables (the marked ones), their
// loadings on the marked axes (P, row-major) and Φ of those axes (I unless the level is an
// oblique solution).
struct MarkedSolution {
  // The pattern has m rows of k values and phi has k rows of k values, both counted from 0, while
  // `variables` holds the set's own numbers, which start at 1.
  int m = 0, k = 0;
  std::vector<int> variables;  // 1-based
  std::vector<std::string> names;
  std::vector<double> pattern, phi;
  bool oblique = false;
};

// Fills `out` from the live set, or returns false after a note; with no data loaded it returns
// false silently. The names are appended, so `out` must be a fresh object. Both commands start
// here and rely on at least two variables and `minimumAxes` axes afterwards.
bool markedSolution(const char* title, int minimumAxes, MarkedSolution& out) {
  AnalysisSet& s = analysisSet();
  if (!s.loaded) return false;
  // The intervals, MSA values or correlations of a result table would be taken for loadings.
  if (IsResultTable(s)) {
    note(title, cp("Diese Ebene ist die Ergebnistabelle \"") + tui::Verbatim(s.title.str()) +
                    cp("\", keine \\ Faktorlösung: ihre Spalten sind keine Ladungen."));
    return false;
  }
  // Must come before the marked axes are counted and read below.
  BuildMarkedLists();
  out.variables = AnalysisVariables(s);
  out.m = static_cast<int>(out.variables.size());
  out.k = s.markedAxisCount;
  if (out.k < minimumAxes || out.m < 2) {
    note(title, cp("Markiert sind ") + std::to_string(out.m) + " Variablen und " + std::to_string(out.k) +
                    cp(" Achsen; \\ gebraucht: mindestens 2 Variablen und ") + std::to_string(minimumAxes) +
                    (minimumAxes == 1 ? " Achse." : " Achsen."));
    return false;
  }
  for (int v : out.variables) out.names.push_back(s.varNames[v].str());
  // The set stores loadings by axis and then by variable, both from 1; here they are turned into
  // one row per variable. With k = 3, the second variable on the third marked axis (i = 1, j = 2)
  // goes to element 5.
  out.pattern.resize(static_cast<std::size_t>(out.m) * static_cast<std::size_t>(out.k));
  for (int i = 0; i < out.m; ++i)
    for (int j = 0; j < out.k; ++j)
      out.pattern[static_cast<std::size_t>(i * out.k + j)] =
          s.loadings[s.markedAxes[j + 1]][out.variables[static_cast<std::size_t>(i)]];
  // Starts as the identity matrix, which is right for uncorrelated factors; only an oblique level
  // overwrites it below.
  out.phi.assign(static_cast<std::size_t>(out.k) * static_cast<std::size_t>(out.k), 0.0);
  for (int j = 0; j < out.k; ++j) out.phi[static_cast<std::size_t>(j * out.k + j)] = 1.0;
  std::vector<double> phi;
  int solutionAxes = 0;
  if (ObliquePhiHere(phi, solutionAxes)) {
    // The rows of phi are solutionAxes wide and are addressed by axis number. If axes were added
    // or dropped since, the numbers would point at other factors, so the command stops.
    if (s.axisCount != solutionAxes) {
      note(title, cp("Die Matrix hat nicht mehr die ") + std::to_string(solutionAxes) + cp(" Achsen der Lösung."));
      return false;
    }
    out.oblique = true;
    // Picks the marked axes out of the solution's matrix: with three solution axes, of which 1 and
    // 3 are marked, a = 0 and b = 1 read element (1 - 1) * 3 + (3 - 1) = 2.
    for (int a = 0; a < out.k; ++a)
      for (int b = 0; b < out.k; ++b)
        out.phi[static_cast<std::size_t>(a * out.k + b)] =
            phi[static_cast<std::size_t>((s.markedAxes[a + 1] - 1) * solutionAxes + (s.markedAxes[b + 1] - 1))];
  }
  return true;
}

// R (and the standard deviations) of the marked variables as the load computed them.
bool markedCorrelation(const char* title, const MarkedSolution& sol, std::vector<double>& r, std::vector<double>& sd,
                       std::vector<int>& index) {
  // Tells the two failures apart: a name in it means that this variable is not in the loaded data,
  // while an empty string means that there is no correlation matrix from the load at all.
  std::string missing;
  // The variables are looked up by name, and `index` receives their places in the source, which
  // readCases later uses to pick values from each row.
  if (numerics::SourceCorrelationOf(dataSource(), sol.names, r, sd, index, missing)) return true;
  if (!missing.empty()) {
    note(title, cp("Die Variable ") + tui::Verbatim(missing) + cp(" ist keine Variable der geladenen Daten."));
  } else {
    note(title, cp("Dazu braucht es die Korrelationsmatrix des Ladens: \\ Rohdaten, eine Tabelle oder eine"
                   " Korrelationsmatrix laden."));
  }
  return false;
}

// Returns UTF-8, so callers pass it through cp. Ten Berge is the default branch.
const char* methodText(ScoreMethod method) {
  switch (method) {
    case ScoreMethod::Regression: return "Regression (Thurstone)";
    case ScoreMethod::Bartlett: return "Bartlett";
    case ScoreMethod::AndersonRubin: return "Anderson-Rubin";
    default: return "ten Berge (erhält die Korrelationen)";
  }
}

bool askMethod(ScoreMethod& method) {
  // The slot is static because this text never changes and needs compiling only once, unlike the
  // report menu with its settings in the text. `method` is left alone when no method is chosen.
  static menus::MenuSlot slot;
  menus::EnsureCompiled(slot, cp(" Faktorwerte: Methode \\ #Regression (Thurstone) \\ #Bartlett \\ #Anderson-Rubin \\"
                                 " #ten Berge (erhält die Korrelationen) \\"));
  switch (menus::RunOnce(slot, 8, 20)) {
    case 'R': method = ScoreMethod::Regression; return true;
    case 'B': method = ScoreMethod::Bartlett; return true;
    case 'A': method = ScoreMethod::AndersonRubin; return true;
    case 'T': method = ScoreMethod::TenBerge; return true;
    default: return false;
  }
}

// `variable` counts from 0 and is read only for NoUniqueness, so the caller can pass it along for
// every failure. Ok must be handled before the call, as it would fall into the last branch.
std::string weightsProblem(ScoreStatus status, const MarkedSolution& sol, int variable) {
  switch (status) {
    case ScoreStatus::SingularCorrelation:
      return cp("Die Korrelationsmatrix der markierten Variablen \\ ist nicht positiv definit.");
    case ScoreStatus::NoUniqueness:
      return cp("Die Variable ") + tui::Verbatim(sol.names[static_cast<std::size_t>(variable)]) +
             cp(" hat keine Einzelrestvarianz \\ (Kommunalität ≥ 1): Bartlett und Anderson-Rubin \\"
                " gewichten mit ihrem Kehrwert.");
    case ScoreStatus::Correlated:
      return cp("Anderson-Rubin gilt nur für unkorrelierte Faktoren; \\ diese Lösung ist schiefwinklig."
                " Regression, \\ Bartlett oder ten Berge wählen.");
    case ScoreStatus::Singular: return cp("Die Gewichte sind nicht bestimmbar (singuläre Matrix).");
    default: return cp("Die Ladungen enthalten ungültige Werte.");
  }
}

// The source read again: each row's number and id, the marked variables' values of the
// complete cases. False after a note.
bool readCases(const std::vector<int>& index, exports::CaseScoresTable& table, std::vector<double>& values) {
  bool anyId = false;
  CaseSink sink;
  // Does nothing because `row` does the gathering: it also gets the incomplete rows and the ids,
  // which the output table needs.
  sink.take = [](const double*) {};
  // Everything gathered so far must go when the reading starts over, or the rows of the first pass
  // would be counted twice.
  sink.restart = [&] {
    table.rows.clear(), table.ids.clear(), table.scored.clear(), values.clear();
    anyId = false;
  };
  // rows, ids and scored grow by one for each row, values only for complete ones. With two
  // variables and three rows of which the second is incomplete, there are three row numbers, the
  // flags true, false, true, and four values.
  sink.row = [&](const double* x, bool complete, std::string_view id) {
    table.rows.push_back(static_cast<long long>(table.rows.size()) + 1);
    table.ids.emplace_back(id);
    anyId = anyId || !id.empty();
    table.scored.push_back(complete);
    // The values follow the order of `index`, which is that of the marked variables, so they line
    // up with the rows of the weights.
    if (complete)
      for (int i : index) values.push_back(x[i]);
  };
  // A sink that runs out of memory is caught there and reported as a problem.
  std::string problem;
  if (!input::ReadSourceCases(dataSource(), analysisSet().caseCount, sink, problem)) {
    note(kScoresTitle, problem);
    return false;
  }
  // A source without ids leaves an empty list instead of one blank id for each row.
  if (!anyId) table.ids.clear();
  return true;
}

}  // namespace

// Everything that can fail without reading the data comes first: the marked solution, the kind of
// source, the correlations, the method and the weights. Then the cases are read and scored, the
// file is written, the journal entry recorded and the message shown. The loadings come from the
// set through markedSolution, not from the parameter.
void RunCaseScores(LoadingMatrix&) {
  MarkedSolution sol;
  if (!markedSolution(kScoresTitle, 1, sol)) return;
  if (!SourceHasCases(dataSource())) {
    note(kScoresTitle, cp("Die Daten wurden nicht als Fälle geladen (Systemfile \\ oder Korrelationsmatrix):"
                          " es gibt nichts zu bewerten."));
    return;
  }
  std::vector<double> r, sd;
  std::vector<int> index;
  if (!markedCorrelation(kScoresTitle, sol, r, sd, index)) return;
  ScoreMethod method = ScoreMethod::Regression;
  if (!askMethod(method)) return;
  numerics::ScoreWeights weights;
  // The weights need only the correlations, the pattern and phi, so a singular matrix is reported
  // before the source is read again.
  const ScoreStatus status = numerics::ComputeScoreWeights(method, r, sol.pattern, sol.phi, sol.m, sol.k, weights);
  if (status != ScoreStatus::Ok) {
    note(kScoresTitle, weightsProblem(status, sol, weights.variable));
    return;
  }
  exports::CaseScoresTable table;
  std::vector<double> values;
  if (!readCases(index, table, values)) return;
  // Only complete cases are in `values`, m numbers for each: 600 values of 6 variables are 100
  // cases. markedSolution guarantees m of at least 2, so the division is sound.
  const auto n = static_cast<std::int64_t>(values.size() / static_cast<std::size_t>(sol.m));
  int constant = -1;
  // `constant` tells the two failures apart: an index from 0 names a variable with the same value
  // in every case, and -1 means too few complete cases.
  if (!numerics::ScoreCases(values, n, weights, table.scores, constant)) {
    note(kScoresTitle, constant >= 0 ? cp("Die Variable ") + tui::Verbatim(sol.names[static_cast<std::size_t>(constant)]) +
                                           cp(" ist in allen Fällen gleich.")
                                     : cp("Zu wenige vollständige Fälle."));
    return;
  }
  const AnalysisSet& s = analysisSet();
  std::vector<std::string> headings;
  // The headings are kept twice: as AxisHeading gives them for the file, and converted by cp for
  // the message and the result table.
  for (int j = 1; j <= sol.k; ++j) {
    table.headings.push_back(exports::AxisHeading(s, s.markedAxes[j]));
    headings.push_back(cp(table.headings.back()));
  }
  std::string path = exports::CaseScoresPath(s);
  // Leaving here or at the next line records nothing, so a journal entry for case scores always
  // names a file that was written.
  if (!exports::MayWrite(path)) return;
  if (!exports::WriteNewFile(path, exports::CaseScoresCsvText(table))) return;

  std::string text = " " + cp(kScoresTitle) + " \\ \\  Methode: " + cp(methodText(method)) + " \\  " +
                     std::to_string(sol.k) + (sol.k == 1 ? " Faktor, " : " Faktoren, ") + std::to_string(n) +
                     cp(" Fälle bewertet (") + std::to_string(table.rows.size()) + " Zeilen) \\  " +
                     UsedDataText(sol.m, n) + " \\" + cp("  Determiniertheit (Korrelation Faktor / Regressionswert): \\ ");
  // As many factors to a line as fit, so a long axis heading never runs into the frame.
  std::size_t width = 0;
  for (int j = 0; j < sol.k; ++j) {
    const std::string& h = headings[static_cast<std::size_t>(j)];
    const std::string d = fixed(weights.determinacy[static_cast<std::size_t>(j)], 3);
    // Counts exactly what is appended below: heading, number and three blanks. A heading of 16
    // characters with "0.912" takes 24, so two fit and the third, reaching 72, starts a new line.
    const std::size_t piece = 2 + h.size() + 1 + d.size();
    // The test for width > 0 keeps a single piece longer than 70 from putting an empty line before
    // itself.
    if (width > 0 && width + piece > 70) {
      text += " \\ ";
      width = 0;
    }
    text += " " + tui::Verbatim(h) + " " + d + " ";
    width += piece;
  }
  text += cp(" \\  Datei: ") + tui::Verbatim(path) + " ";
  JournalResult j(journal_kind::kCaseScores, cp("Faktorwerte je Fall: ") + cp(methodText(method)) + ", " +
                                                 std::to_string(sol.k) + " Faktoren, " + std::to_string(n) +
                                                 cp(" Fälle -> ") + path);
  j.setting("Methode", cp(methodText(method))).setting("Datei", path);
  j.value("Variablen", sol.m).value("Faktoren", sol.k).value(cp("Fälle"), static_cast<double>(n));
  j.value("Zeilen", static_cast<double>(table.rows.size()));
  j.matrix("Determiniertheit", weights.determinacy, 1, sol.k);
  // Recorded before the message, so closing the message without opening the table still leaves the
  // result in the journal.
  RecordResult(std::move(j));
  if (!tui::ShowResultMessage(text)) return;
  // The scores hold n rows of k values, and the result has k rows of k, which the loop cuts apart:
  // row i runs from i * k up to, but not including, (i + 1) * k.
  const std::vector<double> c = numerics::ColumnCorrelations(table.scores, n, sol.k);
  std::vector<std::vector<double>> rows;
  for (int i = 0; i < sol.k; ++i)
    rows.emplace_back(c.begin() + i * sol.k, c.begin() + (i + 1) * sol.k);
  // The table is factor by factor, so the same headings name its rows and its columns.
  OpenResultTable(rows, cp("Faktorwerte-Korrelationen"), TableNames{RowNaming::MarkedVariables, headings, headings});
}

// Works from the correlation matrix and never reads the cases again, so it does not ask for a
// source with cases as RunCaseScores does. The keys are settled first because alpha and omega must
// reverse the same items; the journal entry and the message are then built side by side.
void RunReliability(LoadingMatrix&) {
  MarkedSolution sol;
  if (!markedSolution(kReliabilityTitle, 1, sol)) return;
  std::vector<double> r, sd;
  std::vector<int> index;
  if (!markedCorrelation(kReliabilityTitle, sol, r, sd, index)) return;
  const int m = sol.m, k = sol.k;

  // Three or more factors (fewer than the items) give a general factor; its loadings key the
  // items, otherwise the first marked axis does.
  numerics::SchmidLeimanResult sl;
  // Decides everything that follows: what the items are keyed by, whether the omega part is
  // written, and whether a table opens at the end. When it stays false, omegaNote holds the
  // reason.
  bool omega = false;
  std::string omegaNote;
  if (k >= 3 && k < m) {
    switch (numerics::SchmidLeiman(sol.pattern, sol.phi, m, k, sl)) {
      case numerics::SchmidLeimanStatus::Ok: omega = true; break;
      case numerics::SchmidLeimanStatus::NoGeneral:
        omegaNote = cp("  Kein Omega: die Ein-Faktor-Lösung von Φ konvergiert nicht. \\");
        break;
      default: omegaNote = cp("  Kein Omega: die Ladungen enthalten ungültige Werte. \\"); break;
    }
  } else {
    omegaNote = cp("  Omega braucht eine Lösung mit mindestens 3 Faktoren \\  (markierte Achsen) und mehr Variablen. \\");
  }
  std::vector<double> keySource(static_cast<std::size_t>(m));
  // Without a general factor, item i is keyed by element i * k of the pattern, its loading on the
  // first marked axis.
  for (int i = 0; i < m; ++i)
    keySource[static_cast<std::size_t>(i)] = omega ? sl.general[static_cast<std::size_t>(i)] : sol.pattern[static_cast<std::size_t>(i * k)];
  const std::vector<int> keys = numerics::KeysFromSigns(keySource);

  // Polychoric correlations scaled by the items' standard deviations are no covariances of the
  // items: α from the covariances needs Pearson's R; the standardised α of R is ordinal α then.
  const SourceMatrixInfo& info = dataSource().matrixInfo;
  const bool polychoric = info.survey && info.correlation == CorrelationKind::Polychoric;
  // One standard deviation that is not above zero is enough to give up the raw alpha. The
  // standardised alpha needs only R and is computed either way.
  bool haveSd = !polychoric;
  std::vector<double> cov(r.size());
  for (int i = 0; i < m; ++i) {
    haveSd = haveSd && sd[static_cast<std::size_t>(i)] > 0;
    // Turns correlations into covariances: r = 0.5 with standard deviations 2 and 3 gives 3. The
    // matrix is filled in any case but used only when haveSd holds.
    for (int j = 0; j < m; ++j)
      cov[static_cast<std::size_t>(i * m + j)] =
          r[static_cast<std::size_t>(i * m + j)] * sd[static_cast<std::size_t>(i)] * sd[static_cast<std::size_t>(j)];
  }
  // NaN marks a raw alpha that cannot be given; the message and the journal text then show "-".
  const double alphaRaw = haveSd ? numerics::CronbachAlpha(cov, m, keys) : std::nan("");
  const double alphaStd = numerics::CronbachAlpha(r, m, keys);

  std::string reversed;
  // A negative key means that the item is reversed before it enters the scale; the names are
  // collected for the message and the journal.
  for (int i = 0; i < m; ++i)
    if (keys[static_cast<std::size_t>(i)] < 0) reversed += (reversed.empty() ? "" : ", ") + sol.names[static_cast<std::size_t>(i)];
  std::string text = " " + cp(kReliabilityTitle) + " \\ " + UsedDataText(m, analysisSet().caseCount) + " \\ \\";
  text += "  Alpha = " + fixed(alphaRaw, 4) + "   standardisiert = " + fixed(alphaStd, 4) + " \\";
  if (polychoric) text += cp("  (polychorisch: Alpha nur aus R, ordinales Alpha) \\");
  text += cp("  Umgepolt (") + cp(omega ? "Vorzeichen der g-Ladung" : "Vorzeichen auf der 1. Achse") + "): " +
          (reversed.empty() ? cp("keine") : tui::Verbatim(reversed)) + " \\";
  JournalResult j(journal_kind::kReliability, cp("Reliabilität: Alpha ") + fixed(alphaRaw, 4) + " (standardisiert " +
                                                  fixed(alphaStd, 4) + ")");
  j.value("Variablen", m);
  // A missing raw alpha is left out as a value, so whoever reads the entry must allow for its
  // absence.
  if (std::isfinite(alphaRaw)) j.value("Alpha", alphaRaw);
  j.value("Alpha standardisiert", alphaStd);
  j.setting("umgepolt", reversed.empty() ? cp("keine") : reversed);
  numerics::OmegaResult om;
  if (omega) {
    // Uses the same R and keys as the standardised alpha, so the two coefficients refer to the
    // same reversed items.
    om = numerics::OmegaFromSchmidLeiman(r, sl, keys);
    text += "  Omega_h = " + fixed(om.omegaH, 4) + "   Omega_t = " + fixed(om.omegaT, 4) + "   ECV = " + fixed(om.ecv, 4) +
            " \\ \\";
    text += cp("  Gruppe    Omega_t  Omega_h  Gruppe  Items \\");
    for (std::size_t g = 0; g < om.groups.size(); ++g) {
      // Group 0 is the general factor and is shown as g; the others become F1*, F2* and so on. The
      // name is padded to nine characters so that the numbers stand under their headings.
      std::string name = g == 0 ? std::string("g") : "F" + std::to_string(g) + "*";
      name.resize(9, ' ');
      const numerics::OmegaGroup& row = om.groups[g];
      text += "  " + name + " " + fixed(row.total, 3) + "    " + fixed(row.general, 3) + "    " + fixed(row.group, 3) +
              "   " + std::to_string(row.items) + " \\";
    }

    // The entry's text was begun with the alphas alone and is extended here, so without omega it
    // ends after them.
    j.text += ", Omega_h " + fixed(om.omegaH, 4) + ", Omega_t " + fixed(om.omegaT, 4) + ", ECV " + fixed(om.ecv, 4);
    j.value("Omega_h", om.omegaH).value("Omega_t", om.omegaT).value("ECV", om.ecv);
    std::vector<double> groups;
    for (const numerics::OmegaGroup& g : om.groups) groups.insert(groups.end(), {g.total, g.general, g.group});
    // The matrix is declared with k + 1 rows of three, which relies on one group for each factor
    // besides the general one. The order of the three numbers must match the label.
    j.matrix("Omega-Gruppen (total, general, group)", groups, k + 1, 3);
    std::vector<double> loadings;
    // Each item's row holds g, its k group loadings, h2 and u2, which makes k + 3 columns: six for
    // three factors.
    for (int i = 0; i < m; ++i) {
      const auto ii = static_cast<std::size_t>(i);
      loadings.push_back(sl.general[ii]);
      for (int f = 0; f < k; ++f) loadings.push_back(sl.group[ii * static_cast<std::size_t>(k) + static_cast<std::size_t>(f)]);
      loadings.push_back(sl.h2[ii]);
      loadings.push_back(sl.u2[ii]);
    }
    j.matrix("Schmid-Leiman (g, F1..Fk, h2, u2)", loadings, m, k + 3);
  } else {
    text += omegaNote;
  }
  // Stands before both ways out, so a result with alpha alone is recorded too.
  RecordResult(std::move(j));
  if (!omega) {
    tui::ShowText(text);
    return;
  }
  if (!tui::ShowResultMessage(text)) return;

  std::vector<std::vector<double>> rows;
  // The same layout as the matrix in the journal, now with one vector for each item, as
  // OpenResultTable takes it.
  for (int i = 0; i < m; ++i) {
    const auto ii = static_cast<std::size_t>(i);
    std::vector<double> row{sl.general[ii]};
    for (int j = 0; j < k; ++j) row.push_back(sl.group[ii * static_cast<std::size_t>(k) + static_cast<std::size_t>(j)]);
    row.push_back(sl.h2[ii]);
    row.push_back(sl.u2[ii]);
    rows.push_back(std::move(row));
  }
  // The headings must follow the order in which each row was filled: g, the group factors, h² and
  // u². A column added to the rows needs its name here as well.
  std::vector<std::string> columns{"g"};
  for (int j = 1; j <= k; ++j) columns.push_back("F" + std::to_string(j));
  columns.push_back(cp("h²"));
  columns.push_back(cp("u²"));
  OpenResultTable(rows, "Schmid-Leiman", TableNames{RowNaming::MarkedVariables, sol.names, columns});
}

}  // namespace zk
