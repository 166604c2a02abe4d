// The factor-number panel's command; see factor_panel_command.h.
#include "shell/factor_panel_command.h"

#include <cstdio>

#include "dataset/analysis_variables.h"
#include "dataset/journal.h"
#include "dataset/run_state.h"
#include "numerics/engine_ui.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "shell/tests_commands.h"
#include "tui/messages.h"

namespace zk {

namespace {

constexpr int kMinVariables = 3;
// The widest line of the verdict inside the message box.
constexpr std::size_t kLineWidth = 72;

// %g drops trailing zeros, so 95.0 gives "95%" and 97.5 gives "97.5%". The message and the column
// headings both use this form.
std::string percentText(double percentile) {
  char text[32];
  std::snprintf(text, sizeof text, "%g%%", percentile);
  return text;
}

// The verdict (CP437) in lines of at most kLineWidth, broken after its separators " · ".
std::string wrappedVerdict(const std::string& verdict) {
  // The verdict arrives in CP437, so the separator has to be converted as well; its UTF-8 bytes
  // would not be found in the text.
  const std::string dot = cp(" · ");
  std::vector<std::string> parts;
  std::size_t from = 0;
  // Each part keeps its separator but not the separator's last blank: "A · B" has the separator at
  // 1, so the first part is the 3 characters "A ·" and the search goes on at 4. The dropped blank
  // comes back when parts are joined on one line.
  for (std::size_t at; (at = verdict.find(dot, from)) != std::string::npos; from = at + dot.size())
    parts.push_back(verdict.substr(from, at + dot.size() - 1 - from));
  // The rest after the last separator, or the whole verdict when it has none.
  parts.push_back(verdict.substr(from));
  std::string text, line;
  for (const std::string& part : parts) {
    // The 1 counts the joining blank: a line of 40 takes a part of 31 (72 in all), while a part of
    // 32 starts a new line. The test for an empty line lets a part longer than the width stand
    // alone, uncut, instead of first writing out an empty line.
    if (!line.empty() && line.size() + 1 + part.size() > kLineWidth) {
      text += " " + line + " \\";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + part;
  }
  // The loop writes a line out only when the next part does not fit, so the last line is still
  // pending here.
  return text + " " + line + " \\";
}

// The verdict on the journal, with every method's suggestion and every column of the table.
void recordPanel(const numerics::FactorPanel& panel) {
  JournalResult j(journal_kind::kFactorPanel, cp("Anzahl Faktoren (Übersicht): ") + cp(numerics::PanelVerdictLine(panel)));
  j.value("Variablen", panel.p).value("N", static_cast<double>(panel.cases)).value("Wiederholungen", panel.replications);
  j.value("Perzentil", panel.percentile).setting("Startwert des Zufallsgenerators", std::to_string(panel.seed));
  // The loop number serves both as PanelMethod and as index into panel.suggestion, so the enum has
  // to run from 0 without gaps in the order of that array.
  for (int m = 0; m < numerics::kPanelMethods; ++m) {
    const std::string name = cp(numerics::PanelMethodName(static_cast<numerics::PanelMethod>(m)));
    const int k = panel.suggestion[static_cast<std::size_t>(m)];
    // Zero is a genuine suggestion (no factor); only a negative number means that the method has
    // none.
    if (k >= 0) j.value(name, k);
    else j.setting(name, "kein Vorschlag");
  }
  // A negative median means there is no common suggestion, and then the range is left out with it.
  if (panel.median >= 0) j.value("Spannweite von", panel.low).value("Spannweite bis", panel.high).value("Median", panel.median);
  const std::vector<std::vector<double>> rows = FactorPanelRows(panel);
  const std::vector<std::string> headings = FactorPanelHeadings(panel);
  for (std::size_t c = 0; c < headings.size(); ++c) {
    std::vector<double> column;
    // Turns the rows into columns. Row and heading share the index c, so a heading without its
    // value in FactorPanelRows would read past the end of the row.
    for (const auto& row : rows) column.push_back(row[c]);
    j.matrix(headings[c], column, 1, static_cast<int>(column.size()));
  }
  RecordResult(std::move(j));
}

}  // namespace

// The backslash ends a line of the box, so each piece added here closes with one. The median's
// line is missing when no median exists, and the line on convergence appears only when a model
// needs it.
std::string FactorPanelMessage(const numerics::FactorPanel& panel) {
  std::string text = cp(" Anzahl Faktoren (Übersicht) \\ \\") + wrappedVerdict(cp(numerics::PanelVerdictLine(panel))) + " \\";
  if (panel.median >= 0)
    text += cp(" Vorschlag: ") + std::to_string(panel.median) + (panel.median == 1 ? " Faktor" : " Faktoren") +
            " (Median) \\";
  text += cp(" Perzentil ") + percentText(panel.percentile) + ", MAP4: " + std::to_string(panel.map4Suggestion) +
          cp(", Hull über k = 0 bis ") + std::to_string(panel.hullLast) + " \\";
  // Models whose search stopped short or failed: their row is less sure or empty.
  std::string unsure;
  // The model with k = 0 is passed over. If k = 2 was not fitted and k = 3 was fitted without
  // converging, the list reads "2, 3".
  for (const numerics::SequentialFit& fit : panel.fits)
    if (fit.k > 0 && (!fit.fitted || !fit.converged)) unsure += (unsure.empty() ? "" : ", ") + std::to_string(fit.k);
  if (!unsure.empty()) text += " ML nicht konvergiert bei k = " + unsure + " \\";
  text += " " + std::to_string(panel.replications) + " Wiederholungen, Startwert " + std::to_string(panel.seed) + " \\";
  return text + UsedDataLine(panel.p, panel.cases);
}

// The 16 headings stand in the same order as the values pushed in FactorPanelRows; a column added
// or moved in one has to be added or moved in the other.
std::vector<std::string> FactorPanelHeadings(const numerics::FactorPanel& panel) {
  const std::string percent = percentText(panel.percentile);
  return {"Eigenwert",  "PA-K Mittel", "PA-K " + percent, "EW reduziert", "PA-F Mittel", "PA-F " + percent,
          cp("MAP²"),   "MAP4",        "EKC-Referenz",    cp("Chi²"),     "df",          "p",
          "RMSEA",      "BIC",         "CFI",             "Hull st"};
}

// Gives kmax + 1 rows. The fits and both MAP vectors are indexed from k = 0 and need kmax + 1
// entries, while the eigenvalue vectors start at k = 1 and need only kmax.
std::vector<std::vector<double>> FactorPanelRows(const numerics::FactorPanel& panel) {
  const numerics::ParallelResult& pa = panel.parallel;
  std::vector<std::vector<double>> rows;
  for (int k = 0; k <= panel.kmax; ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    // Row k holds the k-th eigenvalue and its references; k0 has none.
    const auto value = [&](const std::vector<double>& v) { return k > 0 ? v[i - 1] : 0.0; };
    const numerics::SequentialFit& fit = panel.fits[i];
    // A model that could not be fitted shows 0 in its columns, whatever its fields hold.
    const auto ofFit = [&](double x) { return fit.fitted ? x : 0.0; };
    // The Hull value is read only up to hullLast; the rows beyond it get 0.
    rows.push_back({value(pa.observed), value(pa.mean), value(pa.quantile), value(pa.observedReduced),
                    value(pa.meanReduced), value(pa.quantileReduced), panel.map.map2[i], panel.map.map4[i],
                    value(panel.ekcReference), ofFit(fit.chiSquare), ofFit(fit.df), ofFit(fit.pValue),
                    ofFit(fit.rmsea), ofFit(fit.bic), ofFit(fit.cfi), k <= panel.hullLast ? panel.hull.st[i] : 0.0});
  }
  return rows;
}

void RunFactorNumberPanel(LoadingMatrix&) {
  std::vector<double> r;
  int p = 0;
  if (!CorrelationForTest(r, p, kMinVariables)) return;
  long long n = 0;
  if (!CasesForTest(n)) return;
  // Equality is refused too: with 10 variables, 10 cases are too few and 11 are enough.
  if (n <= p) {
    tui::ShowNote(cp(" Anzahl Faktoren (Übersicht) \\ \\ Dafür sind mehr Fälle als Variablen nötig: \\ ") +
                  UsedDataText(p, n) + ". \\");
    return;
  }
  numerics::PanelRequest request;
  request.cases = n;
  if (!AskReplicationsAndPercentile(request.replications, request.percentile)) return;
  numerics::FactorPanel panel;
  numerics::OpenIterationWindow(cp(" Anzahl Faktoren "), analysisSet().options);
  // The callback shows the count as done/total and returns false once Escape is pressed, true
  // otherwise.
  const numerics::PanelOutcome outcome = numerics::RunFactorPanel(r, p, request, panel, [](int done, int total) {
    numerics::WriteCountField(std::to_string(done) + "/" + std::to_string(total));
    platform::present();
    return !numerics::EscapePoll::escapeNow();
  });
  numerics::CloseIterationWindow();
  // The window is closed before this point, so notes appear without it. Only Done goes on; the
  // other outcomes return before anything is remembered or put on the journal.
  switch (outcome) {
    case numerics::PanelOutcome::Done: break;
    case numerics::PanelOutcome::OutOfMemory:
      tui::ShowNote(cp(" Anzahl Faktoren (Übersicht) \\ \\ Nicht genug Speicher für die Zufallsstichproben. \\"));
      return;
    case numerics::PanelOutcome::Singular:
      tui::ShowNote(cp(" Anzahl Faktoren (Übersicht) \\ \\ Die Korrelationsmatrix ist singulär: \\"
                       " MAP, reduzierte Eigenwerte und ML-Modelle sind nicht bestimmt. \\"));
      return;
    case numerics::PanelOutcome::Stopped:
    case numerics::PanelOutcome::BadRequest: return;
  }
  RememberParallelCurve(r, panel.parallel.quantile, panel.percentile);
  // The median is what the factor models offer as their "Anzahl Faktoren:".
  if (panel.median >= 0) SetFactorCountSuggestion(runState(), analysisSet().level, r, panel.median);
  // Recorded before the message is shown, so the journal has the result even when the user leaves
  // the message and no table opens.
  recordPanel(panel);
  if (!tui::ShowResultMessage(FactorPanelMessage(panel))) return;
  OpenResultTable(FactorPanelRows(panel), cp("Anzahl Faktoren"),
                  {RowNaming::MarkedVariables, NumberedNames("k", panel.kmax + 1, 0), FactorPanelHeadings(panel), 4});
}

}  // namespace zk
