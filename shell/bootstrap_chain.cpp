// The bootstrap's chain read from the journal; see bootstrap_chain.h.
#include "shell/bootstrap_chain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dataset/data_source.h"
#include "dataset/journal.h"
#include "dataset/run_state.h"
#include "matrix/factor_commands.h"
#include "matrix/step_words.h"
#include "numerics/alignment.h"
#include "numerics/correlation_source.h"
#include "numerics/rotation_kinds.h"
#include "platform/cp437.h"
#include "tui/menu_text.h"

namespace zk {

namespace {

using numerics::BootstrapChain;
using numerics::RotationKind;

// How far a solution rerun from the load's correlations may lie from the one shown (the
// searches' tolerances).
constexpr double kSameChain = 1e-6;

std::string noChain() {
  return cp("Nachrechnen läßt sich ein Faktorenmodell (PAF, ML, Minres) oder \\ Hauptachsen und die"
            " Rotationen danach: diese Ebene \\ stammt aus keiner solchen Kette.");
}
std::string changedSince() {
  // The rerun gave another matrix: changed since the solution, or a start the chain does not
  // model (principal axes of part of the variables, or weighted).
  return cp("Die Matrix ist nicht die, die ihre Kette auf den geladenen \\ Daten gibt: von Hand gedreht oder"
            " geändert, eine Achse \\ gelöscht, oder Hauptachsen eines Teils der Variablen bzw. \\ gewichtet."
            " Diese Kette läßt sich nicht nachrechnen.");
}
std::string partOfModel() {
  return cp("Die Rotation galt nur einem Teil des Modells (markierte Variablen \\ oder Achsen): das läßt sich nicht"
            " nachrechnen.");
}

bool methodOf(const std::string& word, numerics::FactorMethod& method) {
  if (word == "PAF") method = numerics::FactorMethod::Paf;
  else if (word == "ML") method = numerics::FactorMethod::Ml;
  else if (word == "Minres") method = numerics::FactorMethod::Minres;
  else return false;
  return true;
}

bool obliqueKindOf(const std::string& word, numerics::ObliqueKind& kind) {
  if (word == "Promax") kind = numerics::ObliqueKind::Promax;
  else if (word == "Oblimin") kind = numerics::ObliqueKind::Oblimin;
  else if (word == "Geomin") kind = numerics::ObliqueKind::Geomin;
  else if (word == "Zielrotation") kind = numerics::ObliqueKind::Target;
  else return false;
  return true;
}

// The axes of a rotation's "Achsen" ("1-3, 5"), 0-based; false when the text is no such list or
// names an axis beyond `columns`.
bool axesOf(const std::string& text, int columns, std::vector<int>& axes) {
  axes.clear();
  std::size_t at = 0;
  while (at < text.size()) {
    char* end = nullptr;
    const long from = std::strtol(text.c_str() + at, &end, 10);
    if (end == text.c_str() + at) return false;
    long to = from;
    at = static_cast<std::size_t>(end - text.c_str());
    if (at < text.size() && text[at] == '-') {
      const char* start = text.c_str() + at + 1;
      to = std::strtol(start, &end, 10);
      if (end == start) return false;
      at = static_cast<std::size_t>(end - text.c_str());
    }
    if (from < 1 || to < from || to > columns) return false;
    for (long a = from; a <= to; ++a) axes.push_back(static_cast<int>(a - 1));
    while (at < text.size() && (text[at] == ',' || text[at] == ' ')) ++at;
  }
  std::sort(axes.begin(), axes.end());
  return !axes.empty() && std::adjacent_find(axes.begin(), axes.end()) == axes.end();
}

// The rows of `names` (0-based, ascending) that the journal's marked variables are; false when
// one is not among them.
bool rowsOf(const std::vector<std::string>& marked, const std::vector<std::string>& names, std::vector<int>& rows) {
  rows.clear();
  std::vector<bool> used(names.size(), false);
  for (const std::string& name : marked) {
    std::size_t j = 0;
    while (j < names.size() && (used[j] || names[j] != name)) ++j;
    if (j == names.size()) return false;
    used[j] = true;
    rows.push_back(static_cast<int>(j));
  }
  std::sort(rows.begin(), rows.end());
  return !rows.empty();
}

// The marked rows and axes of a journal entry on the matrix at hand (names × columns); all of
// them are kept as "all" (empty), so that a rotation of the whole matrix reads as one. An entry
// of an older journal without the names counts as whole when its count is that of the matrix.
bool markedPart(const JournalEntry& e, const std::vector<std::string>& names, int columns, BootstrapChain::Step& step) {
  const JournalValue* marked = e.find("Variablennamen");
  if (marked) {
    if (!rowsOf(JournalNameList(marked->text), names, step.rows)) return false;
  } else if (e.number("Variablen", -1) != static_cast<double>(names.size())) {
    return false;
  }
  const std::string axes = e.setting("Achsen");
  if (!axes.empty()) {
    if (!axesOf(axes, columns, step.axes)) return false;
  } else if (const JournalValue* input = e.find("Eingabe"); !input || input->columns != columns) {
    return false;
  }
  if (step.rows.size() == names.size()) step.rows.clear();
  if (step.axes.size() == static_cast<std::size_t>(columns)) step.axes.clear();
  return true;
}

// The weighting and the part a step took, for the chain's words: " (Kaiser, Achsen 1-2,
// 5 Variablen)"; "" for an unweighted step on all of it.
std::string partWords(const BootstrapChain::Step& step, const JournalEntry& e) {
  std::string words = step.oblique ? std::string() : RotationWeightWord(step.kaiser, step.sdWeight);
  if (!step.axes.empty()) words += (words.empty() ? "" : ", ") + cp("Achsen ") + e.setting("Achsen");
  if (!step.rows.empty()) words += (words.empty() ? "" : ", ") + std::to_string(step.rows.size()) + " Variablen";
  return words.empty() ? words : " (" + words + ")";
}

// Why a command of the Rotationen menus cannot be repeated on a resample; empty when it can.
std::string notRepeatable(RotationKind kind) {
  switch (kind) {
    case RotationKind::ProportionalCommunalities:
      // Its split-off goes on until it comes out or ESC is pressed: on a resample it might not end.
      return cp("ihre Abtrennung hat keine Höchstzahl an Durchgängen");
    case RotationKind::DoubleSpaceAngles:
    case RotationKind::HalveSpaceAngles: return cp("sie ändert die Winkel zwischen den Variablen");
    default: return {};
  }
}

// A rotation command of the journal as a step on the matrix at hand.
bool rotationStep(const JournalEntry& e, const std::vector<std::string>& names, int columns, BootstrapChain& c,
                  std::string& words, std::string& why) {
  const std::string name = e.setting("Rotation");
  const numerics::RotationKindInfo* info = nullptr;
  for (const numerics::RotationKindInfo& kind : numerics::rotationKinds())
    if (numerics::commandName(kind) == name && kind.kind != RotationKind::Hand) info = &kind;
  const std::string reason = info ? notRepeatable(info->kind) : cp("sie ist kein Befehl der Rotationsmenüs");
  if (!reason.empty()) {
    why = cp("Die Rotation ") + tui::Verbatim(name) + cp(" läßt sich auf Stichproben nicht \\ nachrechnen: ") + reason + ".";
    return false;
  }
  BootstrapChain::Step step;
  step.rotation = info->kind;
  step.kaiser = e.setting("Kaiser-Normierung") == "ja";
  step.sdWeight = e.setting(cp("Gewichtung mit Std.-Abw.")) == "ja";
  step.answers = JournalNameList(e.setting("Antworten"));
  if (!markedPart(e, names, columns, step)) {
    why = changedSince();
    return false;
  }
  words += ", " + name;
  for (const std::string& answer : step.answers) words += " (" + answer + ")";
  words += partWords(step, e);
  c.steps.push_back(std::move(step));
  return true;
}

// An oblique rotation of the journal as a step: the matrix at hand becomes its pattern.
bool obliqueStep(const JournalEntry& e, std::vector<std::string>& names, int& columns, BootstrapChain& c,
                 std::string& words, std::string& why) {
  BootstrapChain::Step step;
  step.oblique = true;
  if (!obliqueKindOf(e.setting("Rotation"), step.kind)) {
    why = noChain();
    return false;
  }
  step.settings = factorSettings();
  step.settings.promaxPower = e.number("m", step.settings.promaxPower);
  step.settings.gamma = e.number("Gamma", step.settings.gamma);
  step.settings.epsilon = e.number("Epsilon", step.settings.epsilon);
  step.settings.targetThreshold = e.number("Zielschwelle", step.settings.targetThreshold);
  step.settings.randomStarts = static_cast<int>(e.number("Zufallsstarts", step.settings.randomStarts));
  step.settings.kaiser = e.setting("Kaiser-Normierung") == "ja";
  const std::vector<std::string> marked = JournalNameList(e.setting("Variablennamen"));
  if (!markedPart(e, names, columns, step)) {
    // An older journal entry without its axes: a part of the model cannot be told apart.
    why = e.find("Achsen") ? changedSince() : partOfModel();
    return false;
  }
  // The pattern's rows: the marked ones in the order of the matrix at hand.
  std::vector<std::string> rowNames;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (step.rows.empty() || std::binary_search(step.rows.begin(), step.rows.end(), static_cast<int>(i)))
      rowNames.push_back(names[i]);
  const int k = step.axes.empty() ? columns : static_cast<int>(step.axes.size());
  if (step.kind == numerics::ObliqueKind::Target) {
    // The target the rotation was given (from the matrix then, or a file): the same for every
    // resample, its rows (in the order the level showed them) put into the pattern's order.
    const JournalValue* target = e.find("Zielmatrix");
    if (!target || target->rows != static_cast<int>(marked.size()) || target->columns != k ||
        marked.size() != rowNames.size()) {
      why = cp("Die Zielrotation hängt an ihrer Zielmatrix und läßt sich \\ nicht nachrechnen.");
      return false;
    }
    for (const std::string& name : rowNames) {
      const auto at = static_cast<std::size_t>(std::find(marked.begin(), marked.end(), name) - marked.begin());
      const auto from = target->numbers.begin() + static_cast<std::ptrdiff_t>(at * static_cast<std::size_t>(k));
      step.target.insert(step.target.end(), from, from + k);
    }
  }
  words += ", " + ObliqueTitle(step.kind, step.settings) + partWords(step, e);
  names = std::move(rowNames);
  columns = k;
  c.steps.push_back(std::move(step));
  return true;
}

// The chain rerun on the load's correlations; false when it reaches no solution.
bool rerun(const RepeatableChain& chain, std::vector<double>& pattern, std::vector<double>& phi) {
  std::vector<double> r, sd;
  std::vector<int> index;
  std::string missing;
  const int p = static_cast<int>(chain.variables.size());
  return numerics::SourceCorrelationOf(dataSource(), chain.variables, r, sd, index, missing) &&
         numerics::RunChain(chain.chain, r, p, pattern, phi, sd) == numerics::ChainOutcome::Solved;
}

// Whether the chain rerun on the load's correlations gives `shown` (rows × columns) up to the
// order and signs of its columns.
bool chainGives(const RepeatableChain& chain, const std::vector<double>& shown) {
  std::vector<double> pattern, phi;
  const int rows = static_cast<int>(chain.names.size());
  if (!rerun(chain, pattern, phi) || pattern.size() != shown.size()) return false;
  numerics::ApplyAlignment(numerics::AlignColumns(shown, pattern, rows, chain.columns), pattern, rows, phi);
  for (std::size_t e = 0; e < pattern.size(); ++e)
    if (!(std::fabs(pattern[e] - shown[e]) <= kSameChain)) return false;
  return true;
}

// Whether a journal entry is the rotation "Hauptkomponp." of every axis and every one of the
// p variables: its result is the principal axes of their correlations.
bool wholePrincipalAxes(const JournalEntry& e, int p) {
  const numerics::RotationKindInfo* info = nullptr;
  for (const numerics::RotationKindInfo& kind : numerics::rotationKinds())
    if (kind.kind == RotationKind::PrincipalAxes) info = &kind;
  const JournalValue* marked = e.find("Variablennamen");
  return e.kind == journal_kind::kRotation && info && e.setting("Rotation") == numerics::commandName(*info) &&
         e.setting("Achsen") == "1-" + std::to_string(p) && marked && static_cast<int>(JournalNameList(marked->text).size()) == p;
}

// Whether entry i of the chain opened a level on it: the next entry of the journal does, and
// that level is on the chain (it has not ended).
bool opensLevel(const std::vector<JournalEntry>& j, const std::vector<int>& onChain, std::size_t i) {
  const int at = onChain[i];
  return i + 1 < onChain.size() && onChain[i + 1] == at + 1 &&
         j[static_cast<std::size_t>(at) + 1].kind == journal_kind::kSubAnalysis;
}

}  // namespace

bool RepeatableChainHere(RepeatableChain& out, std::string& why) {
  const AnalysisSet& s = analysisSet();
  if (!SourceHasCases(dataSource())) {
    why = cp("Die Daten wurden als Korrelationsmatrix oder Systemfile geladen: \\ es gibt keine Fälle zum Ziehen.");
    return false;
  }
  const std::vector<JournalEntry>& j = journal();
  const std::vector<int> onChain = JournalChain(s.level);
  BootstrapChain& c = out.chain;
  c.showKaiser = s.options.showKaiser;
  c.showSdLength = s.options.showSdLength;
  // Where the chain starts: the model that opened a level on the way here, else the first level,
  // when an oblique rotation of principal axes opened it.
  std::size_t from = onChain.size();
  const JournalEntry* model = SourceOnChain(journal_kind::kModel, s.level);
  for (std::size_t i = 0; i < onChain.size(); ++i) {
    const JournalEntry& e = j[static_cast<std::size_t>(onChain[i])];
    if (model ? &e == model : e.kind == journal_kind::kOblique && opensLevel(j, onChain, i)) {
      from = i;
      break;
    }
  }
  // Or, at the first level, the principal axes of every variable (the rotation "Hauptkomponp."
  // of the whole matrix) with the rotation commands after it on the leading axes marked now:
  // the chain's solution is those axes, the others are left as they are.
  const bool leadingAxes = from == onChain.size() && !model && s.level == 1;
  int leading = 0;
  if (leadingAxes) {
    while (leading < s.axisCount && s.axisMarks[leading + 1] == 1) ++leading;
    for (std::size_t i = onChain.size(); i-- > 0;)
      if (wholePrincipalAxes(j[static_cast<std::size_t>(onChain[i])], s.varCount)) {
        from = i;
        break;
      }
  }
  if (from == onChain.size() || (leadingAxes && leading != s.markedAxisCount)) {
    why = noChain();
    return false;
  }
  const JournalEntry& first = j[static_cast<std::size_t>(onChain[from])];
  out.variables = JournalNameList(first.setting("Variablennamen"));
  if (model) {
    // A model that ends in a Heywood case or does not converge on the load's own data: the
    // resamples that do so are left out, so there is no interval of that solution.
    if (const std::string heywood = model->setting("Heywood-Fall"); !heywood.empty()) {
      why = cp("Das Modell ist schon auf den geladenen Daten ein Heywood-Fall \\ (") + tui::Verbatim(heywood) +
            cp("): Stichproben mit Heywood-Fällen werden weggelassen, \\ Intervalle dieser Lösung gibt es nicht.");
      return false;
    }
    if (model->setting("konvergiert") == "nein") {
      why = cp("Das Modell ist auf den geladenen Daten nicht konvergiert: \\ Intervalle dieser Lösung gibt es nicht.");
      return false;
    }
    c.k = static_cast<int>(model->number("Faktoren"));
    if (!methodOf(model->setting("Methode"), c.method) || static_cast<int>(model->number("Variablen")) !=
                                                                static_cast<int>(out.variables.size())) {
      why = noChain();
      return false;
    }
    out.words = model->setting("Methode") + " " + std::to_string(c.k) + (c.k == 1 ? " Faktor" : " Faktoren");
    ++from;
  } else if (leadingAxes) {
    c.principalAxes = true;
    c.k = leading;
    out.words = cp("Hauptachsen, ") + std::to_string(c.k) + (c.k == 1 ? " Faktor" : " Faktoren");
    ++from;
  } else {
    const JournalValue* input = first.find("Eingabe");
    c.principalAxes = true;
    c.k = input ? input->columns : 0;
    // The principal axes are the rotation's input only when it rotated the first k of them.
    const std::string axes = first.setting("Achsen");
    if (!axes.empty() && axes != (c.k == 1 ? std::string("1") : "1-" + std::to_string(c.k))) c.k = 0;
    out.words = cp("Hauptachsen, ") + std::to_string(c.k) + (c.k == 1 ? " Faktor" : " Faktoren");
  }
  // The steps from the start on `variables`: false with `why` for a chain that cannot be
  // repeated, or with `why` empty when it can but does not give the matrix shown.
  const std::string start = out.words;
  const auto walk = [&](const std::vector<std::string>& variables) {
    out.variables = variables;
    out.words = start;
    c.steps.clear();
    why.clear();
    if (c.k < 1 || c.k >= static_cast<int>(variables.size())) {
      why = noChain();
      return false;
    }
    // Every level on the way opened by the model or an oblique rotation.
    std::vector<std::string> names = variables;
    int columns = c.k;
    for (std::size_t i = from; i < onChain.size(); ++i) {
      const int at = onChain[i];
      const JournalEntry& e = j[static_cast<std::size_t>(at)];
      bool ok = true;
      if (e.kind == journal_kind::kSubAnalysis) {
        const JournalEntry* before = at > 0 ? &j[static_cast<std::size_t>(at) - 1] : nullptr;
        if (!before || (before != model && before->kind != journal_kind::kOblique)) {
          why = noChain();
          return false;
        }
      } else if (e.kind == journal_kind::kOblique) {
        // One whose level has ended changed nothing here.
        if (opensLevel(j, onChain, i)) ok = obliqueStep(e, names, columns, c, out.words, why);
      } else if (e.kind == journal_kind::kRotation) {
        ok = rotationStep(e, names, columns, c, out.words, why);
        // A command that adds axes as the data ask: how many, the chain so far tells.
        std::vector<double> pattern, phi;
        if (ok && c.steps.back().rotation == RotationKind::EqualCommunalities) {
          if (!rerun(out, pattern, phi)) return false;
          columns = static_cast<int>(pattern.size() / names.size());
        }
      }
      if (!ok) return false;
    }
    // The matrix shown in the chain's order of rows; its shape must still be the chain's.
    out.names = names;
    out.columns = columns;
    const int rows = static_cast<int>(names.size());
    bool same = s.varCount == rows && (leadingAxes ? s.axisCount >= columns : s.axisCount == columns);
    out.pattern.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), 0.0);
    for (int v = 1; same && v <= s.varCount; ++v) {
      int row = 0;
      while (row < rows && names[static_cast<std::size_t>(row)] != s.varNames[v].str()) ++row;
      same = row < rows;
      for (int a = 1; same && a <= columns; ++a) out.pattern[static_cast<std::size_t>(row * columns + a - 1)] = s.loadings[a][v];
    }
    return same && chainGives(out, out.pattern);
  };
  if (walk(out.variables)) return true;
  // Principal axes of the marked variables' correlations, or, when the rotation took some of
  // the variables, those of all the load's variables.
  if (why.empty() && c.principalAxes && walk(dataSource().varNames)) return true;
  // A hand turn, an edit or a deleted axis makes a matrix that the chain does not give.
  if (why.empty()) why = c.principalAxes && !leadingAxes && c.steps.size() == 1 ? noChain() : changedSince();
  return false;
}

}  // namespace zk
