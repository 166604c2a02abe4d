// The SPSS/PC+ pair load with its screen: the variables as the listing defines them, the record
// map with the echo of every record, the closing message; see reader_loads.h. The reading
// itself is input/def_listing.* and input/raw_pair.*.
#include <optional>
#include <string>
#include <vector>

#include "input/raw_load.h"
#include "input/raw_pair.h"
#include "input/table_data.h"
#include "input/raw_statistics.h"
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

// The pause lets each definition be read as it passes; 200 variables take 10 seconds.
constexpr int kVariableEchoMs = 50;
constexpr int kDebugRecordMs = 100;

// The record map follows the case loop; with debug each record stays 100 ms, a missing field
// is marked and a case with one waits for a key.
RawProgress RecordMapProgress(const RecordMap& map, bool debug) {
  // The callbacks hold map by reference, so it must outlive the returned object; readPair declares
  // it before the reading for that reason. debug is copied.
  RawProgress p;
  p.record = [&map, debug](int record, std::string_view line) {
    // Without debug the echo isn't presented here but together with the next count.
    map.echoRecord(record, line);
    if (debug) {
      platform::present();
      platform::delayMs(kDebugRecordMs);
    }
  };
  // Without debug these two callbacks stay unset, and the reading runs through incomplete cases
  // without stopping.
  if (debug) {
    p.missingField = [&map](int record, int column) {
      map.markMissing(record, column);
      platform::present(true);
    };
    p.incompleteCase = [] { tui::WaitKey(); };
  }
  // Shows the valid cases beside those read, and brings the echoes since the last call onto the
  // screen.
  p.count = [&map](long long valid, long long read) {
    map.showCount(valid, read);
    platform::present();
  };
  return p;
}

void showVariable(ReaderScreen& out, const PairVariable& v) {
  out.writeLine(" /" + std::to_string(v.record) + rightAligned(v.startCol, 4) + "-" + rightAligned(v.endCol, 2) +
                " " + rightAligned(v.name.view(), 8) + " \"" + v.label.str() + "\"");
  platform::present();
  platform::delayMs(kVariableEchoMs);
}

std::vector<RecordMap::Field> mapFields(const PairLayout& layout) {
  std::vector<RecordMap::Field> fields;
  for (const PairVariable& v : layout.vars) fields.push_back({v.record, v.startCol, v.width()});
  return fields;
}

bool readPair(AnalysisSet& set, std::string_view fileBase, const RawChoices& choices) {
  const std::string base(fileBase);
  const std::string defPath = base + ".DEF", rawPath = base + ".RAW";
  const bool debug = set.options.rawDebug;

  ReaderScreen out;
  out.clear();
  out.setColour(kColourHeading);
  out.writeLine("Lies Definitionen und Rohdaten:");
  out.setColour(kColourText);

  // A missing file and one that can't be read both end as nullopt and share one message.
  const auto defText = platform::fileExists(defPath) ? platform::readWholeFile(defPath) : std::nullopt;
  if (!defText) {
    tui::ShowText(cp("Definitionsdatei nicht lesbar:\\ ") + Verbatim(defPath));
    return false;
  }
  PairLayout layout;
  // The echo of the variables is confined to this window. Both ways on from ParseDef go back to
  // the full window before anything else is shown.
  out.setWindow(2, 19);
  const DefResult parsed = ParseDef(*defText, layout, [&out](const PairVariable& v) { showVariable(out, v); });
  if (!parsed.ok()) {
    out.fullWindow();
    tui::ShowText(DefProblemText(parsed));
    return false;
  }
  // The number of variables as defined; it is taken again after the reading, which may leave
  // fewer.
  int p = static_cast<int>(layout.vars.size());
  out.writeLine("definierte Variablen:" + std::to_string(p));
  out.fullWindow();
  // Not an error: the load goes on with the variables kept. With 15 too many, the message names
  // 200 + 15 = 215.
  if (layout.extraVars > 0)
    tui::ShowText(cp("Mehr als 200 numerische Variablen definiert (") + std::to_string(p + layout.extraVars) +
                  cp("):\\ nur die ersten 200 werden gelesen."));
  if (debug) tui::ShowText("Debug-Option. Bitte Enter...");

  // The stamp is taken before opening, so a change between the two steps is noticed as well.
  const std::optional<platform::FileStamp> rawBefore = platform::stampOfPath(rawPath);
  TextLines raw;
  if (!raw.open(rawPath)) {
    tui::ShowText(cp("Rohdatendatei nicht lesbar:\\ ") + Verbatim(rawPath));
    return false;
  }
  RecordMap map;
  map.open(layout.recordsPerCase, mapFields(layout));

  CaseSums sums;
  RawCounts counts;
  bool outOfMemory = false;
  SurveySums survey;
  const VaryingSums varying = SumRawVaryingCases(raw, rawPath, layout, sums, RecordMapProgress(map, debug), counts,
                                                 outOfMemory, {}, choices.table, &survey, choices.threads);
  if (!varying.ok) {
    // The reading reports failure through one flag; outOfMemory tells lack of memory from a read
    // error.
    tui::ShowText(outOfMemory ? cp("Nicht genügend Speicher für die Summen!")
                              : cp("Lesefehler in der Rohdatendatei:\\ ") + Verbatim(rawPath));
    return false;
  }
  // Variables without values or variance may have left layout.vars during the summing. Everything
  // from here on uses the reduced count.
  p = static_cast<int>(layout.vars.size());
  // Raw data cut, grown or replaced while they were read give no partial data set.
  if (platform::stampOfPath(rawPath) != rawBefore) {
    tui::ShowText(ChangedWhileReadText(cp(" Rohdatendatei "), rawPath));
    return false;
  }
  // When nothing is left, the same box says so before the load ends below.
  if (!varying.dropped.empty() || !varying.empty.empty())
    tui::ShowText(" " + Verbatim(rawPath) + ": \\" + NoValuesText(varying.empty) + NoVarianceText(varying.dropped) +
                  (p == 0 ? cp(" Keine Variable bleibt übrig. ") : std::string()));
  if (p == 0) return false;

  RawLoad load;
  load.varCount = p;
  load.description = layout.description;
  for (int k = 1; k <= p; ++k) {
    // layout.vars counts from 0 and the arrays of load from 1, so variable 1 comes from element 0.
    load.varNames[k] = layout.vars[static_cast<std::size_t>(k - 1)].name;
    load.varLabels[k] = layout.vars[static_cast<std::size_t>(k - 1)].label;
  }
  SurveyOutcome formed;
  // The result is kept rather than acted on at once, so that the summary of the cases read appears
  // even when no statistics could be formed.
  const bool formedOk =
      FormLoadStatistics(sums, survey, choices, set.options.rawCovariance, CellRule::Plain, load, formed);
  if (sums.count() > 0) WriteSummary(p, sums.count());
  platform::present();
  if (!formedOk) {
    tui::ShowText(formed.error);
    return false;
  }
  if (!formed.notes.empty()) tui::ShowText(formed.notes);
  // The display computes its matrices from the one set of sums over all cases, so it is left out
  // when the table choice works with sums per pair. The pointers refer to locals, which is sound
  // because the call returns before they go.
  if (debug && !choices.table.needsPairSums()) ShowKennwerte({p, &load.varNames, &sums, &load.corrMatrix});

  // Made before load is passed to CommitRawLoad, as its text describes the finished load.
  const std::string account = ClosingAccount(load);
  // The first change to set; every earlier return leaves the previous data in place.
  CommitRawLoad(set, fileBase, load);
  tui::ShowText(cp(" Rohdaten sind eingelesen.\\ ") + account + cp("Bitte Enter drücken..."));
  return true;
}

}  // namespace

}  // namespace zk::input

namespace zk {

bool ReadDefRaw(AnalysisSet& set, std::string_view fileBase, const input::RawChoices* raw) {
  // Used when raw is null; it has to live until GuardedLoad has returned, since the lambda refers
  // to it.
  const input::RawChoices plain;
  return GuardedLoad(cp("Nicht genügend Speicher für die Rohdaten!"),
                     [&] { return input::readPair(set, fileBase, raw ? *raw : plain); });
}

}  // namespace zk
