// The plain-text form of the report table; see table_plain.h.
#include "output/table_plain.h"

#include <cstdio>

#include "platform/cp437.h"

namespace zk::exports {

namespace {

// Ends the table lines: 0x0B in the word variant, CR LF otherwise. Empty lines always CR LF.
struct Lines {
  // Decides only how table() ends a line; plain() ignores it.
  bool word;
  std::string out;
  void table(std::string_view text) {
    out += text;
    out += word ? std::string_view("\x0B") : kCrLf;
  }
  void plain(std::string_view text) {
    out += text;
    out += kCrLf;
  }
};

// 24 characters for the row label, then colWidth for each marked axis: three axes at width 8 give
// 48.
std::string separator(const AnalysisSet& s) {
  std::string line = Repeat('-', 16) + "+-------";
  for (int i = 1; i <= s.markedAxisCount; ++i) line += "+" + Repeat('-', s.display.colWidth - 1);
  return line;
}

std::string sumsLine(const AnalysisSet& s, std::string_view label, const AxisArray<double>& sums) {
  std::string line = PadLeft(label, 24);
  // i counts places in the marked list, while sums is indexed by axis number: with axes 2 and 5
  // marked, entries 2 and 5 are read.
  for (int i = 1; i <= s.markedAxisCount; ++i)
    line += Fixed(sums[s.markedAxes[i]], s.display.colWidth, s.display.decimals);
  return line;
}

// Every axis is computed so that the running sum of valueMode 4 includes the unmarked ones.
std::string variableRow(const AnalysisSet& s, const LoadingMatrix& loadings, int v) {
  std::string row = RowHeading(s, v);
  double running = 0.0;
  for (int a = 1; a <= s.axisCount; ++a) {
    const std::string cell = CellText(s, loadings, a, v, running);
    if (s.axisMarks[a] == 1) row += PadLeft(cell, s.display.colWidth);
  }
  return row;
}

}  // namespace

std::string PlainSeparatorLine() { return "---\r\n"; }

// Reads the marked lists and the sum arrays as they stand; ExportTable brings both up to date
// before the call. In the word variant the lines from the heading to the lower rule form one
// paragraph, which the CR LF of the empty line after them ends.
std::string PlainTable(const AnalysisSet& s, const LoadingMatrix& loadings, const ReportTable& table, bool word) {
  Lines l{word, {}};
  char number[16];
  // Three columns are a minimum: 7 gives "  7", while 1000 takes four.
  std::snprintf(number, sizeof number, "%3d", table.number);
  l.plain(std::string("Tabelle ") + number + ":");

  std::string heading = PadLeft(cp("Achse bzw. "), 16) + "Faktor: ";
  for (int i = 1; i <= s.markedAxisCount; ++i) heading += PadLeft(AxisHeading(s, s.markedAxes[i], s.display.colWidth), s.display.colWidth);
  l.table(heading);
  if (s.sumRows) {
    l.table(sumsLine(s, "LQS kumuliert:", s.axisSumSqCum));
    l.table(sumsLine(s, "Ladungsquadratsumme(LQS)", s.axisSumSq));
  }
  l.table(separator(s));
  for (int i = 1; i <= s.markedVarCount; ++i) l.table(variableRow(s, loadings, s.markedVars[i]));
  l.table(separator(s));
  l.plain("");

  char cases[16];
  std::snprintf(cases, sizeof cases, "%6lld", static_cast<long long>(s.caseCount));
  l.table("aus File:\"" + s.fileBase.str() + "\" Basis N=" + cases);
  l.table(PadLeft(s.description.view(), 79));
  l.plain("");
  l.table(cp("Erläuterung :"));
  // Empty remarks leave no gap; when all are empty, the heading above still stands.
  for (const std::string& remark : table.remarks)
    if (!remark.empty()) l.table("        " + remark);
  l.plain("");
  return l.out;
}

}  // namespace zk::exports
