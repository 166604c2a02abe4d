// Factor models and oblique rotations as commands on the live set; see factor_commands.h.
// While a model's or an oblique solution's sub-analysis runs, what the Tests lines need of it
// (R and the fit, Φ) is kept on a small stack with the level it belongs to.
#include "matrix/factor_commands.h"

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
#include "matrix/sub_analysis.h"
#include "numerics/correlation_source.h"
#include "numerics/engine_ui.h"
#include "numerics/model_fit.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "tui/file_questions.h"
#include "tui/menu_text.h"
#include "tui/messages.h"
#include "tui/screen.h"

namespace zk {

namespace {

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

template <typename Context>
const Context* contextOfThisLevel(const std::vector<Context>& stack) {
  if (stack.empty() || stack.back().level != analysisSet().level) return nullptr;
  return &stack.back();
}

std::string fixed(double x, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  return text;
}

std::string exponent(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1E", x);
  return text;
}

std::string pText(double p) { return p < 0.0001 ? "p < 0.0001" : "p = " + fixed(p, 4); }

// The rows and columns of r (p × p) of the analysis variables.
std::vector<double> markedCorrelation(const std::vector<double>& r, int p) {
  return SelectVariables(r, p, AnalysisVariables(analysisSet()));
}

// The marked part of the loadings, marked variables × marked axes, row-major.
std::vector<double> markedLoadings() {
  const AnalysisSet& s = analysisSet();
  const int p = s.markedVarCount, k = s.markedAxisCount;
  std::vector<double> a(static_cast<std::size_t>(p) * static_cast<std::size_t>(k));
  for (int i = 0; i < p; ++i)
    for (int j = 0; j < k; ++j)
      a[static_cast<std::size_t>(i * k + j)] = s.loadings[s.markedAxes[j + 1]][s.markedVars[i + 1]];
  return a;
}

// A sub-analysis on a rows × columns row-major matrix.
bool runOnMatrix(const std::vector<double>& values, int rows, int columns, std::string_view title,
                 const TableNames& names) {
  Matrix sub;
  if (!AllocMatrixOrSay(sub, columns, rows)) return false;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) sub[j + 1][i + 1] = values[static_cast<std::size_t>(i * columns + j)];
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
  for (int i = 1; i <= s.markedVarCount; ++i) names.push_back(s.varNames[s.markedVars[i]].str());
  return names;
}

bool pollIteration(int iteration, void*) {
  numerics::ShowIteration(iteration);
  return numerics::EscapePoll::escapeNow();
}

// The number of cases of the fitted matrix (LiveCaseCount); 0 on ESC.
long long caseCount() {
  long long n = 0;
  return LiveCaseCount(n) ? n : 0;
}

std::string methodWindowTitle(FactorMethod method) {
  switch (method) {
    case FactorMethod::Paf: return cp(" Hauptachsen-Faktorenanalyse ");
    case FactorMethod::Ml: return cp(" Maximum Likelihood ");
    default: return cp(" Minres (ULS) ");
  }
}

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
  text += "  " + UsedDataText(p, cases) + " \\";
  return text;
}

// The checks every model and rotation shares: something marked, k factors fewer than the p
// marked variables. False after a note.
bool factorCountFits(std::string_view what, int minimumFactors) {
  const AnalysisSet& s = analysisSet();
  const int k = s.markedAxisCount, p = s.markedVarCount;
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
  std::vector<double> values(static_cast<std::size_t>(p) * static_cast<std::size_t>(k));
  if (file->varCount == s.varCount && file->axisCount == s.axisCount) {
    for (int i = 0; i < p; ++i)
      for (int j = 0; j < k; ++j)
        values[static_cast<std::size_t>(i * k + j)] = fileLoadings[s.markedAxes[j + 1]][s.markedVars[i + 1]];
  } else if (file->varCount == p && file->axisCount == k) {
    for (int i = 0; i < p; ++i)
      for (int j = 0; j < k; ++j) values[static_cast<std::size_t>(i * k + j)] = fileLoadings[j + 1][i + 1];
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
  r.setting("Variablennamen", [] {
    std::string names;
    for (const std::string& n : markedVariableNames()) names += (names.empty() ? "" : " ") + n;
    return names;
  }());
  r.matrix("Ladungen", model.loadings, p, model.k).matrix("Uniqueness", model.uniqueness, 1, p);
  RecordResult(std::move(r));
}

// The oblique rotation with its settings, criterion, starts and convergence.
void recordOblique(const std::string& title, ObliqueKind kind, const numerics::ObliqueSettings& settings,
                   const numerics::ObliqueResult& result) {
  JournalResult r(journal_kind::kOblique, "Schiefwinklige Rotation: " + title);
  r.setting("Rotation", obliqueName(kind)).flag("Kaiser-Normierung", settings.kaiser);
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
  RecordResult(std::move(r));
}

}  // namespace

numerics::ObliqueSettings& factorSettings() { return runState().oblique; }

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

void RunFactorModel(FactorMethod method) {
  AnalysisSet& s = analysisSet();
  BuildMarkedLists();  // no marked axis is k = 0: the note below says so
  const std::string what = method == FactorMethod::Paf ? "PAF" : method == FactorMethod::Ml ? "ML" : "Minres";
  if (!factorCountFits(what, 1)) return;
  std::vector<double> r;
  std::vector<int> variables;
  std::string note;
  if (!AnalysisCorrelation(r, variables, note)) {
    tui::ShowNote(note);
    return;
  }
  const int p = static_cast<int>(variables.size()), k = s.markedAxisCount;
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
  recordOblique(title, kind, settings, result);
  if (kind != ObliqueKind::Promax) tui::ShowMessage(obliqueText(title, result), "", "");
  const ContextScope scope(obliqueContexts(), ObliqueContext{s.level + 1, k, result.phi});
  runOnLoadings(result.pattern, p, k, title);
}

void ShowModelFit(LoadingMatrix&) {
  const auto& stack = modelContexts();
  const std::string& text = !stack.empty() ? stack.back().fitText : lastFitText();
  if (text.empty()) {
    tui::ShowNote(cp(" Modellgüte \\ Noch kein Faktorenmodell berechnet: \\ Rotationen / Faktorenanalyse,"
                     " PAF, ML oder Minres. "));
    return;
  }
  tui::ShowMessage(text, "", "");
}

namespace {

// The model's R for the live variables in their present order (they may have been sorted since),
// found by name; false when a variable is not one of the model's.
bool modelCorrelationOfLiveVariables(const ModelContext& model, std::vector<double>& r) {
  const AnalysisSet& s = analysisSet();
  if (s.varCount != model.p) return false;
  std::vector<int> from(static_cast<std::size_t>(s.varCount), -1);
  std::vector<bool> used(static_cast<std::size_t>(model.p), false);
  for (int v = 1; v <= s.varCount; ++v)
    for (int j = 0; j < model.p; ++j)
      if (!used[static_cast<std::size_t>(j)] && model.names[static_cast<std::size_t>(j)] == s.varNames[v].str()) {
        from[static_cast<std::size_t>(v - 1)] = j;
        used[static_cast<std::size_t>(j)] = true;
        break;
      }
  for (int j : from)
    if (j < 0) return false;
  r.assign(static_cast<std::size_t>(model.p) * static_cast<std::size_t>(model.p), 0.0);
  for (int i = 0; i < model.p; ++i)
    for (int j = 0; j < model.p; ++j)
      r[static_cast<std::size_t>(i * model.p + j)] =
          model.r[static_cast<std::size_t>(from[static_cast<std::size_t>(i)] * model.p + from[static_cast<std::size_t>(j)])];
  return true;
}

}  // namespace

void RunResiduals(LoadingMatrix&) {
  AnalysisSet& s = analysisSet();
  if (!BuildMarkedLists()) return;
  const ModelContext* model = contextOfThisLevel(modelContexts());
  std::vector<double> all;
  int allCount = 0;
  std::string note;
  if (model && modelCorrelationOfLiveVariables(*model, all)) {
    allCount = s.varCount;
  } else if (!LiveCorrelation(all, allCount, note)) {
    tui::ShowNote(note);
    return;
  }
  const int m = s.markedVarCount, k = s.markedAxisCount;
  const std::vector<double> residual = numerics::ResidualCorrelations(markedCorrelation(all, allCount), m,
                                                                      markedLoadings(), k, model != nullptr);
  runOnMatrix(residual, m, m, "Residuen", TableNames{RowNaming::MarkedVariables, {}, markedVariableNames()});
}

namespace {

const ObliqueContext* obliqueSolutionHere(std::string_view what) {
  const ObliqueContext* oblique = contextOfThisLevel(obliqueContexts());
  if (!oblique)
    tui::ShowNote(" " + std::string(what) + cp(" \\ gehört zu einer schiefwinkligen Lösung: erst Promax, \\"
                                               " Oblimin, Geomin oder Zielrotation wählen. "));
  return oblique;
}

}  // namespace

bool ObliquePhiHere(std::vector<double>& phi, int& k) {
  const ObliqueContext* oblique = contextOfThisLevel(obliqueContexts());
  if (!oblique) return false;
  phi = oblique->phi;
  k = oblique->k;
  return true;
}

void RunFactorCorrelations(LoadingMatrix&) {
  const ObliqueContext* oblique = obliqueSolutionHere("Faktorkorrelationen");
  if (!oblique) return;
  BuildMarkedLists();
  const std::vector<double> phi = oblique->phi;
  const std::vector<std::string> names = factorNames(oblique->k);
  runOnMatrix(phi, oblique->k, oblique->k, "Faktorkorrelationen", TableNames{RowNaming::MarkedVariables, names, names});
}

void RunStructureMatrix(LoadingMatrix&) {
  const ObliqueContext* oblique = obliqueSolutionHere("Strukturmatrix");
  if (!oblique) return;
  AnalysisSet& s = analysisSet();
  if (s.axisCount != oblique->k) {
    tui::ShowNote(cp(" Strukturmatrix \\ Die Matrix hat nicht mehr die ") + std::to_string(oblique->k) +
                  cp(" Achsen der Lösung. "));
    return;
  }
  BuildMarkedLists();
  // pattern · Φ over every variable of the pattern as it stands now
  const int p = s.varCount, k = oblique->k;
  std::vector<double> pattern(static_cast<std::size_t>(p) * static_cast<std::size_t>(k));
  for (int i = 0; i < p; ++i)
    for (int j = 0; j < k; ++j) pattern[static_cast<std::size_t>(i * k + j)] = s.loadings[j + 1][i + 1];
  runOnMatrix(numerics::StructureMatrix(pattern, oblique->phi, p, k), p, k, "Strukturmatrix",
              TableNames{RowNaming::AllVariables, {}, factorNames(k)});
}

}  // namespace zk
