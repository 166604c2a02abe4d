// The table load with its screen: the variables found and skipped, the running count of valid
// cases, the question for the number of cases of a matrix, the closing message; see
// reader_loads.h. The reading is input/csv_reader.*, input/correlation_csv.* and
// input/readstat_reader.*.
#include <string>

#include "input/survey_load.h"
#include "input/byte_source.h"
#include "input/correlation_csv.h"
#include "input/csv_reader.h"
#include "input/field_text.h"
#include "input/raw_load.h"
#include "input/raw_statistics.h"
#include "input/readstat_reader.h"
#include "input/table_data.h"
#include "input/table_reader.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "reader_screens/guarded_load.h"
#include "reader_screens/kennwerte_view.h"
#include "reader_screens/reader_loads.h"
#include "reader_screens/reader_screen.h"
#include "tui/messages.h"

namespace zk::input {

namespace {

// Loads a table in stages: readTable checks the path, picks the matrix or the case loader, and
// lets it fill a RawLoad and the outcome while a TableScreen shows the progress. The loaders read
// only the options of the live set; CommitRawLoad changes it, and only after a loader succeeded.
// Text files are first judged by their opening 64 KB, since a matrix and a case table share the
// same endings. The screen as it was before is put back on success and failure alike.
constexpr std::size_t kHeadBytes = 64 * 1024;
constexpr int kCountLine = 21;  // the running "gültig:" count
constexpr int kListTop = 3, kListBottom = 19;

// What the reader writes while it works: the variables in a window, the count below it.
struct TableScreen {
  ReaderScreen out;
  // An own copy, because a restart opens the screen again with it.
  std::string path;

  void open(std::string_view file) {
    path = file;
    out.clear();
    out.setColour(kColourHeading);
    out.writeLine("Lies Tabelle:");
    out.setColour(kColourText);
    out.writeLine(std::string(path).substr(0, 79));
    // Comes after clear(), which sets the full window, and after the two heading lines, which must
    // lie outside the list.
    out.setWindow(kListTop, kListBottom);
  }
  void variable(int k, std::string_view name, std::string_view label) {
    out.writeLine("Nr:(numerisch)" + rightAligned(k, 3) + " " + rightAligned(name, 8) + " \"" + std::string(label) + "\"");
    platform::present();
  }
  void skipped(std::string_view name, bool empty) {
    out.writeLine(cp(empty ? "   (leer, übersprungen)  " : "   (Text, übersprungen)  ") + std::string(name));
    platform::present();
  }
  // Writes at a fixed place, so a count between two variables does not disturb the list's cursor.
  static void count(long long valid, long long read) {
    static const std::string label = cp("gültig:");
    ReaderScreen::writeAt(1, kCountLine, label + rightAligned(valid, 6) + " von " + rightAligned(read, 6),
                          kColourMapTitle);
    platform::present();
  }
  void done(int varCount) {
    out.writeLine("definierte Variablen:" + std::to_string(varCount));
    out.fullWindow();
    platform::present();
  }
  // The callbacks hold `this`, so the TableScreen must outlive the reader call that uses them.
  TableProgress progress() {
    TableProgress p;
    p.variable = [this](int k, std::string_view n, std::string_view l) { variable(k, n, l); };
    p.skipped = [this](std::string_view n, bool empty) { skipped(n, empty); };
    p.count = count;
    // Passes a copy because open() assigns its argument to path, which would otherwise be assigned
    // from a view of itself.
    p.restart = [this] { open(std::string(path)); };
    return p;
  }
};

// Only the path goes through Verbatim; a reason may therefore carry its own line breaks, as the
// one listing the endings does.
void showFailure(std::string_view path, const std::string& reason) {
  tui::ShowText(tui::WithRightMargin(cp(" Fehler beim Einlesen der Tabelle \\ ") + Verbatim(path) + ":\\ " + reason));
}

// "Anzahl Fälle:" until a whole number of at least 2 is given; false on ESC.
bool askCaseCount(long long& cases) {
  std::string text;
  for (;;) {
    if (!tui::InputValue(text, cp("Anzahl Fälle:"), 10, 2, kCountLine)) return false;
    long value = 0;
    // "250" is accepted, while "1" and "abc" both bring the message and another round; `cases` is
    // written only for an accepted number.
    if (parseInteger(trimBlanks(text), value) && value >= 2) {
      cases = value;
      return true;
    }
    tui::ShowText(cp(" Bitte die Anzahl der Fälle als ganze Zahl ab 2 angeben. "));
  }
}

bool loadMatrix(AnalysisSet& set, std::string_view path, const std::string& bytes, TableScreen& screen,
                RawLoad& load, TableOutcome& outcome) {
  CorrelationInput in;
  // The opening bytes only suggested a matrix; this parse of the whole text decides, and a refusal
  // ends the load instead of trying the file as cases.
  if (ParseCorrelationCsv(bytes, set.options.rawCovariance, in) != MatrixCsv::Matrix) {
    showFailure(path, in.error);
    return false;
  }
  for (int k = 1; k <= in.varCount; ++k) screen.variable(k, in.varNames[k].view(), in.varLabels[k].view());
  screen.out.writeLine(in.covariance ? cp("Kovarianzmatrix gelesen.") : cp("Korrelationsmatrix gelesen."));
  screen.done(in.varCount);
  // varCount counts the variables kept, so the total in the message is the sum: 200 kept and 12
  // extra are reported as 212.
  if (in.extraVars > 0)
    tui::ShowText(cp(" Mehr als 200 Variablen in der Matrix (") + std::to_string(in.varCount + in.extraVars) +
                  cp("):\\ nur die ersten 200 werden gelesen. "));
  long long cases = 0;
  // ESC gives up the load; only the staged data are dropped.
  if (!askCaseCount(cases)) return false;
  const int p = in.varCount;
  load.varCount = p;
  load.description = " -kein Rohdateninfo -";
  ClearMatrix(load.corrMatrix);
  for (int k = 1; k <= p; ++k) {
    if (!load.corrMatrix.allocSlot(k, p)) {
      tui::ShowText(StatsFailureText(StatsStatus::OutOfMemory, load));
      return false;
    }
    load.varNames[k] = in.varNames[k];
    load.varLabels[k] = in.varLabels[k];
    load.stdDevs[k] = in.stdDevs[k];
    // The parsed matrix is one 0-based array row by row, the staged one counts from 1: with p = 3,
    // row 2 and column 3 come from index 1 * 3 + 2 = 5.
    for (int j = 1; j <= p; ++j)
      load.corrMatrix[k][j] = in.matrix[static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(p) +
                                        static_cast<std::size_t>(j - 1)];
  }
  // The user's answer stands in for a count of records, as no cases are read here.
  load.validCases = cases;
  WriteSummary(p, cases);
  outcome.correlationInput = true;
  return true;
}

bool loadCases(AnalysisSet& set, std::string_view path, TableKind kind, TableScreen& screen, RawLoad& load,
               TableOutcome& outcome, const RawChoices& raw) {
  TableRead t;
  t.choices = raw.table;
  t.threads = raw.threads;
  bool ok = false;
  if (kind == TableKind::StatFile) {
    StatFileFormat format = StatFileFormat::Sav;
    StatFormatForExtension(platform::splitPath(path).ext, format);
    ok = ReadStatFile(path, format, t, screen.progress());
  } else {
    FileSource src;
    if (!src.open(path)) {
      showFailure(path, cp("Die Datei ist nicht lesbar."));
      return false;
    }
    ok = ReadCsvTable(src, t, screen.progress());
  }
  // A read can succeed while its survey tables failed; turning that into a failed read lets both
  // share the message below.
  if (ok && t.surveyFailed) {
    ok = false;
    t.error = cp("Nicht genügend Speicher für die Paartabellen!");
  }
  if (!ok) {
    showFailure(path, t.error);
    return false;
  }
  screen.done(t.varCount);
  const std::string notes = TableNotes(t);
  if (!notes.empty()) tui::ShowText(notes);

  load.varCount = t.varCount;
  load.description = " -kein Rohdateninfo -";
  for (int k = 1; k <= t.varCount; ++k) {
    load.varNames[k] = t.varNames[k];
    load.varLabels[k] = t.varLabels[k];
  }
  const int readCount = t.varCount;
  SurveyOutcome formed;
  const bool formedOk =
      FormLoadStatistics(t.sums, t.survey, raw, set.options.rawCovariance, CellRule::Plain, load, formed);
  // Written before the result is checked, so the counts of what was read also stand behind a
  // failure message; without valid cases there is nothing to show.
  if (t.sums.count() > 0) WriteSummary(readCount, t.sums.count());
  if (!formedOk) {
    showFailure(path, formed.error);
    return false;
  }
  if (!formed.notes.empty()) tui::ShowText(formed.notes);
  if (set.options.rawDebug && !raw.table.needsPairSums())
    ShowKennwerte({t.varCount, &load.varNames, &t.sums, &load.corrMatrix});
  outcome.delimiter = t.delimiter;
  outcome.columns.clear();
  // outcome.columns follows the variables kept, not all those read: if 1 and 3 are kept, its
  // second entry is columnOfVar[3].
  for (int k : formed.kept) outcome.columns.push_back(t.columnOfVar[static_cast<std::size_t>(k)]);
  return true;
}

bool readTable(AnalysisSet& set, std::string_view path, TableOutcome& outcome, const RawChoices& raw) {
  // Must be taken before screen.open(), which clears the screen.
  const ScreenSnapshot saved;
  TableScreen screen;
  screen.open(path);
  const TableKind kind = TableKindOfPath(path);
  RawLoad load;
  bool ok = false;
  // Existence is tested before the ending, so a missing file is reported as missing even when its
  // ending is unknown.
  if (!platform::fileExists(path)) {
    // A folder, pipe or device of that name is there, but is no file to read.
    const std::string what = platform::notAFileText(path);
    showFailure(path, what.empty() ? cp("Die Datei ist nicht vorhanden.") : cp("Der Name ") + what + cp(", keine Datei."));
  } else if (kind == TableKind::None) {
    showFailure(path, cp("Die Endung ist keine der Tabellenformate\\ (.csv .tsv .txt .sav .zsav .por .dta .sas7bdat .xpt)."));
  } else {
    bool matrix = false;
    std::optional<std::string> whole;
    if (kind == TableKind::CsvText) {
      std::string head(kHeadBytes, '\0');
      FileSource src;
      // Shrinks the buffer to the bytes read: a file of 300 bytes is judged by 300 characters,
      // without the zero filling.
      if (src.open(path)) head.resize(src.read(head.data(), head.size()));
      if (LooksLikeMatrixCsv(head)) {
        whole = platform::readWholeFile(path);
        // If the whole file cannot be read, matrix stays false and the case loader opens the file
        // itself. So *whole is used below only when it holds a value.
        matrix = whole.has_value();
      }
    }
    ok = matrix ? loadMatrix(set, path, *whole, screen, load, outcome) : loadCases(set, path, kind, screen, load, outcome, raw);
  }
  if (ok) {
    outcome.cases = load.validCases;
    // The account and the case count are taken from the staged load before the commit hands it
    // over to the set.
    const std::string account = ClosingAccount(load);
    CommitRawLoad(set, platform::stripExtension(path), load);
    tui::ShowText(cp(" Tabelle ist eingelesen. \\ ") + account + cp("Bitte Enter drücken..."));
  }
  // Follows the closing message, so the list and the counts stay visible behind the box until it
  // is answered.
  saved.restore();
  return ok;
}

}  // namespace

}  // namespace zk::input

namespace zk {

bool ReadTable(AnalysisSet& set, std::string_view path, TableOutcome* outcome, const input::RawChoices* raw) {
  TableOutcome local;
  // Default choices for a caller that passes none; like `local`, they are captured by reference
  // and must live until GuardedLoad returns.
  const input::RawChoices plain;
  return GuardedLoad(cp(" Nicht genügend Speicher für die Tabelle! "),
                     [&] { return input::readTable(set, path, outcome ? *outcome : local, raw ? *raw : plain); });
}

}  // namespace zk
