// The bootstrap command on the present level; see bootstrap_command.h.
#include "shell/bootstrap_command.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "dataset/analysis_variables.h"
#include "dataset/data_source.h"
#include "dataset/journal.h"
#include "dataset/run_state.h"
#include "input/source_cases.h"
#include "input/survey_load.h"
#include "input/table_data.h"
#include "iteration/iteration_window.h"
#include "matrix/factor_commands.h"
#include "numerics/alignment.h"
#include "numerics/bootstrap.h"
#include "numerics/correlation_source.h"
#include "numerics/engine_ui.h"
#include "output/table_csv.h"
#include "platform/cp437.h"
#include "shell/bootstrap_chain.h"
#include "shell/survey_estimators.h"
#include "shell/tests_commands.h"
#include "tui/menu_text.h"
#include "tui/messages.h"

namespace zk {

namespace {

constexpr char kTitle[] = "Bootstrap-Intervalle";
constexpr long long kMinResamples = 10, kMaxResamples = 100000;
constexpr double kMaxCaseBytes = 2.0 * 1024 * 1024 * 1024;
// A loading counts as salient above this size; the message names the salient ones whose
// interval reaches down to it.
constexpr double kSalient = 0.30;

// The Φ intervals of a bootstrap sub-analysis while it runs.
struct PhiIntervals {
  int level = 0, k = 0;
  std::vector<double> lower, upper;
  std::vector<std::string> headings;
};
std::vector<PhiIntervals>& phiIntervals() {
  static std::vector<PhiIntervals> stack;
  return stack;
}

// The named loadings as message lines of at most kNamesWidth characters, each name verbatim;
// after kNamesLines lines the rest is counted (the table shows them all).
std::string salientLines(const std::vector<std::string>& salient) {
  constexpr std::size_t kNamesWidth = 70, kNamesLines = 8;
  std::vector<std::string> lines(1);
  std::size_t shown = 0;
  for (; shown < salient.size(); ++shown) {
    const std::string piece = salient[shown] + (shown + 1 < salient.size() ? "," : "");
    if (!lines.back().empty() && lines.back().size() + 1 + piece.size() > kNamesWidth) {
      if (lines.size() == kNamesLines) break;
      lines.emplace_back();
    }
    lines.back() += (lines.back().empty() ? "" : " ") + piece;
  }
  std::string text;
  for (const std::string& line : lines)
    if (!line.empty()) text += (text.empty() ? " " : " \\  ") + tui::Verbatim(line) + " ";
  if (shown < salient.size()) text += cp("\\  und ") + std::to_string(salient.size() - shown) + cp(" weitere (siehe Tabelle) ");
  return text;
}

// A message line cut into lines of at most kLineWidth characters where `at` stands (it stays at
// the end of a line, a " (" goes to the start of the next), joined by the message's line breaks.
std::string wrapped(const std::string& line, const std::string& at) {
  constexpr std::size_t kLineWidth = 72;
  const bool before = at.front() == ' ';
  std::string text, current;
  std::size_t from = 0;
  while (from < line.size()) {
    std::size_t cut = line.find(at, from + (before ? 1 : 0));
    cut = cut == std::string::npos ? line.size() : cut + (before ? 0 : at.size());
    std::string piece = line.substr(from, cut - from);
    if (!current.empty() && current.size() + piece.size() > kLineWidth) {
      text += (text.empty() ? "" : " \\ ") + current;
      current.clear();
      while (!piece.empty() && piece.front() == ' ') piece.erase(0, 1);
    }
    current += piece;
    from = cut;
  }
  return text + (text.empty() ? "" : " \\ ") + current;
}

void note(const std::string& text) { tui::ShowNote(" " + cp(kTitle) + " \\ " + text + " "); }

std::string number(double x, const char* format) {
  char text[64];
  std::snprintf(text, sizeof text, format, x);
  return text;
}

bool askSettings(int& resamples, double& level) {
  long long count = 0;
  if (!AskUntil(cp("Stichproben:"), cp(" ganze Zahl von 10 bis 100000 "), "1000", 7, [&](const std::string& text) {
        return ParseCount(text, count) && count >= kMinResamples && count <= kMaxResamples;
      }))
    return false;
  double percent = 0.0;
  if (!AskUntil(cp("Niveau (%):"), cp(" Zahl größer 50 und kleiner 100 "), "95", 6, [&](const std::string& text) {
        return ParseNumber(text, percent) && percent > 50.0 && percent < 100.0;
      }))
    return false;
  resamples = static_cast<int>(count);
  level = percent / 100.0;
  return true;
}

// The correlations of drawn rows as a polychoric or pairwise load formed them: the rows go
// through the table reader's case step with the load's choices, then its statistics step.
bool surveyCorrelation(const TableChoices& choices, const std::vector<double>& cases, int p,
                       const std::vector<std::int64_t>& draw, std::vector<double>& r) {
  input::TableRead t;
  t.varCount = p;
  t.choices = choices;
  if (!t.sums.start(p)) return false;
  std::vector<double> x(static_cast<std::size_t>(p) + 1);
  const input::TableProgress none;
  for (std::int64_t row : draw) {
    bool complete = true;
    for (int v = 0; v < p; ++v) {
      x[static_cast<std::size_t>(v) + 1] = cases[static_cast<std::size_t>(row * p + v)];
      complete = complete && !std::isnan(x[static_cast<std::size_t>(v) + 1]);
    }
    input::TakeCase(t, x.data(), complete, none);
  }
  input::FinishCases(t, none);
  if (t.surveyFailed) return false;
  input::RawChoices raw;
  raw.table = choices;
  raw.estimators = NumericSurveyEstimators();
  input::RawLoad load;
  load.varCount = p;
  input::SurveyOutcome outcome;
  if (!input::FormLoadStatistics(t.sums, t.survey, raw, false, input::CellRule::Plain, load, outcome) ||
      static_cast<int>(outcome.kept.size()) != p)
    return false;  // a variable without spread in the resample
  r.assign(static_cast<std::size_t>(p) * static_cast<std::size_t>(p), 0.0);
  for (int i = 1; i <= p; ++i)
    for (int j = 1; j <= p; ++j) r[static_cast<std::size_t>((i - 1) * p + j - 1)] = load.corrMatrix[i][j];
  return true;
}

// The cases of the chain's variables, read once more with the load's reader: the complete
// ones, or for a pairwise load every row (missing values NaN).
bool readCases(const std::vector<std::string>& names, std::vector<double>& cases, std::int64_t& n) {
  std::vector<double> r, sd;
  std::vector<int> index;
  std::string missing;
  if (!numerics::SourceCorrelationOf(dataSource(), names, r, sd, index, missing)) {
    note(cp("Die Variable ") + tui::Verbatim(missing) + cp(" ist keine Variable der geladenen Daten."));
    return false;
  }
  // The cases are held as doubles; more than 2 GB of them are not drawn. The load's count
  // says so before the read; a pairwise load keeps every row, so the rows kept are counted too.
  const double perCase = static_cast<double>(names.size()) * 8.0;
  const auto tooLarge = [&](double count) {
    if (count * perCase <= kMaxCaseBytes) return false;
    note(cp("Die Fälle brauchten ") + number(count * perCase / (1024.0 * 1024 * 1024), "%.1f") +
         cp(" GB Speicher; mehr als 2 GB \\ werden nicht gezogen."));
    return true;
  };
  if (tooLarge(static_cast<double>(analysisSet().caseCount))) return false;
  const bool everyRow = dataSource().matrixInfo.survey && dataSource().matrixInfo.missing == MissingHandling::Pairwise;
  double kept = 0.0;
  CaseSink sink;
  sink.take = [](const double*) {};
  sink.row = [&](const double* x, bool complete, std::string_view) {
    if (!complete && !everyRow) return;
    kept += 1.0;
    if (kept * perCase <= kMaxCaseBytes)
      for (int i : index) cases.push_back(x[i]);
  };
  sink.restart = [&] {
    cases.clear();
    kept = 0.0;
  };
  // A sink that runs out of memory is caught there and reported as a problem.
  std::string problem;
  if (!input::ReadSourceCases(dataSource(), analysisSet().caseCount, sink, problem)) {
    note(problem);
    return false;
  }
  if (tooLarge(kept)) return false;
  n = static_cast<std::int64_t>(cases.size() / names.size());
  return true;
}

std::string leftOutText(const numerics::BootstrapResult& b) {
  std::string parts;
  const auto add = [&parts](int count, const std::string& words) {
    if (count > 0) parts += (parts.empty() ? "" : ", ") + std::to_string(count) + " " + words;
  };
  add(b.notConverged, cp("nicht konvergiert"));
  add(b.heywood, cp(b.heywood == 1 ? "Heywood-Fall" : "Heywood-Fälle"));
  add(b.noRotation, cp("ohne Rotationslösung"));
  return parts.empty() ? "" : " (" + parts + ")";
}

}  // namespace

void RunBootstrapIntervals(LoadingMatrix&) {
  RepeatableChain chain;
  std::string why;
  if (!RepeatableChainHere(chain, why)) {
    note(why);
    return;
  }
  int resamples = 0;
  double level = 0.0;
  if (!askSettings(resamples, level)) return;
  std::vector<double> cases;
  numerics::BootstrapRequest q;
  if (!readCases(chain.variables, cases, q.n)) return;
  const AnalysisSet& s = analysisSet();
  const int p = static_cast<int>(chain.variables.size()), k = chain.columns;
  q.cases = &cases;
  q.p = p;
  q.chain = chain.chain;
  q.pattern = chain.pattern;
  q.resamples = resamples;
  q.level = level;
  if (dataSource().matrixInfo.survey) {
    const SourceMatrixInfo& info = dataSource().matrixInfo;
    TableChoices choices;
    choices.correlation = info.correlation;
    choices.missing = info.missing;
    choices.missingCodes = info.missingCodes;
    q.correlation = [choices](const std::vector<double>& rows, int vars, const std::vector<std::int64_t>& draw,
                              std::vector<double>& r) { return surveyCorrelation(choices, rows, vars, draw, r); };
  }
  numerics::BootstrapResult b;
  iteration::OpenIterationWindow(cp(" Bootstrap "), s.options);
  const bool ran = numerics::RunBootstrap(q, b, [](int done, int) {
    iteration::ShowIteration(done);
    return numerics::EscapePoll::escapeNow();
  });
  iteration::CloseIterationWindow();
  if (!ran) {
    note(cp("Zu wenige Fälle für diese Kette."));
    return;
  }
  if (b.cancelled) return;
  if (b.used < 2) {
    note(std::to_string(resamples) + cp(" Stichproben, keine brauchbar") + leftOutText(b) + ".");
    return;
  }

  const std::string percent = number(level * 100.0, "%g");
  std::vector<std::string> headings;
  for (int a = 1; a <= k; ++a) headings.push_back(cp(exports::AxisHeading(s, a)));
  // The intervals in the order of the level's variables (the table's and the report's rows).
  std::vector<double> lower, upper, se, shown;
  std::string rowNamesText;
  for (int v = 1; v <= s.varCount; ++v) {
    rowNamesText += (v == 1 ? "" : "\t") + s.varNames[v].str();
    int row = 0;
    while (chain.names[static_cast<std::size_t>(row)] != s.varNames[v].str()) ++row;
    for (int a = 0; a < k; ++a) {
      const auto e = static_cast<std::size_t>(row * k + a);
      lower.push_back(b.lower[e]);
      upper.push_back(b.upper[e]);
      se.push_back(b.se[e]);
      shown.push_back(chain.pattern[e]);
    }
  }
  // The message and the table show the marked variables (all when none is marked); the
  // journal keeps every variable of the solution.
  std::vector<int> shownVars = AnalysisVariables(s);
  if (shownVars.empty())
    for (int v = 1; v <= s.varCount; ++v) shownVars.push_back(v);
  std::vector<std::string> salient;
  for (int v : shownVars)
    for (int a = 0; a < k; ++a) {
      const auto e = static_cast<std::size_t>((v - 1) * k + a);
      const double x = shown[e];
      const double bound = x > 0 ? kSalient : -kSalient;
      if (std::fabs(x) > kSalient && lower[e] <= bound && bound <= upper[e])
        salient.push_back(s.varNames[v].str() + "/" + headings[static_cast<std::size_t>(a)]);
    }
  const std::string counts = std::to_string(resamples) + " Stichproben, " + std::to_string(b.used) + " verwendet";
  std::string text = " " + cp(kTitle) + " \\ " + wrapped(chain.words, ", ") + " \\ \\ " +
                     wrapped(counts + leftOutText(b) + "; " + percent + "%-Intervalle.", " (") + " \\ ";
  text += std::to_string(salient.size()) + cp(salient.size() == 1 ? " Ladung" : " Ladungen") + cp(" über 0.30 mit einem Intervall, das 0.30 einschließt") +
          (salient.empty() ? "." : ":") + " \\ ";
  text += salientLines(salient);

  JournalResult j(journal_kind::kBootstrap, cp("Bootstrap: ") + std::to_string(resamples) + " Stichproben, " +
                                   std::to_string(b.used) + " verwendet, " + percent + "%-Intervalle");
  j.setting("Kette", chain.words).setting("Methode", "Perzentil").value("Stichproben", resamples).value("Niveau", level);
  j.value("Startwert des Zufallsgenerators", static_cast<double>(q.seed)).value("verwendet", b.used);
  j.value("nicht konvergiert", b.notConverged).value(cp("Heywood-Fälle"), b.heywood).value(cp("ohne Rotationslösung"), b.noRotation);
  j.setting("Variablennamen", rowNamesText);
  j.matrix("unten", lower, s.varCount, k).matrix("oben", upper, s.varCount, k).matrix("Standardfehler", se, s.varCount, k);
  j.matrix(cp("Lösung"), shown, s.varCount, k);  // the solution they belong to (the report checks it is still shown)
  if (chain.chain.hasPhi()) j.matrix(cp("Φ unten"), b.phiLower, k, k).matrix(cp("Φ oben"), b.phiUpper, k, k);
  RecordResult(std::move(j));
  if (!tui::ShowResultMessage(text)) return;

  std::vector<std::vector<double>> rows;
  std::vector<std::string> rowNames;
  for (int v : shownVars) {
    std::vector<double> row;
    for (int a = 0; a < k; ++a) {
      row.push_back(lower[static_cast<std::size_t>((v - 1) * k + a)]);
      row.push_back(upper[static_cast<std::size_t>((v - 1) * k + a)]);
    }
    rows.push_back(std::move(row));
    rowNames.push_back(s.varNames[v].str());
  }
  std::vector<std::string> columns;
  for (const std::string& h : headings) {
    columns.push_back(h + " unten");
    columns.push_back(h + " oben");
  }
  const int subLevel = s.level + 1;
  if (chain.chain.hasPhi()) phiIntervals().push_back(PhiIntervals{subLevel, k, b.phiLower, b.phiUpper, headings});
  OpenResultTable(rows, "Bootstrap " + percent + "%", TableNames{RowNaming::MarkedVariables, rowNames, columns});
  if (chain.chain.hasPhi()) phiIntervals().pop_back();
}

void RunFactorCorrelationsOrIntervals(LoadingMatrix& loadings) {
  const auto& stack = phiIntervals();
  if (stack.empty() || stack.back().level != analysisSet().level) {
    RunFactorCorrelations(loadings);
    return;
  }
  const PhiIntervals& phi = stack.back();
  std::vector<std::vector<double>> rows;
  std::vector<std::string> columns;
  for (int a = 0; a < phi.k; ++a) {
    std::vector<double> row;
    for (int b = 0; b < phi.k; ++b) {
      row.push_back(phi.lower[static_cast<std::size_t>(a * phi.k + b)]);
      row.push_back(phi.upper[static_cast<std::size_t>(a * phi.k + b)]);
    }
    rows.push_back(std::move(row));
    columns.push_back(phi.headings[static_cast<std::size_t>(a)] + " unten");
    columns.push_back(phi.headings[static_cast<std::size_t>(a)] + " oben");
  }
  const PhiIntervals copy = phi;  // the stack may grow while the table runs
  OpenResultTable(rows, cp("Φ unten/oben"), TableNames{RowNaming::MarkedVariables, copy.headings, columns});
}

}  // namespace zk
