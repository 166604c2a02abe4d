// Text pieces shared by every export: fixed-point numbers, padding, trimming, the cell and row
// heading of a report table, the date stamp of the footers and the file writes with their
// failure message. The documents built from them are table_rtf.*, table_html.*, table_plain.*,
// spss_export.* and viewer_file.*.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/calendar.h"
#include "dataset/analysis_set.h"
#include "tui/file_questions.h"

namespace zk::exports {

inline constexpr std::string_view kCrLf = "\r\n";

// What one report table carries besides the live set: its number, the three remark lines
// (trailing blanks removed) and the date stamp of the footer.
struct ReportTable {
  int number = 0;
  std::array<std::string, 3> remarks;
  std::string dateStamp;
};

// printf's %*.*f: value right-aligned in width with the decimals (wider when it must be).
std::string Fixed(double value, int width, int decimals);
// text right-aligned in width; longer text is kept whole.
std::string PadLeft(std::string_view text, int width);
std::string Repeat(char c, int count);
std::string Trim(std::string_view text);
std::string TrimRight(std::string_view text);

// A report-table cell of axis a and variable v: the loading weighted as the display weights it
// (the Kaiser factor only on marked axes), squared, signed-squared or summed (valueMode 4: the
// running sum S of e² over every axis of the row, marked or not), then as text colWidth wide:
// sign and shading symbol in symbol mode; a number, or a dot standing in the decimal-point
// column when |e| does not exceed 0.5 × 10^-decimals.
std::string CellText(const AnalysisSet& s, const LoadingMatrix& loadings, int a, int v, double& runningSum);
// The variable's label trimmed, or its name when that is empty; cut to 24, right-aligned in 24.
std::string RowHeading(const AnalysisSet& s, int v);
// "07.03.1998 14:05".
std::string DateStamp(const platform::CalendarTime& t);

// Writes a new file (through a temporary file and a rename). On failure it shows a message
// naming the file and the reason, the old file stays as it was, and the result is false. The
// file the live set was read from is never written (a message says so).
bool WriteNewFile(const std::string& path, std::string_view bytes);
// The write guard's question (tui::AskToWriteFile, which every writer calls) for the live
// set's source files: true when path may be written; path changes when the user names
// another file instead of the data set's own.
bool MayWrite(std::string& path, tui::WriteMode mode = tui::WriteMode::Replace);
// The same for files written as one unit: base + each suffix.
bool MayWriteSet(std::string& base, const std::vector<std::string>& suffixes);
// The message of a failed write (also used where a file could not be read back for appending).
void ShowWriteFailure(const std::string& path, const std::string& reason);
// The information box: "Info:/ / " + before + name + after, where "/" ends a line in the fixed
// texts (the name is taken as it is).
void ShowInfo(std::string_view before, std::string_view name, std::string_view after);
// The box after a file was written: "Info:", "", "Datei: ", the name in double quotes, "",
// "wurde erzeugt. ".
void ShowFileCreated(const std::string& path);

}  // namespace zk::exports
