// The dBase III load with its screen: the numeric fields found, the count of valid cases and
// the closing message; see reader_loads.h. The reading is input/dbf_file.* and
// input/dbase_reader.*.
#include <optional>
#include <string>
#include <vector>

#include "input/case_sums.h"
#include "input/dbase_reader.h"
#include "input/dbf_file.h"
#include "input/raw_load.h"
#include "input/raw_statistics.h"
#include "input/table_data.h"
#include "input/varying_variables.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "reader_screens/guarded_load.h"
#include "reader_screens/reader_loads.h"
#include "reader_screens/reader_screen.h"
#include "tui/messages.h"

namespace zk::input {

namespace {

void dbaseError(std::string_view text) { tui::ShowText(cp("Dbase-Fehler:") + std::string(text)); }

// The steps between opening the file and the statistics; true when load is complete.
bool loadTable(AnalysisSet& set, std::string_view fileBase, ReaderScreen& out, RawLoad& load, const RawChoices& choices) {
  DbfFile file;
  const std::string path = std::string(fileBase) + ".dbf";
  // Stamped before the table is opened, so that a change at any moment from here to the end of the
  // reading shows in the comparison below.
  const std::optional<platform::FileStamp> before = platform::stampOfPath(path);
  if (DbfOpen(file, path) != kDbfOk) {
    dbaseError(file.errorText);
    return false;
  }

  load.description = " -kein Rohdateninfo -";
  std::vector<int> fieldOfVar = NumericFields(file);
  // Entry 0 of fieldOfVar is a filler because variables count from 1: four entries mean three
  // variables.
  load.varCount = static_cast<int>(fieldOfVar.size()) - 1;
  for (int k = 1; k <= load.varCount; ++k)
    out.writeLine("Nr:(numerisch)" + rightAligned(k, 3) + " " + file.fields[fieldOfVar[static_cast<std::size_t>(k)]].name.str());
  out.writeLine("definierte Variablen:" + std::to_string(load.varCount));
  platform::present();
  if (load.varCount == 0) {
    DbfClose(file);
    dbaseError("Variablenzahl ist null.");
    return false;
  }

  CaseSums sums;
  SurveySums survey;
  const VaryingSums varying =
      SumDbfVaryingRecords(file, fieldOfVar, sums, {}, choices.table, &survey, choices.threads);
  // Closed before the results are judged, so the returns below need no close of their own. The
  // field names in file.fields are still read afterwards and have to outlast the closing.
  DbfClose(file);
  // A table cut, grown or replaced while it was read gives no partial data set.
  if (platform::stampOfPath(path) != before) {
    // This test precedes the one for memory: sums from a changed table are given up whatever their
    // result.
    tui::ShowText(ChangedWhileReadText(cp(" Dbase-Fehler: "), path));
    return false;
  }
  if (!varying.ok) {
    tui::ShowText(cp("Nicht genügend Speicher für die Summen!"));
    return false;
  }
  // Counted again because the summing can take variables without values or without variance out of
  // fieldOfVar. Of 10 fields with 2 taken out, 9 entries and so 8 variables remain.
  load.varCount = static_cast<int>(fieldOfVar.size()) - 1;
  for (int k = 1; k <= load.varCount; ++k) {
    const DbfField& field = file.fields[fieldOfVar[static_cast<std::size_t>(k)]];
    load.varNames[k] = field.name.view();
    // The field name serves as the label too.
    load.varLabels[k] = field.name.view();
  }
  if (!varying.dropped.empty() || !varying.empty.empty())
    tui::ShowText(" " + Verbatim(path) + ": \\" + NoValuesText(varying.empty) + NoVarianceText(varying.dropped));
  // The first check found numeric fields; this one catches a table in which none of them varies.
  if (load.varCount == 0) {
    dbaseError("Variablenzahl ist null.");
    return false;
  }

  // Kept from before the statistics are formed, since the summary reports the variables as read.
  const int readCount = load.varCount;
  SurveyOutcome formed;
  // A failure isn't returned at once: the cell notes and the case count are shown first, as they
  // can explain it.
  const bool ok = FormLoadStatistics(sums, survey, choices, set.options.rawCovariance, CellRule::Noted, load, formed);
  for (const std::string& note : load.cellNotes) tui::ShowText(note);
  if (sums.count() > 0) WriteSummary(readCount, sums.count());
  platform::present();
  if (!ok) {
    // Without a complete case the closing box says enough.
    if (choices.table.needsPairSums() || sums.count() != 0) tui::ShowText(formed.error);
    return false;
  }
  if (!formed.notes.empty()) tui::ShowText(formed.notes);
  return true;
}

bool readDbase(AnalysisSet& set, std::string_view fileBase, const RawChoices& choices) {
  const ScreenSnapshot saved;
  ReaderScreen out;
  out.clear();
  out.setColour(kColourHeading);
  out.writeLine("Lies Dbase-File:");
  out.setColour(kColourText);
  RawLoad load;
  const bool ok = loadTable(set, fileBase, out, load, choices);
  // The account is drawn up while load is still whole, before CommitRawLoad receives it.
  const std::string account = ok ? ClosingAccount(load) : std::string();
  // Up to this point set has been read only for its options, so a failed load leaves its data as
  // they were.
  if (ok) CommitRawLoad(set, fileBase, load);
  tui::ShowText(ok ? cp("DBasedaten sind eingelesen.\\ ") + account + cp("Bitte Enter drücken...")
                   : cp("Fehler beim einlesen der DBase-Daten.\\ Bitte Enter drücken..."));
  saved.restore();
  return ok;
}

}  // namespace

}  // namespace zk::input

namespace zk {

bool ReadDbase(AnalysisSet& set, std::string_view fileBase, const input::RawChoices* raw) {
  // Default choices stand in for a null raw. They live in this frame, which is enough because
  // GuardedLoad runs the lambda before it returns.
  const input::RawChoices plain;
  return GuardedLoad(cp("Nicht genügend Speicher für die DBase-Daten!"),
                     [&] { return input::readDbase(set, fileBase, raw ? *raw : plain); });
}

}  // namespace zk
