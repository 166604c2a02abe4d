// The live matrix as CSV; see table_csv.h.
#include "output/table_csv.h"

#include <charconv>

#include "output/export_text.h"
#include "platform/cp437.h"

namespace zk::exports {

// Turns the marked variables and axes into comma-separated UTF-8 text that keeps the values exact.
// CsvMatrixText writes the header and then the rows, converting names and labels with toUtf8
// before CsvField quotes them, and sending values through DisplayValue to CsvNumber. It reads the
// marked lists as they stand, so they must be built first.
std::string CsvMatrixPath(const AnalysisSet& s) { return s.fileBase.str() + "_matrix.csv"; }

std::string CsvField(std::string_view utf8) {
  const bool quote = utf8.find_first_of(",\"\r\n") != std::string_view::npos ||
                     (!utf8.empty() && (utf8.front() == ' ' || utf8.back() == ' '));
  if (!quote) return std::string(utf8);
  std::string out = "\"";
  for (char c : utf8) {
    // A quote inside the field is written twice: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string CsvNumber(double v) {
  char text[40];
  // 17 digits identify any finite double, so 0.1 reads 0.10000000000000001; even the longest such
  // text fits the buffer.
  const auto result = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 17);
  return std::string(text, result.ptr);
}

std::string AxisHeading(const AnalysisSet& s, int a) {
  const FixedString<16>* name = AxisNameOf(s, a);
  return name ? toUtf8(name->str()) : "F" + std::to_string(a);
}

std::string CsvMatrixText(const AnalysisSet& s, const LoadingMatrix& loadings) {
  std::string out = "variable,label";
  for (int j = 1; j <= s.markedAxisCount; ++j) out += "," + CsvField(AxisHeading(s, s.markedAxes[j]));
  out += "\r\n";
  for (int i = 1; i <= s.markedVarCount; ++i) {
    const int v = s.markedVars[i];
    out += CsvField(toUtf8(s.varNames[v].str())) + "," + CsvField(toUtf8(s.varLabels[v].str()));
    for (int j = 1; j <= s.markedAxisCount; ++j) out += "," + CsvNumber(DisplayValue(s, loadings, s.markedAxes[j], v));
    out += "\r\n";
  }
  return out;
}

}  // namespace zk::exports
