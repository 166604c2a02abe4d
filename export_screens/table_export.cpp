// The report-table export and the dispatch of the Tabellen formats; see table_export.h. The
// files' contents are output/report_file.*.
#include "export_screens/table_export.h"

#include <array>
#include <optional>
#include <string>

#include "export_screens/export_files.h"
#include "export_screens/file_writes.h"
#include "export_screens/remarks_box.h"
#include "output/export_text.h"
#include "output/report_file.h"
#include "platform/calendar.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "tui/line_editor.h"
#include "tui/messages.h"

namespace zk {

namespace {

int& tableCounter() {
  static int counter = 0;
  return counter;
}

// The description prompt of a set without one (the field in colour 0x07). False on ESC.
bool askDescription(AnalysisSet& s) {
  std::string text;
  tui::EditSettings& edit = tui::editSettings();
  const std::uint8_t savedColour = edit.fieldColour;
  edit.fieldColour = 0x07;
  const bool given = tui::InputValue(text, cp("Datenbasis der Datei?"), 74, 2, 10);
  edit.fieldColour = savedColour;
  if (given) s.description = text;
  return given;
}

// The whole new file content, or nothing when an existing file could not be read back.
std::optional<std::string> fileContent(const std::string& path, int format, bool append, std::string table) {
  if (!append || !platform::fileExists(path)) return exports::ReportDocumentHead(format) + table;
  std::optional<std::string> old = platform::readWholeFile(path);
  if (!old) {
    exports::ShowWriteFailure(path, cp("die vorhandene Datei lässt sich nicht lesen"));
    return std::nullopt;
  }
  return exports::ReopenedReport(std::move(*old), format) + table;
}

void showStatisticsMessage(int format, const std::string& fileBase) {
  if (format == kComputeStatements)
    exports::ShowInfo(cp(" \"compute\"-Befehle..// wurden in Datei /    "), fileBase + ".SPS",
                      cp(" / ausgegeben."));
  else
    exports::ShowInfo(cp(" Binärdaten // wurden in Datei /    "), fileBase + ".SPS *.bin", cp(" / ausgegeben."));
}

}  // namespace

int TableCounter() { return tableCounter(); }
void SetTableCounter(int value) { tableCounter() = value; }

bool ExportTable(LoadingMatrix& loadings, int format, bool append) {
  AnalysisSet& s = analysisSet();
  if (!s.loaded || s.axisCount < 1 || s.varCount < 1) return false;
  std::string path = exports::ReportTablePath(s, format);
  // Asked before the remarks are typed, so a "nein" loses nothing.
  if (!exports::MayWrite(path, append ? tui::WriteMode::Append : tui::WriteMode::Replace)) return false;
  exports::ReportTable table;
  if (!exports::RemarksBox(tableCounter() + 1, table.remarks)) return false;
  if (s.description.empty() && !askDescription(s)) return false;
  BuildMarkedLists();
  s.sumsDirty = true;  // the sums rows follow the marks as they stand now
  UpdateSums(loadings);
  if (format == kRtf || format == kHtml) s.description = exports::WithoutControlCharacters(s.description.str());

  table.number = tableCounter() + 1;
  table.dateStamp = exports::DateStamp(platform::localCalendarTime());
  const std::optional<std::string> content = fileContent(path, format, append, exports::ReportDocumentTable(s, loadings, table, format));
  if (!content || !exports::WriteNewFile(path, *content)) return false;
  // The number counts only tables that reached their file.
  tableCounter() = table.number;
  exports::ShowFileCreated(path);
  return true;
}

bool QuickAppendTable(LoadingMatrix& loadings) { return ExportTable(loadings, kPlainText, true); }

bool WriteTable(LoadingMatrix& loadings, int tableFormat, bool append) {
  switch (tableFormat) {
    case kPlainText:
    case kRtf:
    case kHtml:
    case kWordLineBreaks: return ExportTable(loadings, tableFormat, append);
    case kAnimationMatrix:
      if (!WriteViewerMatrix(loadings, true)) return false;
      exports::ShowFileCreated(ViewerMatrixPath());
      return true;
    case kComputeStatements:
    case kSpssBinary: {
      const bool written = tableFormat == kComputeStatements ? WriteComputeStatements(loadings) : WriteSpssBinary(loadings);
      if (written) showStatisticsMessage(tableFormat, analysisSet().fileBase.str());
      return written;
    }
    case kCsvMatrix: return WriteCsvMatrix(loadings);
    default: return false;
  }
}

}  // namespace zk
