// The statistics-package exports; see spss_export.h.
//
// Statements file for three marked axes (values trimmed, four decimals):
//   comp       x1=0.7123*F1-0.1025*F2+0.0031*F3.
//
//   var labels
//             x1  'Visual perception'
//   .
// A term is 12 columns on the count that starts at 14; past 66 the statement goes on in a line
// of seven blanks. The first term carries no "+" (the package reads no unary plus).
#include "output/spss_export.h"

#include <cstring>

#include "output/export_text.h"
#include "platform/cp437.h"

namespace zk::exports {

namespace {

std::string quotedLabel(std::string_view label) {
  // A quote inside the label is doubled, the package's escape inside '...'.
  std::string out = "'";
  for (char c : Trim(label)) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

void appendLittleEndian(std::string& out, double value) {
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof value);
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

}  // namespace

std::string ComputeStatementsText(const AnalysisSet& s, const LoadingMatrix& loadings) {
  std::string out;
  for (int i = 1; i <= s.markedVarCount; ++i) {
    const int v = s.markedVars[i];
    out += "comp " + PadLeft(s.varNames[v].view(), 8) + "=";
    int counter = 14;
    for (int j = 1; j <= s.markedAxisCount; ++j) {
      const std::string number = Trim(Fixed(DisplayValue(s, loadings, s.markedAxes[j], v), 8, 4));
      if (j > 1 && number[0] != '-') out += '+';
      out += number + "*F" + std::to_string(j);
      counter += 12;
      if (counter > 66 && j < s.markedAxisCount) {
        out += "\r\n       ";
        counter = 8;
      }
    }
    out += ".\r\n";
  }
  out += "\r\nvar labels \r\n";
  for (int i = 1; i <= s.markedVarCount; ++i) {
    const int v = s.markedVars[i];
    out += "     " + PadLeft(s.varNames[v].view(), 8) + "  " + quotedLabel(s.varLabels[v].view()) + "\r\n";
  }
  out += ".\r\n";
  return out;
}

std::string BinarySyntaxText(const AnalysisSet& s, const std::string& dataFileName) {
  const int k = s.markedAxisCount;
  std::string out;
  out += "FILE HANDLE ZK1 /name=\"" + dataFileName + "\" \r\n";
  // "/lrecl" is a subcommand of its own: without the slash the package stops at it.
  out += "   /mode=image /lrecl=" + std::to_string(8 * k + 32) + " .\r\n";
  out += "DATA LIST file=ZK1 RECORDS=1 /\r\n";
  out += " name (A32) F1 TO F" + std::to_string(k) + " (" + std::to_string(k) + "rb8) .\r\n";
  out += "var labels \r\n";
  out += "  name \"Label der Variablen\" \r\n";
  for (int j = 1; j <= k; ++j)
    out += "     f" + std::to_string(j) + "  \"Faktor " + std::to_string(s.markedAxes[j]) + "\"\r\n";
  out += ".\r\n\r\n";
  return out;
}

std::string BinaryDataBytes(const AnalysisSet& s, const LoadingMatrix& loadings) {
  std::string out;
  out.reserve(static_cast<std::size_t>(s.markedVarCount) * (32 + 8 * static_cast<std::size_t>(s.markedAxisCount)));
  for (int i = 1; i <= s.markedVarCount; ++i) {
    const int v = s.markedVars[i];
    std::string label(s.varLabels[v].view().substr(0, 32));
    label.resize(32, ' ');
    out += label;
    for (int j = 1; j <= s.markedAxisCount; ++j) appendLittleEndian(out, DisplayValue(s, loadings, s.markedAxes[j], v));
  }
  return out;
}

}  // namespace zk::exports
