// Factor models and oblique rotations as commands on the live set; see factor_commands.h.
// While a model's or an oblique solution's sub-analysis runs, what the Tests lines need of it
// (R and the fit, Φ) is kept on a small stack with the level it belongs to.
#include "matrix/factor_commands.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "dataset/journal.h"
#include "dataset/analysis_variables.h"
#include "dataset/run_state.h"
#include "input/system_file.h"
#include "matrix/case_count.h"
#include "matrix/matrix_memory.h"
#include "matrix/number_text.h"
#include "matrix/step_words.h"
#include "matrix/sub_analysis.h"
#include "numerics/correlation_source.h"
#include "numerics/engine_ui.h"
#include "numerics/carried_phi.h"
#include "numerics/model_fit.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "tui/file_questions.h"
#include "tui/menu_text.h"
#include "tui/messages.h"
#include "tui/screen.h"

namespace zk {

namespace {

constexpr int kPromptColumn = 30;

using numerics::FactorMethod;
using numerics::ObliqueKind;

std::vector<ModelContext>& modelContexts() { return runState().contexts.models; }
std::vector<ObliqueContext>& obliqueContexts() { return runState().contexts.obliques; }
// The fit message of the last model computed for this data set.
std::string& lastFitText() { return runState().contexts.lastFitText; }

// Keeps a context on its stack while the sub-analysis it belongs to runs. The end of the level
// (EndLevel) drops it; the scope drops it too when the sub-analysis never started.
template <typename Context>
class ContextScope {
 public:
  ContextScope(std::vector<Context>& stack, Context context) : stack_(stack), level_(context.level) {
    stack_.push_back(std::move(context));
  }
  ~ContextScope() {
    while (!stack_.empty() && stack_.back().level >= level_) stack_.pop_back();
  }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  std::vector<Context>& stack_;
  int level_;
};

// The innermost context if it belongs to the present level, else null. Only the top is compared:
// from a further sub-analysis at level 2, a context of level 1 is not returned. The pointer is
// valid until the next push or pop.
template <typename Context>
const Context* contextOfThisLevel(const std::vector<Context>& stack) {
  if (stack.empty() || stack.back().level != analysisSet().level) return nullptr;
  return &stack.back();
}

// Rounds to the given decimals: fixed(0.04567, 4) gives "0.0457". Text beyond 63 characters is
// cut, not written past the buffer.
std::string fixed(double x, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  return text;
}

// For gradient norms, which fixed decimals would round to zero: 0.0000031 becomes "3.1E-06".
std::string exponent(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1E", x);
  return text;
}

// The limit is the last of the four decimals shown: 0.00004 would print as 0.0000 and reads "p <
// 0.0001" instead, while 0.0312 reads "p = 0.0312".
std::string pText(double p) { return p < 0.0001 ? "p < 0.0001" : "p = " + fixed(p, 4); }

// The rows and columns of r (p × p) of the analysis variables.
std::vector<double> markedCorrelation(const std::vector<double>& r, int p) {
  return SelectVariables(r, p, AnalysisVariables(analysisSet()));
}

// The marked variables × marked axes of m, row-major.
std::vector<double> markedPart(const Matrix& m, const AnalysisSet& s) {
  return RowMajorOf(
      m, s.markedVarCount, s.markedAxisCount, [&s](int i) { return s.markedVars[i + 1]; },
      [&s](int j) { return s.markedAxes[j + 1]; });
}

// The marked part of the loadings.
std::vector<double> markedLoadings() { return markedPart(analysisSet().loadings, analysisSet()); }

// A sub-analysis on a rows × columns row-major matrix.
bool runOnMatrix(const std::vector<double>& values, int rows, int columns, std::string_view title,
                 const TableNames& names) {
  Matrix sub;
  if (!AllocMatrixOrSay(sub, columns, rows)) return false;
  FillFromRowMajor(sub, values, rows, columns);
  return RunResultTable(sub, columns, rows, title, names);
}
// A model's loadings or a pattern: a matrix of loadings, with its sum rows.
bool runOnLoadings(const std::vector<double>& values, int rows, int columns, std::string_view title) {
  TableNames names{RowNaming::MarkedVariables, {}, {}};
  names.loadings = true;
  return runOnMatrix(values, rows, columns, title, names);
}

// "F1", "F2", … for the factors of Φ.
std::vector<std::string> factorNames(int k) {
  std::vector<std::string> names;
  for (int f = 1; f <= k; ++f) names.push_back("F" + std::to_string(f));
  return names;
}

// The names of the marked variables, heading the columns of a variables × variables table.
std::vector<std::string> markedVariableNames() {
  const AnalysisSet& s = analysisSet();
  std::vector<std::string> names;
  // The same order as the rows of markedCorrelation, so that names[j] belongs to row j of r in a
  // ModelContext.
  for (int i = 1; i <= s.markedVarCount; ++i) names.push_back(s.varNames[s.markedVars[i]].str());
  return names;
}

// Callback for both the model fit and the rotation: it updates the counter in the iteration window
// and hands back the ESC poll. After a stop the commands find `aborted` set and return without a
// message.
bool pollIteration(int iteration, void*) {
  numerics::ShowIteration(iteration);
  return numerics::EscapePoll::escapeNow();
}

// The number of cases of the fitted matrix (LiveCaseCount); 0 on ESC.
long long caseCount() {
  long long n = 0;
  // With 0 the fit is still computed and shown; modelFitText has a line for ML without a test.
  return LiveCaseCount(n) ? n : 0;
}

std::string methodWindowTitle(FactorMethod method) {
  switch (method) {
    case FactorMethod::Paf: return cp(" Hauptachsen-Faktorenanalyse ");
    case FactorMethod::Ml: return cp(" Maximum Likelihood ");
    default: return cp(" Minres (ULS) ");
  }
}

// Takes positions from 0 within the marked variables, so the lists must still be those of the fit.
// With variables 2, 5, 7 and 9 marked, {0, 3} names 2 and 9. After six names the rest is shortened
// to ", ...".
std::string variableList(const std::vector<int>& variables) {
  const AnalysisSet& s = analysisSet();
  std::string names;
  for (std::size_t i = 0; i < variables.size() && i < 6; ++i) {
    if (i) names += ", ";
    names += s.varNames[s.markedVars[variables[i] + 1]].str();
  }
  if (variables.size() > 6) names += ", ...";
  return names;
}

std::string modelFitText(const std::string& title, FactorMethod method, const numerics::FactorModelResult& model,
                         const numerics::ModelFit& fit, int p, long long cases) {
  std::string text = " " + title + " \\ \\";
  if (fit.hasTest) {
    text += cp("  Chi² = ") + fixed(fit.chiSquare, 2) + "   df = " + fixed(fit.df, 0) + "   " + pText(fit.pValue) +
            " \\";
    text += "  RMSEA = " + fixed(fit.rmsea, 4) + "   (90%: " + fixed(fit.rmseaLow, 4) + " - " + fixed(fit.rmseaHigh, 4) +
            ") \\";
    text += "  TLI = " + fixed(fit.tli, 4) + "   BIC = " + fixed(fit.bic, 2) + " \\";
  } else if (method == FactorMethod::Ml && fit.df <= 0) {
    text += cp("  df = ") + fixed(fit.df, 0) + cp(": zu viele Faktoren für einen Chi²-Test. \\");
  } else if (method == FactorMethod::Ml) {
    text += cp("  Ohne Fallzahl kein Chi²-Test. \\");
  }
  text += "  RMSR = " + fixed(fit.rmsr, 4) + "   (Iterationen: " + std::to_string(model.iterations) + ") \\";
  if (!model.converged)
    text += cp("  Nicht konvergiert nach ") + std::to_string(model.iterations) + " Iterationen. \\";
  if (!model.heywood.empty())
    text += cp("  Heywood-Fall (Kommunalität ≥ 1): ") + variableList(model.heywood) + " \\";
  if (method == FactorMethod::Minres)
    text += cp("  Einzelrestvarianzen (Uniqueness) mindestens 0.005, wie bei ML. \\");
  text += "  " + UsedDataText(p, cases) + " \\";
  return text;
}

// The rows of `names` (0-based) that the live variables are, found by name each once, in the
// live order; false when a live variable is not among them.
bool liveRowsIn(const std::vector<std::string>& names, std::vector<int>& rows) {
  const AnalysisSet& s = analysisSet();
  rows.assign(static_cast<std::size_t>(s.varCount), -1);
  std::vector<bool> used(names.size(), false);
  for (int v = 1; v <= s.varCount; ++v)
    for (std::size_t j = 0; j < names.size(); ++j)
      if (!used[j] && IsContextVariable(runState(), names[j], s.varNames[v].str())) {
        rows[static_cast<std::size_t>(v - 1)] = static_cast<int>(j);
        used[j] = true;
        break;
      }
  for (int j : rows)
    if (j < 0) return false;
  return true;
}

// The model's R for the variables `names` (they may have been sorted or some dropped since),
// found by name; false when one is not the model's.
bool modelCorrelationOfVariables(const ModelContext& model, const std::vector<std::string>& names,
                                 std::vector<double>& r) {
  std::vector<int> variables;
  for (const std::string& name : names) {
    int found = -1;
    for (int j = 0; j < model.p && found < 0; ++j)
      if (IsContextVariable(runState(), model.names[static_cast<std::size_t>(j)], name) &&
          std::find(variables.begin(), variables.end(), j + 1) == variables.end())
        found = j;
    if (found < 0) return false;
    variables.push_back(found + 1);
  }
  r = SelectVariables(model.r, model.p, variables);
  return true;
}

// The live loadings, all variables × all axes, row-major.
std::vector<double> liveLoadings() {
  const AnalysisSet& s = analysisSet();
  return RowMajorOf(s.loadings, s.varCount, s.axisCount);
}

ObliqueContext* obliqueContextHere() {
  auto& stack = obliqueContexts();
  if (stack.empty() || stack.back().level != analysisSet().level) return nullptr;
  return &stack.back();
}

// Φ of this level's oblique solution carried to the pattern as it now stands: through the
// rotations done to it since; NotARotation once a value was edited or an axis inserted or deleted.
numerics::CarriedPhi carriedPhi(const ObliqueContext& c) {
  const AnalysisSet& s = analysisSet();
  std::vector<int> rows;
  if (s.axisCount != c.k || !liveRowsIn(c.names, rows)) return {};
  const std::size_t k = static_cast<std::size_t>(c.k);
  std::vector<double> then(rows.size() * k);
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = 0; j < k; ++j) then[i * k + j] = c.pattern[static_cast<std::size_t>(rows[i]) * k + j];
  return numerics::CarryFactorCorrelations(then, c.phi, liveLoadings(), s.varCount, c.k);
}

// Why this level's Φ no longer applies (box text after the title line).
std::string phiDroppedText() {
  return cp(" \\ Das Muster wurde seit der schiefwinkligen Rotation nicht nur gedreht \\"
            " (Wert geändert, Achse eingefügt oder gelöscht): Φ gilt nicht mehr. \\"
            " Strg+Z bringt das Muster mit seinem Φ zurück. ");
}

// The checks every model and rotation shares: something marked, k factors fewer than the p
// marked variables. False after a note.
bool factorCountFits(std::string_view what, int minimumFactors) {
  const AnalysisSet& s = analysisSet();
  const int k = s.markedAxisCount, p = s.markedVarCount;
  // Models ask for at least 1 factor, rotations for 2. Three marked axes need four marked
  // variables or more; nothing marked fails here too, because k is 0.
  if (k >= minimumFactors && k < p) return true;
  tui::ShowNote(" " + std::string(what) + cp(" \\ Die Zahl der Faktoren (markierte Achsen: ") + std::to_string(k) +
                cp(") muß \\ mindestens ") + std::to_string(minimumFactors) +
                cp(" und kleiner als die Zahl der markierten \\ Variablen (") + std::to_string(p) + ") sein. ");
  return false;
}

// The 0/1 target: from a system file the user names (its marked part when it has the live
// set's shape, or the whole matrix when that is p × k), else from the matrix at hand.
bool askTarget(const std::vector<double>& a, int p, int k, double threshold, std::vector<double>& target) {
  AnalysisSet& s = analysisSet();
  std::string name;
  for (;;) {
    if (!tui::InputFileName(cp("Zielmatrix: Systemfile ohne .ZKS (ESC: aus dieser Matrix)"), name) ||
        name.find_first_not_of(' ') == std::string::npos) {
      target = numerics::ThresholdTarget(a, p, k, threshold);
      return true;
    }
    if (platform::fileExists(name + ".ZKS")) break;
    tui::ShowFileNotFound(name + ".ZKS");
  }
  const auto bytes = platform::readWholeFile(name + ".ZKS");
  auto file = std::make_unique<AnalysisSet>();
  Matrix fileLoadings;
  if (!bytes || DecodeSystemFile(*bytes, *file, fileLoadings) != SystemFileError::None) {
    tui::ShowNote(cp(" Zielrotation \\ Die Datei ") + tui::Verbatim(name + ".ZKS") + cp(" ist kein lesbares Systemfile. "));
    return false;
  }
  std::vector<double> values;
  if (file->varCount == s.varCount && file->axisCount == s.axisCount) {
    values = markedPart(fileLoadings, s);
  } else if (file->varCount == p && file->axisCount == k) {
    values = RowMajorOf(fileLoadings, p, k);
  } else {
    FreeMatrix(fileLoadings, file->varCount);
    tui::ShowNote(cp(" Zielrotation \\ Die Zielmatrix hat ") + std::to_string(file->varCount) + " Variablen und " +
                  std::to_string(file->axisCount) + cp(" Achsen; \\ gebraucht: ") + std::to_string(p) + " x " +
                  std::to_string(k) + cp(" (markierter Teil) oder die Form der Matrix. "));
    return false;
  }
  FreeMatrix(fileLoadings, file->varCount);
  target = numerics::ThresholdTarget(values, p, k, threshold);
  return true;
}

std::string obliqueName(ObliqueKind kind) {
  switch (kind) {
    case ObliqueKind::Promax: return "Promax";
    case ObliqueKind::Oblimin: return "Oblimin";
    case ObliqueKind::Geomin: return "Geomin";
    default: return "Zielrotation";
  }
}

// Tells how far the result can be relied on: when only one of many starts reached the best
// criterion, another run might find a better one.
std::string obliqueText(const std::string& title, const numerics::ObliqueResult& r) {
  std::string text = " " + title + " \\ \\";
  text += "  Kriterium = " + fixed(r.criterion, 8) + " \\";
  text += "  Bestes Ergebnis von " + std::to_string(r.startsAtBest) + " der " + std::to_string(r.starts) +
          " Starts erreicht. \\";
  if (r.converged) {
    text += "  Gradientennorm = " + exponent(r.gradientNorm) + " \\";
  } else {
    text += cp("  Nicht konvergiert: Gradientennorm ") + exponent(r.gradientNorm) + " nach " +
            std::to_string(r.iterations) + " Iterationen. \\";
  }
  return text;
}


std::string methodName(FactorMethod method) {
  return method == FactorMethod::Paf ? "PAF" : method == FactorMethod::Ml ? "ML" : "Minres";
}

// The marked variables' names as the journal keeps them.
std::string variableNamesText() { return JournalNames(markedVariableNames()); }

// The model with its fit and convergence, at full precision, on the journal of the level it
// was fitted at.
void recordModel(const std::string& title, FactorMethod method, int p, const numerics::FactorModelResult& model,
                 const numerics::ModelFit& fit, long long cases) {
  JournalResult r(journal_kind::kModel, "Modell: " + title);
  r.setting("Methode", methodName(method)).value("Faktoren", model.k).value("Variablen", p);
  r.value("N", static_cast<double>(cases));
  r.value("Iterationen", model.iterations).flag("konvergiert", model.converged);
  if (method == FactorMethod::Paf) {
    r.value("Toleranz", numerics::kPafTolerance).value(cp("Iterationen höchstens"), numerics::kPafMaxIterations);
  } else {
    r.value("Uniqueness-Untergrenze", numerics::kUniquenessFloor);
  }
  r.value("RMSR", fit.rmsr);
  if (method == FactorMethod::Ml) r.value("df", fit.df);
  if (fit.hasTest) {
    r.value("Diskrepanz", fit.objective).value(cp("Chi²"), fit.chiSquare).value("p", fit.pValue);
    r.value("RMSEA", fit.rmsea).value("RMSEA 90% unten", fit.rmseaLow).value("RMSEA 90% oben", fit.rmseaHigh);
    r.value("TLI", fit.tli).value("BIC", fit.bic);
  }
  std::string heywood;
  for (int v : model.heywood) heywood += (heywood.empty() ? "" : ", ") + analysisSet().varNames[analysisSet().markedVars[v + 1]].str();
  if (!heywood.empty()) r.setting("Heywood-Fall", heywood);
  r.setting("Variablennamen", variableNamesText());
  r.matrix("Ladungen", model.loadings, p, model.k).matrix("Uniqueness", model.uniqueness, 1, p);
  RecordResult(std::move(r));
}

// The oblique rotation with its settings, criterion, starts and convergence.
void recordOblique(const std::string& title, ObliqueKind kind, const numerics::ObliqueSettings& settings,
                   const numerics::ObliqueResult& result, const std::vector<double>& input,
                   const std::vector<double>& target) {
  JournalResult r(journal_kind::kOblique, "Schiefwinklige Rotation: " + title);
  r.setting("Rotation", obliqueName(kind)).flag("Kaiser-Normierung", settings.kaiser);
  r.setting("Achsen", MarkedAxesWord());  // the marked axes it rotated, as rotation commands name them
  switch (kind) {
    case ObliqueKind::Promax: r.value("m", settings.promaxPower); break;
    case ObliqueKind::Oblimin: r.value("Gamma", settings.gamma); break;
    case ObliqueKind::Geomin: r.value("Epsilon", settings.epsilon); break;
    case ObliqueKind::Target: r.value("Zielschwelle", settings.targetThreshold); break;
  }
  if (kind != ObliqueKind::Promax) {
    r.value("Kriterium", result.criterion).value("Gradientennorm", result.gradientNorm);
    r.value("Iterationen", result.iterations).flag("konvergiert", result.converged);
    r.value("Toleranz", numerics::kObliqueTolerance).value("Zufallsstarts", settings.randomStarts);
    r.value("Starts", result.starts).value("Starts mit bestem Wert", result.startsAtBest);
    r.value("Startwert des Zufallsgenerators", static_cast<double>(numerics::kRandomStartSeed));
  }
  r.matrix("Muster", result.pattern, result.p, result.k).matrix("Phi", result.phi, result.k, result.k);
  r.matrix("Eingabe", input, result.p, result.k);
  if (!result.start.empty()) r.matrix("Beste Startmatrix", result.start, result.k, result.k);
  if (kind == ObliqueKind::Target) r.matrix("Zielmatrix", target, result.p, result.k);
  r.setting("Variablennamen", variableNamesText());
  RecordResult(std::move(r));
}

}  // namespace

numerics::ObliqueSettings& factorSettings() { return runState().oblique; }

// "%g" writes six significant digits and drops trailing zeros; very small values switch to
// exponent form, 0.00001 becoming "1e-05".
std::string SettingText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string FactorModelTitle(FactorMethod method, int k) {
  const char* name = method == FactorMethod::Paf ? "PAF " : method == FactorMethod::Ml ? "ML " : "Minres ";
  return name + std::to_string(k) + (k == 1 ? " Faktor" : " Faktoren");
}

std::string ObliqueTitle(ObliqueKind kind, const numerics::ObliqueSettings& settings) {
  switch (kind) {
    case ObliqueKind::Promax: return "Promax-Muster (m=" + SettingText(settings.promaxPower) + ")";
    case ObliqueKind::Oblimin: return "Oblimin-Muster (Gamma=" + SettingText(settings.gamma) + ")";
    case ObliqueKind::Geomin: return cp("Geomin-Muster (ε=") + SettingText(settings.epsilon) + ")";  // code page 437 has ε
    default: return "Ziel-Muster (Procrustes)";
  }
}

namespace {

// The number of factors of a model on the p variables of r, asked with "Anzahl Faktoren:",
// offering the last count a parallel analysis or MAP test suggested for this matrix at this
// level, else the number of marked axes (at most p − 1). False on ESC.
bool askFactorCount(const std::vector<double>& r, int p, int& k) {
  const AnalysisSet& s = analysisSet();
  int offered = FactorCountSuggestion(runState(), s.level, r);
  if (offered < 1) offered = std::clamp(s.markedAxisCount, 1, p - 1);
  const std::string prompt = cp("Anzahl Faktoren:");
  const std::string again = prompt + "\\" + cp(" ganze Zahl von 1 bis ") + std::to_string(p - 1) + " ";
  std::string text = std::to_string(offered);
  for (bool first = true;; first = false) {
    if (!numerics::engineUi().inputValue(text, first ? prompt : again, 6, kPromptColumn, tui::screenLines() / 2))
      return false;
    double value = 0.0;
    if (ReadNumber(text, value) && value == static_cast<int>(value) && value >= 1 && value <= p - 1) {
      k = static_cast<int>(value);
      return true;
    }
  }
}

}  // namespace

void RunFactorModel(FactorMethod method) {
  AnalysisSet& s = analysisSet();
  BuildMarkedLists();
  const std::string what = method == FactorMethod::Paf ? "PAF" : method == FactorMethod::Ml ? "ML" : "Minres";
  std::vector<double> r;
  std::vector<int> variables;
  std::string note;
  if (!AnalysisCorrelation(r, variables, note)) {
    tui::ShowNote(note);
    return;
  }
  const int p = static_cast<int>(variables.size());
  if (p < 2) {
    tui::ShowNote(" " + what + cp(" \\ Ein Faktorenmodell braucht mindestens 2 markierte Variablen \\ (markiert: ") +
                  std::to_string(p) + "). ");
    return;
  }
  int k = 0;
  if (!askFactorCount(r, p, k)) return;
  if (method == FactorMethod::Ml && !numerics::IsPositiveDefinite(r, p)) {
    tui::ShowNote(cp(" Maximum Likelihood \\ ML braucht eine positiv definite Korrelationsmatrix; \\"
                     " diese ist singulär. PAF oder Minres gehen auch so. "));
    return;
  }
  numerics::FactorModelResult model;
  numerics::OpenIterationWindow(methodWindowTitle(method), s.options);
  const bool fitted = numerics::FitFactorModel(method, r, p, k, model, pollIteration, nullptr);
  numerics::CloseIterationWindow();
  if (!fitted) {
    tui::ShowNote(" " + what + cp(" \\ Die Korrelationsmatrix enthält ungültige Werte. "));
    return;
  }
  if (model.aborted) return;
  const long long cases = method == FactorMethod::Ml ? caseCount() : s.caseCount;
  const std::string title = FactorModelTitle(method, k);
  const numerics::ModelFit modelFit = numerics::ComputeModelFit(method, r, p, model, cases);
  const std::string fit = modelFitText(title, method, model, modelFit, p, cases);
  recordModel(title, method, p, model, modelFit, cases);
  lastFitText() = fit;
  if (!tui::ShowResultMessage(fit)) return;
  const ContextScope scope(modelContexts(), ModelContext{s.level + 1, p, r, markedVariableNames(), fit});
  runOnLoadings(model.loadings, p, k, title);
}

void RunObliqueRotation(ObliqueKind kind) {
  AnalysisSet& s = analysisSet();
  BuildMarkedLists();
  if (!factorCountFits(obliqueName(kind), 2)) return;
  const int p = s.markedVarCount, k = s.markedAxisCount;
  const std::vector<double> a = markedLoadings();
  const numerics::ObliqueSettings& settings = factorSettings();
  std::vector<double> target;
  if (kind == ObliqueKind::Target && !askTarget(a, p, k, settings.targetThreshold, target)) return;
  numerics::ObliqueResult result;
  numerics::OpenIterationWindow(" " + obliqueName(kind) + " ", s.options);
  const bool rotated = numerics::ObliqueRotate(kind, a, p, k, settings, target, result, pollIteration, nullptr);
  numerics::CloseIterationWindow();
  if (!rotated) {
    tui::ShowNote(" " + obliqueName(kind) + cp(" \\ Die Ladungen enthalten ungültige Werte. "));
    return;
  }
  if (result.aborted) return;
  const std::string title = ObliqueTitle(kind, settings);
  recordOblique(title, kind, settings, result, a, target);
  if (kind != ObliqueKind::Promax) tui::ShowMessage(obliqueText(title, result), "", "");
  ObliqueContext context{s.level + 1, k, result.phi, result.pattern, markedVariableNames(), {}, false};
  // The correlations the pattern reproduces, for its residuals: the model's, else the live ones.
  std::vector<double> parentR;
  std::vector<int> variables;
  std::string ignored;
  if (const ModelContext* model = contextOfThisLevel(modelContexts()))
    modelCorrelationOfVariables(*model, context.names, context.r);
  else if (AnalysisCorrelation(parentR, variables, ignored))
    context.r = std::move(parentR);
  const ContextScope scope(obliqueContexts(), std::move(context));
  runOnLoadings(result.pattern, p, k, title);
}

void ShowModelFit(LoadingMatrix&) {
  const auto& stack = modelContexts();
  // No level check here, unlike in the other Tests commands: from a deeper sub-analysis the
  // innermost model around it is still shown. With no model open, the last one computed serves.
  const std::string& text = !stack.empty() ? stack.back().fitText : lastFitText();
  if (text.empty()) {
    tui::ShowNote(cp(" Modellgüte \\ Noch kein Faktorenmodell berechnet: \\ Rotationen / Faktorenanalyse,"
                     " PAF, ML oder Minres. "));
    return;
  }
  tui::ShowMessage(text, "", "");
}

void RunResiduals(LoadingMatrix&) {
  AnalysisSet& s = analysisSet();
  if (!BuildMarkedLists()) {
    tui::ShowNote(cp(" Residuen \\ Nichts markiert: keine Variable oder keine Achse. "));
    return;
  }
  // R: the model's at its level; at an oblique level the one its pattern reproduces (the model's
  // below it, else the correlations it was rotated from), with Φ carried to the pattern.
  const ModelContext* model = contextOfThisLevel(modelContexts());
  const ObliqueContext* oblique = obliqueContextHere();
  std::vector<double> r, phi;
  bool modelDiagonal = model != nullptr;
  std::string note;
  if (oblique) {
    const numerics::CarriedPhi carried = carriedPhi(*oblique);
    if (carried.change == numerics::PatternChange::NotARotation) {
      tui::ShowNote(" Residuen" + phiDroppedText());
      return;
    }
    phi = carried.phi;
    const auto& models = modelContexts();
    modelDiagonal = !models.empty() && models.back().level == s.level - 1;
    std::vector<int> rows;
    if (!oblique->r.empty() && liveRowsIn(oblique->names, rows)) {
      std::vector<int> variables;
      for (int j : rows) variables.push_back(j + 1);
      r = SelectVariables(oblique->r, static_cast<int>(oblique->names.size()), variables);
    }
  } else if (model) {
    std::vector<std::string> names;
    for (int v = 1; v <= s.varCount; ++v) names.push_back(s.varNames[v].str());
    if (!modelCorrelationOfVariables(*model, names, r)) r.clear();
  }
  int count = s.varCount;
  if (r.empty() && !LiveCorrelation(r, count, note)) {
    tui::ShowNote(cp(" Residuen \\ Zu dieser Ebene gehört kein Faktorenmodell (PAF, ML, Minres) mit den \\"
                     " Variablen der Tabelle, und ihre Ladungen reproduzieren keine \\"
                     " Korrelationsmatrix (Diagonale von L·L' nicht 1): es gibt kein R, \\"
                     " gegen das Residuen zu rechnen wären. "));
    return;
  }
  const int m = s.markedVarCount, k = s.markedAxisCount;
  const std::vector<double> rMarked = markedCorrelation(r, count);
  std::vector<double> residual;
  if (phi.empty()) {
    residual = numerics::ResidualCorrelations(rMarked, m, markedLoadings(), k, modelDiagonal);
  } else {
    std::vector<double> phiMarked(static_cast<std::size_t>(k) * static_cast<std::size_t>(k));
    for (int a = 0; a < k; ++a)
      for (int b = 0; b < k; ++b)
        phiMarked[static_cast<std::size_t>(a * k + b)] =
            phi[static_cast<std::size_t>((s.markedAxes[a + 1] - 1) * s.axisCount + (s.markedAxes[b + 1] - 1))];
    residual = numerics::ObliqueResidualCorrelations(rMarked, m, markedLoadings(), phiMarked, k, modelDiagonal);
  }
  runOnMatrix(residual, m, m, "Residuen", TableNames{RowNaming::MarkedVariables, {}, markedVariableNames()});
}

namespace {

// This level's Φ as it now stands; false after a note that names why there is none.
bool phiHere(std::string_view what, std::vector<double>& phi) {
  const ObliqueContext* oblique = obliqueContextHere();
  if (!oblique) {
    tui::ShowNote(" " + std::string(what) + cp(" \\ gehört zu einer schiefwinkligen Lösung: erst Promax, \\"
                                               " Oblimin, Geomin oder Zielrotation wählen. "));
    return false;
  }
  const numerics::CarriedPhi carried = carriedPhi(*oblique);
  if (carried.change == numerics::PatternChange::NotARotation) {
    tui::ShowNote(" " + std::string(what) + phiDroppedText());
    return false;
  }
  phi = carried.phi;
  return true;
}

}  // namespace

bool LevelFactorCorrelations(std::vector<double>& phi, bool& dropped) {
  phi.clear();
  dropped = false;
  const ObliqueContext* oblique = obliqueContextHere();
  if (!oblique) return false;
  numerics::CarriedPhi carried = carriedPhi(*oblique);
  dropped = carried.change == numerics::PatternChange::NotARotation;
  phi = std::move(carried.phi);
  return !dropped;
}

namespace {

// How this level's pattern stands to its Φ; the first time Φ no longer applies, a status note.
numerics::PatternChange notedPatternChange() {
  ObliqueContext* oblique = obliqueContextHere();
  if (!oblique) return numerics::PatternChange::Unchanged;
  const numerics::PatternChange change = carriedPhi(*oblique).change;
  if (change != numerics::PatternChange::NotARotation) {
    oblique->dropNoted = false;
  } else if (!oblique->dropNoted) {
    oblique->dropNoted = true;
    tui::PostStatusNote(cp(" Φ verworfen: das Muster ist nicht nur gedreht worden (Strg+Z: zurück) "));
  }
  return change;
}

}  // namespace

void NoteDroppedPhi() { notedPatternChange(); }

std::string LevelTitle() {
  std::string title = analysisSet().title.str();
  if (notedPatternChange() == numerics::PatternChange::Rotated) title += " weitergedreht";
  return title;
}

bool ObliquePhiHere(std::vector<double>& phi, int& k) {
  const ObliqueContext* oblique = obliqueContextHere();
  if (!oblique) return false;
  numerics::CarriedPhi carried = carriedPhi(*oblique);
  phi = carried.change == numerics::PatternChange::NotARotation ? oblique->phi : std::move(carried.phi);
  k = oblique->k;
  return true;
}

void RunFactorCorrelations(LoadingMatrix&) {
  std::vector<double> phi;
  if (!phiHere("Faktorkorrelationen", phi)) return;
  BuildMarkedLists();
  const int k = analysisSet().axisCount;
  const std::vector<std::string> names = factorNames(k);
  runOnMatrix(phi, k, k, "Faktorkorrelationen", TableNames{RowNaming::MarkedVariables, names, names});
}

void RunStructureMatrix(LoadingMatrix&) {
  std::vector<double> phi;
  if (!phiHere("Strukturmatrix", phi)) return;
  AnalysisSet& s = analysisSet();
  BuildMarkedLists();
  // pattern · Φ over every variable of the pattern as it stands now
  const int p = s.varCount, k = s.axisCount;
  runOnMatrix(numerics::StructureMatrix(liveLoadings(), phi, p, k), p, k, "Strukturmatrix",
              TableNames{RowNaming::AllVariables, {}, factorNames(k)});
}

}  // namespace zk
