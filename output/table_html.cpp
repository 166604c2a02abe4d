// The HTML form of the report table; see table_html.h. Every line ends with CR LF.
#include "output/table_html.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/cp437.h"

namespace zk::exports {

namespace {

// Renders the whole matrix as HTML lines, with unmarked parts in red italics instead of left out.
// HtmlTable builds heading, sums, rows and footer; text from the set is first brought to its
// column width, then escaped by HtmlEscape, and only then wrapped by styled and tableLine, because
// references are longer than the characters they show and escaping would destroy the tags. A new
// page is HtmlHead plus HtmlTable. To append, CutHtmlTail removes the closing lines, then
// HtmlSeparatorLine and another HtmlTable follow.
constexpr std::string_view kStyleOn = "<font color=\"CC0000\"><I>";
constexpr std::string_view kStyleOff = "</I></FONT>";

// A true flag returns the piece untouched. The piece must already be escaped, since nothing after
// this point does it.
std::string styled(std::string_view piece, bool marked) {
  if (marked) return std::string(piece);
  return std::string(kStyleOn) + std::string(piece) + std::string(kStyleOff);
}

std::string tableLine(std::string_view content) { return std::string(content) + "<br>\r\n"; }

// The first 24 characters match the width of the row labels; each axis then adds exactly colWidth
// characters, "+-------" at width 8.
std::string separator(const AnalysisSet& s) {
  std::string line = Repeat('-', 16) + "+-------";
  for (int a = 1; a <= s.axisCount; ++a)
    line += styled("+" + Repeat('-', s.display.colWidth - 1), s.axisMarks[a] == 1);
  return tableLine(line);
}

std::string sumsLine(const AnalysisSet& s, const char* label, const AxisArray<double>& sums) {
  std::string line = HtmlEscape(PadLeft(label, 24));
  for (int a = 1; a <= s.axisCount; ++a)
    line += styled(HtmlEscape(Fixed(sums[a], s.display.colWidth, s.display.decimals)), s.axisMarks[a] == 1);
  return tableLine(line);
}

// An unmarked variable's row is styled whole; in a marked one each number cell follows its axis.
std::string variableRow(const AnalysisSet& s, const LoadingMatrix& loadings, int v) {
  const bool varMarked = s.varMarks[v] == 1;
  std::string row = HtmlEscape(RowHeading(s, v));
  // Handed from cell to cell starting at axis 1, so a cumulated value depends on the order of the
  // calls and starts anew in each row.
  double running = 0.0;
  for (int a = 1; a <= s.axisCount; ++a) {
    const std::string cell = HtmlEscape(CellText(s, loadings, a, v, running));
    // In an unmarked variable's row the cells stay bare because the whole row is styled below;
    // symbol mode also goes without styling per axis.
    row += varMarked && !s.display.symbolMode ? styled(cell, s.axisMarks[a] == 1) : cell;
  }
  return tableLine(styled(row, varMarked));
}

std::string footer(const AnalysisSet& s, const ReportTable& table) {
  char cases[16];
  std::snprintf(cases, sizeof cases, "%5lld", static_cast<long long>(s.caseCount));
  // The first closing tag ends the font that HtmlTable opened before the heading, so the footer
  // has to come after the table.
  std::string out = "</FONT><P>\r\n<p>\r\n<FONT size=-1><I>\r\n";
  out += HtmlEscape("Filename: \"" + s.fileBase.str() + "\" with N=" + cases + " printed at: " + table.dateStamp) +
         "<BR>\r\n";
  out += HtmlEscape("Filedescription: \"" + s.description.str() + "\"") + " <br><br>\r\n";
  out += HtmlEscape("Remarks on the table:") + "<br>\r\n";
  out += HtmlEscape("        ");
  for (const std::string& remark : table.remarks)
    if (!remark.empty()) out += HtmlEscape(" " + remark);
  out += "\r\n";
  out += "</I></font><P>\r\n<P>\r\n";
  return out;
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    // Where char is signed, codes from 0x80 up would be negative without the cast: they would miss
    // the cases and index before the start of the table.
    const auto u = static_cast<unsigned char>(c);
    switch (u) {
      case ' ': out += "&nbsp;"; break;
      case 0x81: out += "&uuml;"; break;
      case 0x84: out += "&auml;"; break;
      case 0x8E: out += "&Auml;"; break;
      case 0x94: out += "&ouml;"; break;
      case 0x99: out += "&Ouml;"; break;
      case 0x9A: out += "&Uuml;"; break;
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default:
        // ß (0xE1) takes this way and becomes a numeric reference to 223.
        if (u >= 0x80 || u < 0x20) out += "&#" + std::to_string(static_cast<unsigned>(kCp437ToUnicode[u])) + ";";
        else out += c;
        break;
    }
  }
  return out;
}

std::string HtmlHead() {
  return "<!doctype html public \"-//w3c//dtd html 4.0 transitional//en\">\r\n"
         "<html>\r\n"
         "<head>\r\n"
         "  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n"
         "  <meta name=\"GENERATOR\" content=\"Zelkoran/3.4 [de] \">\r\n"
         "\r\n"
         "  <title>Zelkoran-Output</title>\r\n"
         "\r\n"
         "</head>\r\n"
         "<body>\r\n";
}

std::string HtmlSeparatorLine() { return "<hr WIDTH=\"100%\">\r\n"; }

std::string HtmlTable(const AnalysisSet& s, const LoadingMatrix& loadings, const ReportTable& table) {
  char number[16];
  std::snprintf(number, sizeof number, "%3d", table.number);
  std::string out = "<font size=+1>" + HtmlEscape(std::string("Table ") + number) + ":</font><P>\r\n";
  out += "<font size=-1 face=\"Letter Gothic\">\r\n";

  std::string heading = HtmlEscape(PadLeft("   Axis or ", 16) + "Factor: ");
  for (int a = 1; a <= s.axisCount; ++a)
    heading += styled(HtmlEscape(PadLeft(AxisHeading(s, a, s.display.colWidth), s.display.colWidth)), s.axisMarks[a] == 1);
  out += tableLine(heading);
  if (s.sumRows) {
    out += sumsLine(s, "cumul.SumSqrs:", s.axisSumSqCum);
    out += sumsLine(s, "Sum of loadingssquares  ", s.axisSumSq);
  }
  out += separator(s);
  for (int v = 1; v <= s.varCount; ++v) out += variableRow(s, loadings, v);
  out += separator(s);

  out += footer(s, table);
  out += "</body>\r\n</html>\r\n";
  return out;
}

bool CutHtmlTail(std::string& text) {
  // A page written here has 18 bytes from the closing body tag to its end. With 1000 bytes in all,
  // tailStart is 910, the tag is found at 72 in the tail, and the text is cut to 982.
  const std::size_t tailStart = text.size() > 90 ? text.size() - 90 : 0;
  std::string tail = text.substr(tailStart);
  // Only the copy is lowered. Its length does not change, so a position found in it plus tailStart
  // is valid in text.
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::size_t at = tail.find("</body>");
  if (at == std::string::npos) return false;
  text.resize(tailStart + at);
  return true;
}

}  // namespace zk::exports
