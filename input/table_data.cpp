// Variable names and notes shared by the table readers; see table_data.h.
#include "input/table_data.h"

#include "platform/cp437.h"
#include "platform/text.h"

namespace zk::input {

namespace {

// Looks only at variables 1 to k - 1, since the arrays count from 1. Names must therefore be given
// in ascending k, or a duplicate in a later slot goes unnoticed.
bool taken(const VarArray<VarName>& names, int k, std::string_view name) {
  for (int j = 1; j < k; ++j)
    if (names[j].view() == name) return true;
  return false;
}

}  // namespace

void NameVariable(VarArray<VarName>& names, VarArray<VarLabel>& labels, int k, int column, std::string_view wanted,
                  std::string_view label) {
  // The cut can fall just behind a blank inside the text, so blanks at the end are removed once
  // more afterwards; "Alter in Jahren" becomes "Alter in".
  std::string name(trimBlanks(wanted).substr(0, VarName::capacity));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty() || taken(names, k, name)) {
    name = "V" + std::to_string(column);
    // The fallback can itself be taken, for instance by a column headed V3: variable 2 from column
    // 3 is then tried as V3_2, V3_3 and so on until a name is free.
    for (int n = 2; taken(names, k, name); ++n) name = "V" + std::to_string(column) + "_" + std::to_string(n);
  }
  names[k] = name;
  labels[k] = trimBlanks(label);
}

bool StartSurveySums(TableRead& out) {
  if (out.choices.needsPairSums() && !out.survey.start(out.varCount, out.choices, out.threads)) return false;
  // Origins count only when there is exactly one per variable; a list of another length is
  // ignored.
  if (out.survey.pairwiseOn() && out.surveyOrigins.size() == static_cast<std::size_t>(out.varCount))
    out.survey.pairwise.fixOrigins(out.surveyOrigins.data());
  return true;
}

namespace {
// The survey sums start with the first case of a pass (a second pass starts them again).
void startSurvey(TableRead& out) {
  // The failure is only recorded and the reading goes on, so whoever runs the pass has to look at
  // surveyFailed.
  if (!StartSurveySums(out)) out.surveyFailed = true;
}
}  // namespace

void TakeCase(TableRead& out, double* x, bool complete, const TableProgress& progress, std::string_view id) {
  constexpr long long kCountEvery = 4096;
  // Must come before the increment: a count of zero marks the first case, so a further pass has to
  // reset casesRead to start the sums again.
  if (out.casesRead == 0) startSurvey(out);
  ++out.casesRead;
  if (TakeSurveyCase(x, out.varCount, out.choices.missingCodes, out.sums, out.survey, complete, id)) ++out.validCases;
  if (progress.count && out.casesRead % kCountEvery == 0) progress.count(out.validCases, out.casesRead);
}

void FinishCases(TableRead& out, const TableProgress& progress) {
  // A table without any case never got to the start in TakeCase, so it is made up for here before
  // the flush.
  if (out.casesRead == 0) startSurvey(out);
  out.sums.flush();
  if (out.keepSurveyBlock) out.survey.flushKeepingBlock();
  else out.survey.flush();
  // Reported whatever the count: after 5000 cases the last running report was at 4096.
  if (progress.count) progress.count(out.validCases, out.casesRead);
}

namespace {

// One line per variable for a few ("Variable v3 hat keine Streuung: übersprungen."); for more,
// their count and the names in lines that fit the box, so that the note stays on the screen.
constexpr std::size_t kNamedOneByOne = 3;
constexpr std::size_t kNameLineWidth = 74;
constexpr int kNameLines = 8;

// The reason follows both "hat" and "haben", so its wording has to fit one variable as well as
// several. No names give an empty text, which lets TableNotes join the results unconditionally.
std::string droppedVariablesText(const std::vector<std::string>& names, const char* why) {
  std::string text;
  if (names.size() <= kNamedOneByOne) {
    for (const std::string& name : names) text += cp(" Variable ") + Verbatim(name) + cp(" hat ") + cp(why) + cp(": übersprungen. \\");
    return text;
  }
  text = " " + std::to_string(names.size()) + cp(" Variablen haben ") + cp(why) + cp(", übersprungen: \\");
  std::string line;
  int lines = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string item = names[i] + (i + 1 < names.size() ? "," : ".");
    // The 1 is the blank between names: 70 characters and "v12," make 75, more than 74, so a new
    // line begins. The indent and whatever Verbatim adds are not counted.
    if (!line.empty() && line.size() + 1 + item.size() > kNameLineWidth) {
      if (++lines == kNameLines) {
        text += cp("  ... und ") + std::to_string(names.size() - i) + cp(" weitere. \\");
        return text;
      }
      text += "  " + Verbatim(line) + " \\";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + item;
  }
  // The last line is still pending here and never empty, as more than three names reach this
  // point.
  return text + "  " + Verbatim(line) + " \\";
}

}  // namespace

std::string NoVarianceText(const std::vector<std::string>& names) { return droppedVariablesText(names, "keine Streuung"); }

std::string NoValuesText(const std::vector<std::string>& names) { return droppedVariablesText(names, "nur fehlende Werte"); }

std::string TableNotes(const TableRead& t) {
  std::string notes = NoVarianceText(t.constant) + NoValuesText(t.allMissing);
  for (const TableRead::TextShare& c : t.mostlyText)
    notes += cp(" Spalte ") + Verbatim(c.name) + cp(": ") + std::to_string(c.texts) + cp(" von ") +
             std::to_string(c.numbers + c.texts) + cp(" Zellen sind Text (mehr als 10 %): übersprungen. \\");
  if (t.strayCount > 0) {
    notes += " " + std::to_string(t.strayCount) + cp(" Textzelle(n) in Zahlenspalten als fehlend gezählt: \\");
    // The cells and their headers are the file's text: "#" and "\" in them show as they are.
    for (const std::string& cell : t.strayCells) notes += "   " + Verbatim(cell) + " \\";
    // The dots appear when more cells were counted than described.
    if (t.strayCount > static_cast<long long>(t.strayCells.size())) notes += "   ...\\";
  }
  if (t.shortRows > 0)
    notes += " " + std::to_string(t.shortRows) + cp(" Zeile(n) mit zu wenigen Feldern") +
             (t.firstShortLine > 0 ? cp(", die erste Zeile ") + std::to_string(t.firstShortLine) : std::string()) +
             cp(": \\ fehlende Felder als fehlend gezählt. \\");
  // varCount holds only the variables kept, so 200 and 12 extra are reported as 212.
  if (t.extraVars > 0)
    notes += cp(" Mehr als 200 numerische Variablen (") + std::to_string(t.varCount + t.extraVars) +
             cp("):\\ nur die ersten 200 werden gelesen. \\");
  return notes;
}

}  // namespace zk::input
