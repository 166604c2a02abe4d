// The Ergebnisbericht menu and the report's input from the live set; see report_menu.h.
#include "shell/report_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dataset/data_source.h"
#include "dataset/history.h"
#include "dataset/journal.h"
#include "matrix/factor_commands.h"
#include "numerics/engine_ui.h"
#include "numerics/explained_variance.h"
#include "export_screens/file_writes.h"
#include "output/report_html.h"
#include "output/report_latex.h"
#include "output/report_markdown.h"
#include "output/report_rtf.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "shell/menu_texts.h"
#include "shell/menus_common.h"
#include "tui/menu_place.h"
#include "tui/messages.h"

namespace zk {

namespace {

using report::Language;

// Strips spaces at both ends and nothing else, so tabs and line ends stay. A text made up of
// spaces is already emptied by the loop; the search then gives npos and the result is an empty
// string.
std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  const std::size_t from = text.find_first_not_of(' ');
  return from == std::string::npos ? std::string() : text.substr(from);
}

// Whether the level still shows the solution a bootstrap entry was computed for, as the report
// prints it: the marked axes are that solution's axes, and every marked variable's
// shown value on them is the entry's. A rotation, a turn, a sign change or a display weighting
// since then would put the intervals beside other loadings.
bool bootstrapStillShown(const JournalEntry& boot, const LoadingMatrix& loadings) {
  const AnalysisSet& s = analysisSet();
  const JournalValue* solution = boot.find(cp("Lösung"));
  const std::vector<std::string> names = JournalNameList(boot.setting("Variablennamen"));
  // The entry must have its solution, one name for each row of it, and as many columns as there
  // are marked axes. Without the name check, a row found by name below could lie outside the
  // stored numbers.
  if (!solution || solution->rows != static_cast<int>(names.size()) || s.markedAxisCount != solution->columns) return false;
  constexpr double kSame = 1e-12;
  for (int j = 1; j <= s.markedAxisCount; ++j) {
    // Column j - 1 of the entry is compared with axis j, so the marked axes must be exactly 1, 2,
    // 3 and so on. Marking axes 1 and 3 of a set fails here at j = 2.
    if (s.markedAxes[j] != j) return false;
    for (int i = 1; i <= s.markedVarCount; ++i) {
      const std::string name = s.varNames[s.markedVars[i]].str();
      // Variables are matched by name and not by position, so unmarking some of them since the
      // bootstrap does no harm. A name the entry lacks gives names.size() and ends the comparison.
      const auto row = static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
      if (row == names.size()) return false;
      // The numbers lie row by row: row 2 and axis 3 of a solution with four columns is numbers[2
      // * 4 + 2], the element at index 10.
      const double then = solution->numbers[row * static_cast<std::size_t>(solution->columns) + static_cast<std::size_t>(j - 1)];
      // The test is written as a negated <= so that a NaN on either side counts as a difference; a
      // plain > would let it through.
      if (!(std::fabs(DisplayValue(loadings, j, s.markedVars[i]) - then) <= kSame)) return false;
    }
  }
  return true;
}

// Cuts after the last slash of either kind, so paths in both styles work. A path without a slash
// is returned whole.
std::string fileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The entry that opened `level` on the chain of the current level and the one just before it
// (what the level comes from); -1 when the level is the top.
struct Opening {
  // Both are indexes into journal(), and -1 stands for none.
  int opening = -1, source = -1;
};
// The first matching entry on the chain wins. The source is its neighbour in the journal itself,
// not the previous element of the chain, and an opening entry at index 0 has no source.
Opening openingOf(const std::vector<int>& chain, int level) {
  const std::vector<JournalEntry>& j = journal();
  for (int i : chain)
    if (j[static_cast<std::size_t>(i)].kind == journal_kind::kSubAnalysis && j[static_cast<std::size_t>(i)].level == level)
      return {i, i > 0 ? i - 1 : -1};
  return {};
}

// Accepts a decimal comma as well as a point, so " 0,30 " gives 0.3. The value is written only on
// success, which lets callers pass the live setting directly.
bool parseThreshold(std::string text, double& value) {
  text = trimmed(text);
  for (char& c : text)
    if (c == ',') c = '.';
  // Empty text has to be refused here: strtod would return 0 with end on the terminator, and that
  // passes the test below as a valid threshold.
  if (text.empty()) return false;
  char* end = nullptr;
  const double x = std::strtod(text.c_str(), &end);
  // The whole text must be used up, so "0.3x" fails at the x. The range is tested positively
  // because strtod also reads "nan", which fails every comparison.
  if (*end != '\0' || !(x >= 0.0 && x <= 1.0)) return false;
  value = x;
  return true;
}

std::string thresholdText(double x) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", x);
  return text;
}

// The letter after each "#" is the key that the switch in ErgebnisberichtMenu tests: "Spr#ache"
// comes back as 'A', "Sch#welle" as 'W', "S#trukturmatrix" as 'T'. The text contains the present
// settings, so it must be built anew after each change.
std::string menuText(const report::Settings& s) {
  return cp(" Ergebnisbericht \\ #HTML (Browser, Word) \\ #RTF (Word, LibreOffice) \\ #LaTeX (booktabs) \\ "
            "#Markdown (Quarto, R Markdown) \\─\\ ") +
         cp(s.language == Language::German ? "Spr#ache: Deutsch" : "Spr#ache: English") + " \\ " +
         cp("Sch#welle: ") + thresholdText(s.cutoff) + " \\ " +
         cp(s.sortByMainFactor ? "#Nach Hauptfaktor sortieren: ja" : "#Nach Hauptfaktor sortieren: nein") + " \\ " +
         cp(s.structure ? "S#trukturmatrix: ja" : "S#trukturmatrix: nein") + " ";
}

void writeReport(const LoadingMatrix& loadings, const std::string& extension) {
  AnalysisSet& s = analysisSet();
  // The marked lists are rebuilt first because both the counts tested next and LiveReportInput
  // read them.
  BuildMarkedLists();
  if (s.markedVarCount < 1 || s.markedAxisCount < 1) {
    tui::ShowText(cp(" Ergebnisbericht \\ Keine markierten Variablen oder Achsen: \\ der Bericht zeigt den markierten Teil. "));
    return;
  }
  const report::Settings& settings = reportSettings();
  const report::Document document = report::BuildReport(LiveReportInput(loadings, settings.language), settings);
  std::string text;
  // The same document serves all four writers. An extension that is none of the three named ones
  // gives Markdown, and the extension also goes into the file's path.
  if (extension == "html") text = report::HtmlReport(document);
  else if (extension == "rtf") text = report::RtfReport(document);
  else if (extension == "tex") text = report::LatexReport(document);
  else text = report::MarkdownReport(document);
  std::string path = report::ReportPath(s.fileBase.str(), extension);
  // The report text is complete before the user is asked about the file. A refusal or a failed
  // write ends here without the message that the file was created.
  if (!exports::MayWrite(path)) return;
  if (!exports::WriteNewFile(path, text)) return;
  exports::ShowFileCreated(path);
}

}  // namespace

// Returned by reference to one static object, so what the menu changes is what writeReport reads
// next.
report::Settings& reportSettings() {
  static report::Settings settings;
  return settings;
}

// The text lives outside the loop, so a rejected entry is offered again for correction, and from
// the second round on the prompt also names the permitted range. The starting text has two
// decimals: 0.333 is offered as 0.33.
bool AskSmallValueThreshold(double& value) {
  std::string text = thresholdText(value);
  const std::string prompt = cp("Ladungen unter |x| ausblenden (0 = alle zeigen):");
  for (bool first = true;; first = false) {
    if (!numerics::engineUi().inputValue(text, first ? prompt : prompt + cp("\\ Zahl von 0 bis 1 "), 6, 20,
                                         platform::screen().lines() / 2))
      return false;
    if (parseThreshold(text, value)) return true;
  }
}

// Reads the marked lists as they stand, so the caller must have run BuildMarkedLists first, as
// writeReport does. It describes the data source, then copies the marked part, then walks the
// journal chain, and last adds the factor correlations and the explained variance.
report::Input LiveReportInput(const LoadingMatrix& loadings, Language language) {
  const AnalysisSet& s = analysisSet();
  const DataSource& source = dataSource();
  const bool german = language == Language::German;
  report::Input in;
  // Several source files are joined by their bare names, as in "a.dat + b.dat". With no source
  // file the name of the set's file base is used.
  for (const std::string& file : SourceFiles())
    in.dataFile += (in.dataFile.empty() ? "" : " + ") + toUtf8(fileNameOf(file));
  if (in.dataFile.empty()) in.dataFile = toUtf8(fileNameOf(s.fileBase.str()));
  in.levelTitle = toUtf8(trimmed(s.title.str()));
  in.cases = s.caseCount;
  in.casesFromRawData = SourceHasCases(source);
  in.dataVariables = source.varCount > 0 ? source.varCount : s.varCount;
  in.choleskyStart = source.kind != SourceKind::SystemFile && source.kind != SourceKind::None;
  // For a system file the type of correlation stays empty. Otherwise one base name is chosen and
  // the notes on missing values and smoothing are appended to it, as in "Pearson, pairwise
  // deletion of missing values (smallest pair count 180; ...".
  if (source.kind != SourceKind::SystemFile) {
    const SourceMatrixInfo& info = source.matrixInfo;
    if (source.covariance && !info.survey) in.correlationType = german ? "Kovarianzen" : "covariances";
    else if (info.survey && info.correlation == CorrelationKind::Polychoric) in.correlationType = german ? "polychorisch" : "polychoric";
    else in.correlationType = "Pearson";
    if (info.survey && info.missing == MissingHandling::Pairwise) {
      in.casesFromRawData = false;  // not listwise: the sentence below says how
      in.correlationType += german ? ", fehlende Werte paarweise ausgeschlossen (kleinste Paarzahl " : ", pairwise deletion of missing values (smallest pair count ";
      in.correlationType += std::to_string(info.smallestPairCount) +
                            (german ? "; N ist das harmonische Mittel der Paarzahlen)" : "; N is the harmonic mean of the pair counts)");
    }
    if (info.survey && info.smoothed)
      in.correlationType += german ? ", geglättet (nicht positiv definit)" : ", smoothed (not positive definite)";
  }
  in.p = s.markedVarCount;
  in.k = s.markedAxisCount;
  for (int i = 1; i <= in.p; ++i) {
    in.names.push_back(toUtf8(s.varNames[s.markedVars[i]].str()));
    in.labels.push_back(toUtf8(trimmed(s.varLabels[s.markedVars[i]].str())));
  }
  for (int j = 1; j <= in.k; ++j) {
    const FixedString<16>* name = AxisNameOf(s, s.markedAxes[j]);
    // An axis without a name is called by its own number and not by its place among the marked
    // ones: marking the unnamed axes 2 and 5 gives F2 and F5.
    in.factors.push_back(name ? toUtf8(trimmed(name->str())) : "F" + std::to_string(s.markedAxes[j]));
  }
  // Filled variable by variable, p rows of k values, with the same DisplayValue that
  // bootstrapStillShown compares.
  for (int i = 1; i <= in.p; ++i)
    for (int j = 1; j <= in.k; ++j) in.loadings.push_back(DisplayValue(loadings, s.markedAxes[j], s.markedVars[i]));

  // The chain: what the level comes from, level by level down to the model that made it.
  const int level = HistoryLevels() < 1 ? 1 : HistoryLevels();
  const std::vector<int> chain = JournalChain(level);
  const std::vector<JournalEntry>& j = journal();
  int after = -1;  // orthogonal rotations after this index belong to the solution shown
  // Example: level 3 was opened from an oblique solution and level 2 from a model. The first round
  // stores the oblique entry, the second stores the model and sets `after` to the entry that
  // opened level 2. An oblique entry met below the present level is passed over without being
  // stored.
  for (int l = level; l >= 2; --l) {
    const Opening o = openingOf(chain, l);
    if (o.source < 0) break;
    const JournalEntry& e = j[static_cast<std::size_t>(o.source)];
    if (e.kind == journal_kind::kOblique && l == level) {
      in.oblique = e;
    } else if (e.kind == journal_kind::kModel) {
      in.model = e;
      after = o.opening;
      break;
    } else if (e.kind != journal_kind::kOblique) {
      break;  // a derived matrix or a result table: what lies below it is another matrix
    }
  }
  // If the walk found no model, `after` is still -1 and the rotations of the whole chain are
  // taken.
  for (int i : chain)
    if (i > after && j[static_cast<std::size_t>(i)].kind == journal_kind::kRotation) in.rotations.push_back(j[static_cast<std::size_t>(i)]);
  if (const JournalEntry* e = LastOnChain(journal_kind::kAdequacy, level)) in.adequacy = *e;
  if (const JournalEntry* e = LastOnChain(journal_kind::kParallel, level)) in.parallel = *e;
  if (const JournalEntry* e = LastOnChain(journal_kind::kMap, level)) in.map = *e;
  // Bootstrap and reliability results describe one level's loadings, so they count only if
  // recorded on the present level; the bootstrap must also still match what is shown. The
  // adequacy, parallel, map and factor panel entries may come from further up the chain.
  if (const JournalEntry* e = LastOnChain(journal_kind::kBootstrap, level); e && e->level == level && bootstrapStillShown(*e, loadings))
    in.bootstrap = *e;
  if (const JournalEntry* e = LastOnChain(journal_kind::kReliability, level); e && e->level == level) in.reliability = *e;
  if (const JournalEntry* e = LastOnChain(journal_kind::kFactorPanel, level)) in.factorPanel = *e;

  // Φ of the level's correlated factors, carried through the rotations of the pattern since, as
  // "Faktorkorrelationen" and "Varianzaufklärung" take it.
  std::vector<double> phi;
  bool dropped = false;
  const bool correlated = LevelFactorCorrelations(phi, dropped);
  // LevelFactorCorrelations covers all axes of the set, from which the marked ones are picked:
  // with four axes, of which 2 and 4 are marked, a = 1 and b = 2 read element (2 - 1) * 4 + (4 -
  // 1) = 7. For uncorrelated factors in.phi stays empty.
  if (correlated)
    for (int a = 1; a <= in.k; ++a)
      for (int b = 1; b <= in.k; ++b)
        in.phi.push_back(phi[static_cast<std::size_t>((s.markedAxes[a] - 1) * s.axisCount + (s.markedAxes[b] - 1))]);
  // This takes the matrix over all axes, not the marked extract in in.phi; a null pointer stands
  // for uncorrelated factors.
  const numerics::ExplainedVariance variance = numerics::ComputeExplainedVariance(s, correlated ? &phi : nullptr);
  in.ssLoadings = variance.sumSq;
  in.percent = variance.percent;
  in.cumulative = variance.cumulative;
  in.version = trimmed(menus::VersionText());
  return in;
}

void ErgebnisberichtMenu(int row, int column, LoadingMatrix& loadings) {
  if (!analysisSet().loaded) {
    tui::ShowText(cp(" Kein Datensatz geladen. "));
    return;
  }
  // Static, so the menu opens again on the line last used, both after a setting was changed and on
  // the next call.
  static int current = 1;
  report::Settings& settings = reportSettings();
  for (;;) {
    // Each round compiles a new menu because the settings are part of its text. The current line
    // is saved before the record is freed. Changing a setting continues the loop, while writing a
    // report leaves it.
    menus::MenuSlot slot;
    slot.current = current;
    tui::CompileMenu(slot.record, menuText(settings));
    const char key = menus::RunOnce(slot, row, column);
    current = slot.current;
    tui::FreeMenu(slot.record);
    switch (key) {
      case 'H': writeReport(loadings, "html"); return;
      case 'R': writeReport(loadings, "rtf"); return;
      case 'L': writeReport(loadings, "tex"); return;
      case 'M': writeReport(loadings, "md"); return;
      case 'A': settings.language = settings.language == Language::German ? Language::English : Language::German; continue;
      // The result can be ignored: ESC leaves the cutoff as it was, and the menu opens again
      // either way.
      case 'W': AskSmallValueThreshold(settings.cutoff); continue;
      case 'N': settings.sortByMainFactor = !settings.sortByMainFactor; continue;
      case 'T': settings.structure = !settings.structure; continue;
      default: return;  // ESC and Backspace close
    }
  }
}

}  // namespace zk
