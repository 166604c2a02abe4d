// The SPSS/PC+ pair load; see raw_pair.h.
#include "input/raw_pair.h"

#include <limits>
#include <new>
#include <string>
#include <vector>

#include "input/field_text.h"
#include "input/kennwerte_view.h"
#include "input/raw_load.h"
#include "input/raw_statistics.h"
#include "input/survey_load.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "tui/messages.h"
#include "tui/menu_text.h"

namespace zk::input {

namespace {

constexpr int kVariableEchoMs = 50;
constexpr int kDebugRecordMs = 100;
constexpr std::size_t kPaddedLength = 80;  // shorter records are padded to this length

// The variables of one record in definition order: index into the case vector and columns.
struct FieldSlot {
  int var;
  std::size_t start, width;
};

// The value of a field: its columns trimmed, a decimal comma read as a point. A line shorter
// than 80 characters is padded with ░, which is no number, so a field reaching past its end is
// missing; on a longer line a field is read as far as the line goes. A field that does not read
// as a number is missing.
double fieldValue(std::string_view line, const FieldSlot& f) {
  if (line.size() < kPaddedLength && f.start + f.width > line.size()) return kMissingValue;
  if (f.start >= line.size()) return kMissingValue;
  double v = 0;
  if (!parseRealWithComma(trimBlanks(line.substr(f.start, f.width)), v)) return kMissingValue;
  return v;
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

  const auto defText = platform::fileExists(defPath) ? platform::readWholeFile(defPath) : std::nullopt;
  if (!defText) {
    tui::ShowText(cp("Definitionsdatei nicht lesbar:\\ ") + tui::Verbatim(defPath));
    return false;
  }
  PairLayout layout;
  out.setWindow(2, 19);
  const DefResult parsed = ParseDef(*defText, layout, [&out](const PairVariable& v) { showVariable(out, v); });
  if (!parsed.ok()) {
    out.fullWindow();
    tui::ShowText(DefProblemText(parsed));
    return false;
  }
  const int p = static_cast<int>(layout.vars.size());
  out.writeLine("definierte Variablen:" + std::to_string(p));
  out.fullWindow();
  if (layout.extraVars > 0)
    tui::ShowText(cp("Mehr als 200 numerische Variablen definiert (") + std::to_string(p + layout.extraVars) +
                  cp("):\\ nur die ersten 200 werden gelesen."));
  if (debug) tui::ShowText("Debug-Option. Bitte Enter...");

  TextLines raw;
  if (!raw.open(rawPath)) {
    tui::ShowText(cp("Rohdatendatei nicht lesbar:\\ ") + tui::Verbatim(rawPath));
    return false;
  }
  RecordMap map;
  map.open(layout.recordsPerCase, mapFields(layout));

  CaseSums sums;
  if (!sums.start(p)) {
    tui::ShowText(cp("Nicht genügend Speicher für die Summen!"));
    return false;
  }
  SurveySums survey;
  if (choices.table.needsPairSums() && !survey.start(p, choices.table, choices.threads)) {
    tui::ShowText(cp("Nicht genügend Speicher für die Paartabellen!"));
    return false;
  }
  RawCounts counts;
  if (!ReadRawCases(raw, layout, sums, map, debug, counts, choices.table.missingCodes, &survey)) {
    tui::ShowText(cp("Lesefehler in der Rohdatendatei:\\ ") + tui::Verbatim(rawPath));
    return false;
  }

  RawLoad load;
  load.varCount = p;
  load.description = layout.description;
  for (int k = 1; k <= p; ++k) {
    load.varNames[k] = layout.vars[static_cast<std::size_t>(k - 1)].name;
    load.varLabels[k] = layout.vars[static_cast<std::size_t>(k - 1)].label;
  }
  SurveyOutcome formed;
  const bool formedOk =
      FormLoadStatistics(sums, survey, choices, set.options.rawCovariance, CellRule::Plain, load, formed);
  if (sums.count() > 0) WriteSummary(p, sums.count());
  platform::present();
  if (!formedOk) {
    tui::ShowText(formed.error);
    return false;
  }
  if (!formed.notes.empty()) tui::ShowText(formed.notes);
  if (debug && !choices.table.needsPairSums()) ShowKennwerte({p, &load.varNames, &sums, &load.corrMatrix});

  const std::string account = ClosingAccount(load);
  CommitRawLoad(set, fileBase, load);
  tui::ShowText(cp(" Rohdaten sind eingelesen.\\ ") + account + cp("Bitte Enter drücken..."));
  return true;
}

}  // namespace

bool ReadRawCases(TextLines& raw, const PairLayout& layout, CaseSums& sums, const RecordMap& map, bool debug,
                  RawCounts& counts, const std::vector<double>& codes, SurveySums* survey) {
  SurveySums none;
  SurveySums& pairs = survey ? *survey : none;
  const int records = layout.recordsPerCase;
  std::vector<std::vector<FieldSlot>> slots(static_cast<std::size_t>(records) + 1);
  for (std::size_t k = 0; k < layout.vars.size(); ++k) {
    const PairVariable& v = layout.vars[k];
    slots[static_cast<std::size_t>(v.record)].push_back(
        {static_cast<int>(k) + 1, static_cast<std::size_t>(v.startCol - 1), static_cast<std::size_t>(v.width())});
  }
  std::vector<double> x(layout.vars.size() + 1, 0.0);

  std::string_view line;
  bool more = raw.next(line);
  while (more) {
    bool missing = false;
    for (int r = 1; r <= records; ++r) {
      // Past the end of the file the records of a case read as empty lines.
      if (r > 1) more = raw.next(line);
      if (!more) line = {};
      map.echoRecord(r, line);
      if (debug) {
        platform::present();
        platform::delayMs(kDebugRecordMs);
      }
      for (const FieldSlot& f : slots[static_cast<std::size_t>(r)]) {
        const double v = fieldValue(line, f);
        x[static_cast<std::size_t>(f.var)] = v == kMissingValue ? std::numeric_limits<double>::quiet_NaN() : v;
        if (v == kMissingValue) {
          missing = true;
          if (debug) {
            map.markMissing(r, static_cast<int>(f.start) + 1);
            platform::present(true);
          }
        }
      }
    }
    if (debug && missing) tui::WaitKey();
    if (TakeSurveyCase(x.data(), static_cast<int>(layout.vars.size()), codes, sums, pairs, !missing)) ++counts.validCases;
    ++counts.casesRead;
    map.showCount(counts.validCases, counts.casesRead);
    platform::present();
    if (more) more = raw.next(line);
  }
  sums.flush();
  pairs.flush();
  return !raw.failed();
}

}  // namespace zk::input

namespace zk {

bool ReadDefRaw(AnalysisSet& set, std::string_view fileBase, const input::RawChoices* raw) {
  const input::RawChoices plain;
  try {
    return input::readPair(set, fileBase, raw ? *raw : plain);
  } catch (const std::bad_alloc&) {
    tui::ShowText(cp("Nicht genügend Speicher für die Rohdaten!"));
    return false;
  }
}

}  // namespace zk
