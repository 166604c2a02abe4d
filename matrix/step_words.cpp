// Words for the steps of the matrix commands; see step_words.h.
#include "matrix/step_words.h"

#include <cstdio>
#include <string>
#include <vector>

#include "dataset/analysis_set.h"
#include "dataset/journal.h"
#include "matrix/view_keys.h"
#include "platform/cp437.h"
#include "platform/keys.h"

namespace zk {

namespace {

using namespace viewkey;

// The range test comes before the name lookup, so an index off either end gives its number instead
// of a name. DescribeViewKey relies on this when it asks for the neighbour of the cursor variable:
// with curVar 1 the neighbour above is 0 and the word is "0".
std::string varWord(int v) {
  const AnalysisSet& s = analysisSet();
  return v >= 1 && v <= s.varCount ? s.varNames[v].str() : std::to_string(v);
}

std::string curVarWord() { return varWord(analysisSet().display.curVar); }
std::string curAxisNumber() { return std::to_string(analysisSet().display.curAxis); }

// Only the text is filled in; the other fields of StepInfo keep their defaults. Steps that need a
// label, results or merging build their own StepInfo and call DescribeStep directly.
void describe(std::string text) {
  StepInfo info;
  info.text = std::move(text);
  DescribeStep(std::move(info));
}

// A value with two decimals, as the table shows it ("0.31").
std::string shownValueWord(double x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.2f", x);
  return buf;
}

// A typed value: two decimals, or the digits typed where it has more ("0.50", "0.555").
std::string typedValueWord(double x) {
  const std::string t = shownValueWord(x);
  char more[40];
  std::snprintf(more, sizeof more, "%.6g", x);
  // The two-decimal text is read back and compared exactly with x. 0.5 gives "0.50", which reads
  // back as 0.5 and is kept; 0.555 does not survive the rounding, so the six-digit form "0.555" is
  // used. More than six significant digits are rounded: 0.1234567 becomes "0.123457".
  return std::stod(t) == x ? t : std::string(more);
}

std::string weightWord() {
  const AnalysisOptions& o = analysisSet().options;
  // RotationWeightWord answers with an empty string when neither weighting is on; the word for
  // that case is put in here, so the brackets are not left empty.
  const std::string word = RotationWeightWord(o.rotKaiser, o.rotSdLength);
  return "(" + (word.empty() ? cp("roh") : word) + ")";
}

// The words of the commands both kinds share: marks and the mark stack.
bool markWords(char command, std::string_view kind, std::string_view which, std::string& text) {
  // The result tells the caller whether the letter was one of the shared ones. On false the text
  // is untouched and the caller goes on to its own switch. Letters that act on the whole kind,
  // such as + and I, ignore the cursor word in which.
  switch (command) {
    case '!': text = std::string(kind) + " " + std::string(which) + " markiert"; return true;
    case '?': text = std::string(kind) + " " + std::string(which) + cp(" nicht markiert"); return true;
    case 'M': text = cp("Markierung ") + std::string(kind) + " " + std::string(which) + cp(" umgeschaltet"); return true;
    case '+': text = cp("Alle ") + std::string(kind) + cp(" markiert"); return true;
    case '-': text = cp("Keine ") + std::string(kind) + cp(" markiert"); return true;
    case '<': text = std::string(kind) + cp(" bis ") + std::string(which) + " markiert"; return true;
    case '>': text = std::string(kind) + cp(" nach ") + std::string(which) + cp(" nicht markiert"); return true;
    case 'I': text = cp("Markierung der ") + std::string(kind) + cp(" umgekehrt"); return true;
    case 'D': text = cp("Markierungen vom Stapel"); return true;
    default: return false;
  }
}

}  // namespace

std::string RotationWeightWord(bool kaiser, bool sdLength) {
  // The case with both flags has to be tested first, since either single test below would also
  // match it and drop the other word.
  if (kaiser && sdLength) return cp("Std.-Abw., Kaiser");
  if (kaiser) return cp("Kaiser");
  if (sdLength) return cp("Std.-Abw.");
  return {};
}

std::string AxisWord(int axis) { return "F" + std::to_string(axis); }

// Reads the marks themselves and not the marked list, so it does not depend on BuildMarkedLists
// having run. Without marks the result is empty.
std::string MarkedAxesWord() {
  const AnalysisSet& s = analysisSet();
  std::string out;
  int a = 1;
  while (a <= s.axisCount) {
    if (s.axisMarks[a] != 1) {
      ++a;
      continue;
    }
    // Starting at a marked axis, b runs to the end of the unbroken run. With axes 2, 3 and 5
    // marked, a = 2 takes b to 3 and writes "2-3"; the scan resumes at 4, skips it, and 5 is added
    // as ", 5".
    int b = a;
    while (b + 1 <= s.axisCount && s.axisMarks[b + 1] == 1) ++b;
    if (!out.empty()) out += ", ";
    out += std::to_string(a);
    if (b > a) out += "-" + std::to_string(b);
    // Axis b + 1 is unmarked or past the end, so the scan can continue there without splitting a
    // run.
    a = b + 1;
  }
  return out;
}

// Takes count, names and axes from the marks as they stand at the call, so it has to run before a
// command that changes them.
StepInfo RotationStepInfo(std::string_view name) {
  const AnalysisSet& s = analysisSet();
  int vars = 0;
  std::vector<std::string> names;
  for (int v = 1; v <= s.varCount; ++v)
    if (s.varMarks[v] == 1) {
      ++vars;
      names.push_back(s.varNames[v].str());
    }
  StepInfo info;
  info.label = std::string(name);
  info.text = std::string(name) + " " + weightWord() + " auf Achsen " + MarkedAxesWord() + ", " +
              std::to_string(vars) + " Variablen";
  info.rotation = true;
  info.resultKind = std::string(journal_kind::kRotation);
  const AnalysisOptions& o = s.options;
  // Results in words carry no numbers and the size 0 by 0, with the word in the last field. The
  // variable count below is the one numeric result, a 1 by 1 value.
  info.results.push_back({"Rotation", {}, 0, 0, std::string(name)});
  info.results.push_back({"Kaiser-Normierung", {}, 0, 0, o.rotKaiser ? "ja" : "nein"});
  info.results.push_back({cp("Gewichtung mit Std.-Abw."), {}, 0, 0, o.rotSdLength ? "ja" : "nein"});
  info.results.push_back({"Achsen", {}, 0, 0, MarkedAxesWord()});
  info.results.push_back({"Variablen", {static_cast<double>(vars)}, 1, 1, {}});
  // The marked variables by name, so that the rotation can be repeated on the same ones.
  info.results.push_back({"Variablennamen", {}, 0, 0, JournalNames(names)});
  return info;
}

// The axis numbers come from the marked list, not from the marks, so that list must be current and
// hold at least two axes.
StepInfo HandStepInfo(char key, double degrees) {
  const AnalysisSet& s = analysisSet();
  StepInfo info;
  info.rotation = true;
  // The merge key holds the key pressed but not the axes; these are in the prefix. The prefix
  // stops before the angle and the angle is also kept as a number in amount, so the text is
  // exactly prefix plus AngleText(amount).
  info.mergeKey = std::string("Hand") + key;
  info.mergePrefix = cp("Handrotation Achsen ") + std::to_string(s.markedAxes[1]) + "/" +
                     std::to_string(s.markedAxes[2]) + " um ";
  info.amount = degrees;
  info.text = info.mergePrefix + AngleText(degrees);
  return info;
}

void DescribeAxisCommand(char command) {
  std::string text;
  // The cursor axis is read now, while it still means the axis the command will act on; after a
  // deletion the same number would belong to another axis.
  if (markWords(command, "Achsen", AxisWord(analysisSet().display.curAxis), text)) return describe(text);
  switch (command) {
    case 'U': return;  // the mark stack alone changes nothing that a step keeps
    case 'E': return describe(cp("Achse ") + curAxisNumber() + cp(" eingefügt"));
    case 'L': return describe(cp("Achse ") + curAxisNumber() + cp(" gelöscht"));
    case 'S': return describe(cp("Achsen sortiert nach Variable ") + curVarWord());
    case 'V': return describe(cp("Achse ") + curAxisNumber() + cp(" gespiegelt"));
    default: return;
  }
}

void DescribeVariableCommand(char command) {
  std::string text;
  if (markWords(command, "Variablen", curVarWord(), text)) return describe(text);
  switch (command) {
    case 'E': return describe(cp("Markierungsvariable eingefügt bei ") + curVarWord());
    case 'L': return describe(cp("Variable ") + curVarWord() + cp(" gelöscht"));
    case 'S': return describe(cp("Variablen sortiert nach Achse ") + curAxisNumber());
    default: return;
  }
}

void DescribeNameEdit(const std::string& oldName, const std::string& newName) {
  // Equal names mean that at most the label was changed, hence the wording that covers both. When
  // the name differs, only the renaming is told, even if the label changed too.
  if (oldName == newName) return describe(cp("Name/Label von ") + oldName + cp(" geändert"));
  describe(cp("Variable ") + oldName + cp(" heißt jetzt ") + newName);
}

void DescribeValueEdit(int var, int axis, double before, double after) {
  // The old value is given as the table shows it, the new one with the digits that were typed, so
  // an entry of 0.555 over 0.31 reads "0.31" and then "0.555".
  describe(cp("Wert ") + varWord(var) + "/" + AxisWord(axis) + " " + shownValueWord(before) + cp(" → ") + typedValueWord(after));
}

// The menus the view opens on Ctrl+letter (character and the letter key's scan code, as the
// view matches them): what such a menu changes without a step of its own is booked under its name.
std::string viewMenuWord(std::uint16_t key) {
  static constexpr struct {
    std::uint16_t key;
    const char* word;
  } kMenus[] = {{make(22, 21), "Umgebung"}, {make(48, 2), "Subprozeß"},   {make(50, 13), "Markierung"},
                {make(30, 1), "Achsen"},    {make(47, 22), "Variablen"},  {make(20, 20), "Tabellen"},
                {make(32, 4), "Darstellung"}, {make(23, 9), "Datensatz I/O"}};
  for (const auto& m : kMenus)
    if (m.key == key) return m.word;
  // Here the character is enough, whatever the scan code.
  if (charOf(key) == 18) return "Rotationen";
  return {};
}

void DescribeViewKey(std::uint16_t key) {
  // Menus are looked up first, so a key found there never reaches the switches below.
  if (const std::string menu = viewMenuWord(key); !menu.empty()) return describe(cp("Menü ") + cp(menu));
  const AnalysisSet& s = analysisSet();
  const int curVar = s.display.curVar, curAxis = s.display.curAxis;
  // These cases need the scan code together with the character: a digit typed in the top row has
  // another scan code and does not count as a swap. Both neighbours are named from the cursor
  // position before the swap.
  switch (key) {
    case make(key::scan::kDel, '.'):
    case make(key::scan::kDel, ','): return DescribeVariableCommand('L');
    case make(key::scan::kIns, '0'):
    case kF10: return DescribeVariableCommand('E');
    case make(key::scan::kUp, '8'): return describe(cp("Variablen ") + curVarWord() + "/" + varWord(curVar - 1) + cp(" getauscht"));
    case make(key::scan::kDown, '2'): return describe(cp("Variablen ") + curVarWord() + "/" + varWord(curVar + 1) + cp(" getauscht"));
    case make(key::scan::kLeft, '4'): return describe(cp("Achsen ") + std::to_string(curAxis) + "/" + std::to_string(curAxis - 1) + cp(" getauscht"));
    case make(key::scan::kRight, '6'): return describe(cp("Achsen ") + std::to_string(curAxis) + "/" + std::to_string(curAxis + 1) + cp(" getauscht"));
    case make(key::scan::kHome, '7'): return describe(cp("Variable ") + curVarWord() + cp(" und Achse ") + std::to_string(curAxis) + cp(" nach vorn"));
    case make(key::scan::kTab, 9): return DescribeAxisCommand('V');
    case kF9: return describe(cp("Rechner"));
    default: break;
  }
  // Reached only by keys that matched no full key code above; from here on the scan code no longer
  // matters.
  switch (charOf(key)) {
    case 'a': case 'A': case 'f': case 'F': return DescribeAxisCommand('M');
    case 'v': case 'V': return DescribeVariableCommand('M');
    case 'm': case 'M': return describe(cp("Alle Markierungen umgekehrt"));
    case 19: return describe(cp("Sortiert"));
    case 14: return describe(cp("Name/Label von ") + curVarWord() + cp(" geändert"));
    case '^': {
      StepInfo info = RotationStepInfo(cp("Achsenlänge angeglichen"));
      // Label, results and the rotation flag from RotationStepInfo stay; only the sentence is
      // replaced, leaving out the weighting and the variable count.
      info.text = cp("Achsenlänge angeglichen, Achsen ") + MarkedAxesWord();
      return DescribeStep(std::move(info));
    }
    default: return;
  }
}

}  // namespace zk
