// Text pieces shared by every export: fixed-point numbers, padding, trimming, the cell and row
// heading of a report table, the date stamp of the footers and the guarded file write. The
// documents built from them are table_rtf.*, table_html.*, table_plain.*, spss_export.* and
// viewer_file.*; the writes with their questions and messages are export_screens/file_writes.*.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/calendar.h"
#include "dataset/analysis_set.h"
#include "dataset/data_source.h"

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

// Writes a new file (through a temporary file and a rename); the old file stays as it was on
// failure. A file the set was read from (`source`) is never written. False with the reason (CP437)
// when nothing was written.
bool WriteExportFile(const DataSource& source, const std::string& path, std::string_view bytes, std::string& reason);

}  // namespace zk::exports
