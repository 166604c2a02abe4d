// The report-table export and the dispatch of the Tabellen formats; see table_export.h.
//
// A new file gets the document head; in append mode an existing file is read whole, an RTF or
// HTML one loses its document end (the last "}" / the first "</body>" in its last 90 bytes),
// then the separator and the new table follow, and the whole is written back through a
// temporary file, so a failed write leaves the old file as it was.
#include "output/table_export.h"

#include <array>
#include <optional>
#include <string>

#include "output/export_text.h"
#include "output/remarks_box.h"
#include "output/spss_export.h"
#include "output/table_csv.h"
#include "output/table_html.h"
#include "output/table_plain.h"
#include "output/table_rtf.h"
#include "output/viewer_file.h"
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

std::string tablePath(const AnalysisSet& s, int format) {
  switch (format) {
    case kRtf: return s.fileBase.str() + ".rtf";
    case kHtml: return s.fileBase.str() + ".htm";
    case kWordLineBreaks: return "ZK-WORD.TXT";
    default: return s.fileBase.str() + ".TXT";
  }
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

// Control characters of the description would break the documents' text.
void blankControlCharacters(AnalysisSet& s) {
  std::string text = s.description.str();
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 21 || u == 26 || u == 27) c = ' ';
  }
  s.description = text;
}

std::string documentHead(int format) {
  if (format == kRtf) return exports::RtfHead();
  if (format == kHtml) return exports::HtmlHead();
  return {};
}

std::string documentTable(const AnalysisSet& s, const LoadingMatrix& loadings, const exports::ReportTable& t,
                          int format) {
  if (format == kRtf) return exports::RtfTable(s, loadings, t);
  if (format == kHtml) return exports::HtmlTable(s, loadings, t);
  return exports::PlainTable(s, loadings, t, format == kWordLineBreaks);
}

void endLine(std::string& text) {
  if (!text.empty() && text.back() != '\n') text += exports::kCrLf;
}

// The old file reopened for one more table: its document end cut and the separator written.
std::string reopened(std::string old, int format) {
  switch (format) {
    case kRtf:
      if (exports::CutRtfTail(old)) old += exports::kCrLf;
      else endLine(old);
      return old + exports::RtfSeparatorLine();
    case kHtml:
      if (exports::CutHtmlTail(old)) old += exports::kCrLf;
      else endLine(old);
      return old + exports::HtmlSeparatorLine();
    default:
      endLine(old);
      return old + exports::PlainSeparatorLine();
  }
}

// The whole new file content, or nothing when an existing file could not be read back.
std::optional<std::string> fileContent(const std::string& path, int format, bool append, std::string table) {
  if (!append || !platform::fileExists(path)) return documentHead(format) + table;
  std::optional<std::string> old = platform::readWholeFile(path);
  if (!old) {
    exports::ShowWriteFailure(path, cp("die vorhandene Datei lässt sich nicht lesen"));
    return std::nullopt;
  }
  return reopened(std::move(*old), format) + table;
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
  std::string path = tablePath(s, format);
  // Asked before the remarks are typed, so a "nein" loses nothing.
  if (!exports::MayWrite(path, append ? tui::WriteMode::Append : tui::WriteMode::Replace)) return false;
  exports::ReportTable table;
  if (!exports::RemarksBox(tableCounter() + 1, table.remarks)) return false;
  if (s.description.empty() && !askDescription(s)) return false;
  BuildMarkedLists();
  s.sumsDirty = true;  // the sums rows follow the marks as they stand now
  UpdateSums(loadings);
  if (format == kRtf || format == kHtml) blankControlCharacters(s);

  table.number = tableCounter() + 1;
  table.dateStamp = exports::DateStamp(platform::localCalendarTime());
  const std::optional<std::string> content = fileContent(path, format, append, documentTable(s, loadings, table, format));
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
