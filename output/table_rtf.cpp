// The RTF form of the report table; see table_rtf.h. Every line ends with CR LF, every group
// opened here is closed here, so a new document is one balanced group and CutRtfTail removes
// exactly its closing brace.
#include "output/table_rtf.h"

#include <cstdio>

#include "platform/cp437.h"

namespace zk::exports {

namespace {

// Unmarked pieces show red and italic (colour 1 of the colour table).
std::string styled(std::string_view piece, bool marked) {
  if (marked) return std::string(piece);
  // The braces confine colour and italics to this piece. The blank after \i only ends the control
  // word and is not shown, so a cell such as "  0.71" keeps both its own blanks.
  return "{\\cf1 \\i " + std::string(piece) + "}";
}

// RTF readers ignore the CR LF, so \line is what breaks the line on the page.
std::string tableLine(std::string_view content) { return "{\\cf0 " + std::string(content) + "\\line}\r\n"; }

// Covers all axes, as the rows do: 24 characters for the label, then colWidth for each axis.
std::string separator(const AnalysisSet& s) {
  std::string line = Repeat('-', 16) + "+-------";
  for (int a = 1; a <= s.axisCount; ++a)
    line += styled("+" + Repeat('-', s.display.colWidth - 1), s.axisMarks[a] == 1);
  return tableLine(line);
}

std::string sumsLine(const AnalysisSet& s, const char* label, const AxisArray<double>& sums) {
  std::string line = PadLeft(label, 24);
  for (int a = 1; a <= s.axisCount; ++a)
    line += styled(Fixed(sums[a], s.display.colWidth, s.display.decimals), s.axisMarks[a] == 1);
  return tableLine(line);
}

std::string variableRow(const AnalysisSet& s, const LoadingMatrix& loadings, int v) {
  const bool varMarked = s.varMarks[v] == 1;
  std::string row = RtfEscape(RowHeading(s, v));
  double running = 0.0;
  // A cell stays plain only when both its variable and its axis are marked. For an unmarked
  // variable the styled cells sit inside a second styled group around the row. The cells are built
  // in axis order because they share running.
  for (int a = 1; a <= s.axisCount; ++a)
    row += styled(CellText(s, loadings, a, v, running), varMarked && s.axisMarks[a] == 1);
  return "{" + styled(row, varMarked) + "\\line}\r\n";
}

std::string footer(const AnalysisSet& s, const ReportTable& table) {
  char cases[16];
  std::snprintf(cases, sizeof cases, "%5lld", static_cast<long long>(s.caseCount));
  std::string out = "{\\plain\\f0\\fs16\\cf0 \\i\r\n";
  // A backslash in the file name would otherwise start a control word: C:\DATA is written as
  // C:\\DATA.
  out += "Filename:\"" + RtfEscape(s.fileBase.view()) + "\" with N=" + cases + " at " + table.dateStamp + "\r\n";
  out += "\\par\\par}\r\n";
  out += "{\\plain\\f0\\fs20\\cf0\r\n";
  out += "Filedescription:\"" + RtfEscape(s.description.view()) + "\"\\par}\r\n";
  out += "{\\plain\\f0\\fs20\\cf0\r\n";
  out += "Remarks on the table:\r\n";
  out += "\\line\r\n";
  // The remarks run on in one line, each after a blank, and empty ones are skipped.
  for (const std::string& remark : table.remarks)
    if (!remark.empty()) out += " " + RtfEscape(remark);
  out += "}\r\n";
  return out;
}

}  // namespace

std::string RtfEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (static_cast<unsigned char>(c)) {
      // An unescaped brace would open or close a group and upset the balance of the document.
      case '\\': case '{': case '}': out += '\\'; out += c; break;
      case 0x81: out += "\\'fc"; break;  // ü
      case 0x84: out += "\\'e4"; break;  // ä
      case 0x8E: out += "\\'c4"; break;  // Ä
      case 0x94: out += "\\'f6"; break;  // ö
      case 0x99: out += "\\'d6"; break;  // Ö
      case 0x9A: out += "\\'dc"; break;  // Ü
      case 0xE1: out += "\\'df"; break;  // ß
      default: out += c; break;
    }
  }
  return out;
}

std::string RtfHead() {
  // Opens the document group and leaves it open; RtfTable writes the brace that closes it. Font 1,
  // the fixed-pitch one that the columns rely on, is set outside any inner group and so holds for
  // later tables too. Colour 0 is black, colour 1 red.
  return "{\\rtf1\\ansi\\deff0\\deftab800{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fprq1 Letter Gothic;}}"
         "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
         "\\deflang1031\\pard\\plain\\f1\\fs20\r\n";
}

std::string RtfSeparatorLine() { return "{\\par\\par\\par}\r\n"; }

std::string RtfTable(const AnalysisSet& s, const LoadingMatrix& loadings, const ReportTable& table) {
  char number[16];
  std::snprintf(number, sizeof number, "%3d", table.number);
  // Font 0 and bold end with this group, so the table after it is back in font 1.
  std::string out = "{\\f0\\fs24\\cf0 \\b \r\n";
  out += std::string("Table ") + number + ":\r\n";
  out += " \\line\\par}\r\n";

  std::string heading = PadLeft("   Axis or ", 16) + "Factor: ";
  for (int a = 1; a <= s.axisCount; ++a)
    heading += styled(PadLeft(AxisHeading(s, a, s.display.colWidth), s.display.colWidth), s.axisMarks[a] == 1);
  // This brace stays open across the sums, the rows and both rules; the \par group end after the
  // lower rule closes it.
  out += "{" + tableLine(heading);
  if (s.sumRows) {
    out += sumsLine(s, "cumul.SumSqrs:", s.axisSumSqCum);
    out += sumsLine(s, "Sum of loadingssquares  ", s.axisSumSq);
  }
  out += separator(s);
  for (int v = 1; v <= s.varCount; ++v) out += variableRow(s, loadings, v);
  out += separator(s);
  out += "\\par}\r\n";

  out += footer(s, table);
  // Closes the group opened by RtfHead, or the one that CutRtfTail left open for this table.
  out += "}\r\n";
  return out;
}

bool CutRtfTail(std::string& text) {
  const std::size_t tailStart = text.size() > 90 ? text.size() - 90 : 0;
  const std::size_t brace = text.rfind('}');
  // A document of 1000 bytes written here has its last brace at 997, before the CR LF, and
  // tailStart is 910, so the cut is made. A brace before 910 is not taken for the document's end.
  // The npos test is needed because npos is larger than any tailStart.
  if (brace == std::string::npos || brace < tailStart) return false;
  text.resize(brace);
  return true;
}

}  // namespace zk::exports
