// Shared text pieces of the exports and the guarded file write; see export_text.h.
#include "output/export_text.h"

#include <cmath>
#include <cstdio>

#include "dataset/shown_value.h"
#include "output/cell_text.h"
#include "platform/cp437.h"
#include "dataset/data_source.h"
#include "platform/files.h"

namespace zk::exports {

// Turns numbers, labels and dates into text for the export documents and guards the write of a
// finished file. CellText builds on Fixed, PadLeft and Repeat, and RowHeading on Trim and PadLeft;
// widths are counted in bytes. WriteExportFile refuses a source file before any byte goes to the
// atomic write.
std::string Fixed(double value, int width, int decimals) {
  char buf[400];
  // The largest double has 309 digits before the point, so 400 bytes hold it with sign, point and
  // 88 decimals; snprintf cuts longer text.
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, value);
  return buf;
}

std::string PadLeft(std::string_view text, int width) {
  const int pad = width - static_cast<int>(text.size());
  return pad > 0 ? std::string(static_cast<std::size_t>(pad), ' ') + std::string(text) : std::string(text);
}

std::string Repeat(char c, int count) { return std::string(static_cast<std::size_t>(std::max(count, 0)), c); }

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string TrimRight(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string CellText(const AnalysisSet& s, const LoadingMatrix& loadings, int a, int v, double& runningSum) {
  const DisplayState& d = s.display;
  const double e = ShownValue(s, loadings, a, v, d.valueMode, kTextExportRule);
  // ShownValue is not given runningSum: the value of mode 4 replaces what the caller held and is
  // not added to it.
  if (d.valueMode == 4) runningSum = e;
  if (d.symbolMode) return std::string(1, e >= 0 ? ' ' : '-') + SymbolFor(e);
  const double threshold = 0.5 * std::pow(10.0, -d.decimals);
  // The test is strict, unlike the one in FormatCell: with 0 decimals a value of exactly 0.5
  // becomes the dot here.
  if (std::fabs(e) > threshold) return Fixed(e, d.colWidth, d.decimals);
  if (d.decimals == 0) return PadLeft(".", d.colWidth);
  return PadLeft(" .", d.colWidth - d.decimals) + Repeat(' ', d.decimals);
}

std::string RowHeading(const AnalysisSet& s, int v) {
  std::string text = Trim(s.varLabels[v].view());
  if (text.empty()) text = Trim(s.varNames[v].view());
  if (text.size() > 24) text.resize(24);
  return PadLeft(text, 24);
}

std::string DateStamp(const platform::CalendarTime& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d", t.day, t.month, t.year, t.hour, t.minute);
  return buf;
}

bool WriteExportFile(const DataSource& source, const std::string& path, std::string_view bytes, std::string& reason) {
  if (IsSourceFile(source, path)) {
    reason = cp("aus dieser Datei wurde der Datensatz gelesen");
    return false;
  }
  return platform::writeFileAtomic(path, bytes, &reason);
}

}  // namespace zk::exports
