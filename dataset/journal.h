// The journal of the live data set since its load: one entry per recorded step (time, level,
// the command in words, for rotations the criterion values of the marked part before and
// after), notes such as the end of the rotation representation, and which steps are undone.
// Tests and models record their results here at full precision (RecordResult); the journal
// text, the report and the R script read them back from the entries of the current level's chain.
// The step store (history.*) writes the steps; the journal commands of the shell show and save it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dataset/marked_criteria.h"

namespace zk {

// One named result value: a number, a row-major matrix (rows × columns), or a setting in words.
struct JournalValue {
  std::string name;              // CP437, as the journal prints it ("Chi²", "RMSEA")
  std::vector<double> numbers;   // one value, or a matrix
  int rows = 0, columns = 0;     // 1 × 1 for a single number, 0 × 0 for a setting
  std::string text;              // a setting in words ("ja", "Oblimin"); empty for numbers
};

// The kinds of results the program records; other commands may use kinds of their own.
namespace journal_kind {
inline constexpr std::string_view kStep = "";             // a step of the matrix (history.*)
inline constexpr std::string_view kSubAnalysis = "sub";   // a sub-analysis opened
inline constexpr std::string_view kAdequacy = "kmo";      // KMO, MSA, Bartlett
inline constexpr std::string_view kParallel = "parallel";
inline constexpr std::string_view kMap = "map";
inline constexpr std::string_view kFactorPanel = "factor_panel";  // the factor-number panel
inline constexpr std::string_view kModel = "model";       // PAF, ML, Minres with fit and convergence
inline constexpr std::string_view kOblique = "oblique";   // Promax, Oblimin, Geomin, target
inline constexpr std::string_view kRotation = "rotation"; // an orthogonal rotation command
inline constexpr std::string_view kCaseScores = "scores";      // factor scores per case written
inline constexpr std::string_view kReliability = "reliability"; // alpha, omegas, Schmid–Leiman
inline constexpr std::string_view kBootstrap = "bootstrap";     // intervals of loadings and Φ
}  // namespace journal_kind

struct JournalEntry {
  std::string time;  // "HH:MM"
  int level = 1;
  std::string text;  // CP437
  bool rotation = false;
  CriterionValues before, after;
  bool undone = false;
  std::string kind;                  // journal_kind; empty for plain steps and notes
  std::vector<JournalValue> results;

  // The value named `name`, or nullptr.
  const JournalValue* find(std::string_view name) const;
  // Its first number, or `fallback` when it has none.
  double number(std::string_view name, double fallback = 0.0) const;
  // Its words, or `fallback`.
  std::string setting(std::string_view name, std::string_view fallback = {}) const;
};

// A result being put together for RecordResult: its kind, the journal line and its values.
class JournalResult {
 public:
  JournalResult(std::string_view kind, std::string text);
  JournalResult& value(std::string_view name, double x);
  JournalResult& matrix(std::string_view name, const std::vector<double>& values, int rows, int columns);
  JournalResult& setting(std::string_view name, std::string_view words);
  JournalResult& flag(std::string_view name, bool yes) { return setting(name, yes ? "ja" : "nein"); }

  std::string kind;
  std::string text;
  std::vector<JournalValue> values;
};

using Journal = std::vector<JournalEntry>;

// Appends an entry stamped with the current time; returns its index.
int AddJournalEntry(Journal& journal, std::string text, int level);
// Appends a result at `level` (1 at the top).
int RecordResultAt(Journal& journal, JournalResult result, int level);

// The entries that lead to the current level `level`, oldest first: the entries of level 1 up to
// the opening of level 2, those of level 2 up to the opening of level 3, …, and those of `level`
// so far; entries of sub-analyses that have ended and undone steps are not on it.
std::vector<int> JournalChain(const Journal& journal, int level);
// The newest entry of `kind` on the chain of `level`, or nullptr.
const JournalEntry* LastOnChain(const Journal& journal, std::string_view kind, int level);

// The result of `kind` that opened a level on the chain of `level` (the entry just before that
// level's opening), the nearest first; nullptr when no level of the chain comes from one.
const JournalEntry* SourceOnChain(const Journal& journal, std::string_view kind, int level);

// A number as the journal writes results: the shortest text that reads back to the same double.
std::string FullPrecision(double x);

// Variable names as one setting of a result: separated by tabs, since names read from a table's
// header may hold blanks ("item 4"); JournalNameList reads them back.
std::string JournalNames(const std::vector<std::string>& names);
std::vector<std::string> JournalNameList(std::string_view text);

// The journal as CP437 text, lines ended by CR LF: a heading with the data set's name, then one
// line per entry (criterion values on a second, indented line, results on further lines).
std::string JournalText(const Journal& journal, std::string_view fileBase);

// The run's journal and the same operations on it, for the screens and the shell
// (live_run.cpp). RecordResult appends at the current analysis level (the one the status bar
// shows).
Journal& journal();
int AddJournalEntry(std::string text, int level);
int RecordResult(JournalResult result);
int RecordResultAt(JournalResult result, int level);
void ClearJournal();
std::vector<int> JournalChain(int level);
const JournalEntry* LastOnChain(std::string_view kind, int level);
const JournalEntry* SourceOnChain(std::string_view kind, int level);
std::string JournalText();

}  // namespace zk
