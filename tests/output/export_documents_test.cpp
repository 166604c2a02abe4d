// The export documents as text: cells, the RTF, HTML and plain-text tables against hand-made
// fixtures, the cuts that reopen a document, the escapes, the statistics-package texts, the
// loadings file for the viewer and the stages of the score-coefficient inversion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "output/export_text.h"
#include "output/factor_scores.h"
#include "output/spss_export.h"
#include "output/table_html.h"
#include "output/table_plain.h"
#include "output/table_rtf.h"
#include "output/viewer_file.h"
#include "tests/output/export_fixture.h"

namespace zk::test {
namespace {

using namespace zk::exports;

// The same small set goes through the three table formats. RTF and HTML keep the unmarked axis and
// variable in red italics, while the plain table leaves them out.
class ExportDocuments : public ExportFixture {
 protected:
  // Two variables on three axes; axis 2 and variable 2 unmarked.
  void loadSmall() {
    loadRows({{0.71234, 0.5, -0.004}, {0.1, -0.25, 0.6}}, {"Rechnen", ""});
    AnalysisSet& s = analysisSet();
    s.axisMarks[2] = 0;
    s.varMarks[2] = 0;
    BuildMarkedLists();
    s.sumsDirty = true;
    // The sums must be computed after the marks are set, because they cover marked variables only:
    // axis 1 gives 0.71234² = 0.507, printed as 0.51, whereas variable 2 would add 0.01 and make
    // it 0.52.
    UpdateSums(s.loadings);
  }
  // The empty second remark is there on purpose: RTF and HTML join the other two with a single
  // blank, and the plain table writes no line for it.
  ReportTable table() const { return ReportTable{1, {"erste Zeile", "", "dritte"}, "07.03.1998 14:05"}; }
};

// ---- cells ----

struct CellCase {
  const char* what;
  // 1 shows the loading, 2 its square and 3 the square with the loading's sign. Mode 4, the
  // running sum over the axes, has a test of its own below.
  int valueMode;
  bool symbolMode;
  int decimals;
  double value;
  const char* expected;  // CP437
};

// A value becomes a dot when its size is at most half a unit of the last decimal: 0.005 with two
// decimals, which is why 0.04 with one decimal and 0.3 with none are dots too. The dot stands
// where the decimal point would, so the columns stay aligned.
TEST_F(ExportDocuments, CellTextByModeAndWidth) {
  const CellCase cases[] = {
      {"plain value", 1, false, 2, -0.5, "   -0.50"},
      {"rounds away: the dot in the decimal-point column", 1, false, 2, 0.004, "     .  "},
      {"exactly the threshold is still a dot", 1, false, 2, 0.005, "     .  "},
      {"just above the threshold is a number", 1, false, 2, 0.0051, "    0.01"},
      {"square", 2, false, 2, -0.5, "    0.25"},
      {"signed square", 3, false, 2, -0.5, "   -0.25"},
      {"one decimal, width 4", 1, false, 1, 0.04, "  . "},
      {"no decimals, width 2", 1, false, 0, 0.3, " ."},
      {"symbol: about 0 is blank", 1, true, 0, 0.04, "  "},
      {"symbol: 0.95 is the full block", 1, true, 0, 0.95, " \xDB"},
      {"symbol: negative gets a minus", 1, true, 0, -0.5, "-\x02"},
  };
  for (const CellCase& c : cases) {
    loadRows({{c.value}});
    AnalysisSet& s = analysisSet();
    s.display.valueMode = c.valueMode;
    s.display.symbolMode = c.symbolMode;
    s.display.decimals = c.decimals;
    s.display.colWidth = c.symbolMode ? 2 : (c.decimals == 0 ? 2 : c.decimals == 1 ? 4 : 8);
    double running = 0.0;
    EXPECT_EQ(CellText(s, s.loadings, 1, 1, running), c.expected) << c.what;
  }
}

// The standard deviation weights both axes, the Kaiser factor only the marked one. Axis 2
// therefore shows 0.8 × 2 = 1.60; with the factor it would be 0.80.
TEST_F(ExportDocuments, CellTextWeightsLikeTheDisplayWithKaiserOnMarkedAxesOnly) {
  loadRows({{0.6, 0.8}});
  AnalysisSet& s = analysisSet();
  s.stdDevs[1] = 2.0;
  s.normFactors[1] = 0.5;
  s.options.showSdLength = true;
  s.options.showKaiser = true;
  s.axisMarks[2] = 0;
  double running = 0.0;
  EXPECT_EQ(CellText(s, s.loadings, 1, 1, running), "    0.60");  // 0.6 × 2 × 0.5
  EXPECT_EQ(CellText(s, s.loadings, 2, 1, running), "    1.60");  // unmarked: no Kaiser factor
}

// A heading is always 24 columns: "Rechnen" gets 17 blanks in front, and a longer label keeps its
// first 24 characters. A label of blanks only counts as missing and gives way to V and the
// variable number.
TEST_F(ExportDocuments, RowHeadingUsesTrimmedLabelOrName) {
  loadRows({{0.1}, {0.2}, {0.3}}, {"  Rechnen  ", "   ", "Ein sehr langes Label mit mehr als 24 Zeichen"});
  const AnalysisSet& s = analysisSet();
  EXPECT_EQ(RowHeading(s, 1), "                 Rechnen");
  EXPECT_EQ(RowHeading(s, 2), "                      V2");
  EXPECT_EQ(RowHeading(s, 3), "Ein sehr langes Label mi");
}

TEST_F(ExportDocuments, DateStampHasLeadingZeros) {
  EXPECT_EQ(DateStamp({1998, 3, 7, 4, 5}), "07.03.1998 04:05");
}

// ---- RTF ----

TEST_F(ExportDocuments, RtfTableAsWritten) {
  loadSmall();
  const std::string doc = RtfHead() + RtfTable(analysisSet(), analysisSet().loadings, table());
  // Unmarked parts stand in a group with \cf1 \i, the red entry of the colour table plus italics.
  // In the row of V2 the whole line and each cell are such groups. The loading -0.004 becomes a
  // dot, but the sums rows print 0.00 in full. The last brace closes the one that RtfHead opened.
  const std::vector<std::string> expected = {
      "{\\rtf1\\ansi\\deff0\\deftab800{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fprq1 Letter Gothic;}}"
      "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}",
      "\\deflang1031\\pard\\plain\\f1\\fs20",
      "{\\f0\\fs24\\cf0 \\b ",
      "Table   1:",
      " \\line\\par}",
      "{{\\cf0         Axis or Factor:        1{\\cf1 \\i        2}       3\\line}",
      "{\\cf0           cumul.SumSqrs:    0.51{\\cf1 \\i     0.51}    0.51\\line}",
      "{\\cf0 Sum of loadingssquares      0.51{\\cf1 \\i     0.25}    0.00\\line}",
      "{\\cf0 ----------------+-------+-------{\\cf1 \\i +-------}+-------\\line}",
      "{                 Rechnen    0.71{\\cf1 \\i     0.50}     .  \\line}",
      "{{\\cf1 \\i                       V2{\\cf1 \\i     0.10}{\\cf1 \\i    -0.25}{\\cf1 \\i     0.60}}\\line}",
      "{\\cf0 ----------------+-------+-------{\\cf1 \\i +-------}+-------\\line}",
      "\\par}",
      "{\\plain\\f0\\fs16\\cf0 \\i",
      "Filename:\"TEST\" with N=  301 at 07.03.1998 14:05",
      "\\par\\par}",
      "{\\plain\\f0\\fs20\\cf0",
      "Filedescription:\"Holzinger data\"\\par}",
      "{\\plain\\f0\\fs20\\cf0",
      "Remarks on the table:",
      "\\line",
      " erste Zeile dritte}",
      "}",
  };
  EXPECT_EQ(crlfLines(doc), expected);
  EXPECT_EQ(doc.substr(doc.size() - 2), "\r\n");
}

// With symbols a cell is two characters, the sign and the symbol, and follows the 24-column
// heading directly. The symbol bytes go into the RTF unchanged.
TEST_F(ExportDocuments, RtfSymbolCellsAreSignAndSymbol) {
  loadRows({{-0.5, 0.95}});
  AnalysisSet& s = analysisSet();
  s.display.symbolMode = true;
  s.display.colWidth = 2;
  s.display.decimals = 0;
  const std::string doc = RtfTable(s, s.loadings, table());
  EXPECT_NE(doc.find("{                      V1-\x02 \xDB\\line}"), std::string::npos) << doc;
}

// Backslash and braces are RTF syntax and get a backslash in front. The German letters become \'
// and their Windows code, such as fc for ü; é is not among them and passes through as its CP437
// byte.
TEST_F(ExportDocuments, RtfEscapes) {
  EXPECT_EQ(RtfEscape(cp("a\\b{c}d üäÄöÖÜß é")), "a\\\\b\\{c\\}d \\'fc\\'e4\\'c4\\'f6\\'d6\\'dc\\'df " + cp("é"));
}

// Cutting the final brace reopens the document, so that another table can be appended and the
// brace written again. The cut takes the line end after the brace as well, hence the three bytes
// put back in the comparison.
TEST_F(ExportDocuments, RtfCutRemovesExactlyTheDocumentBrace) {
  loadSmall();
  std::string doc = RtfHead() + RtfTable(analysisSet(), analysisSet().loadings, table());
  const std::string whole = doc;
  ASSERT_TRUE(CutRtfTail(doc));
  EXPECT_EQ(doc + "}\r\n", whole);
  // The brace is the ninth byte and 100 more follow, so it lies outside the searched tail. The
  // unchanged size of 109 shows that a refused cut leaves the text alone.
  std::string foreign = "{\\rtf1 x}" + std::string(100, 'a');
  EXPECT_FALSE(CutRtfTail(foreign)) << "a brace outside the last 90 bytes is not ours";
  EXPECT_EQ(foreign.size(), 109u);
}

// ---- HTML ----

std::string nb(int n) {
  // Browsers collapse runs of ordinary blanks, so the columns only line up if each blank is an
  // entity of its own.
  std::string out;
  for (int i = 0; i < n; ++i) out += "&nbsp;";
  return out;
}
const std::string kOn = "<font color=\"CC0000\"><I>", kOff = "</I></FONT>";

TEST_F(ExportDocuments, HtmlTableAsWritten) {
  loadSmall();
  const std::string doc = HtmlHead() + HtmlTable(analysisSet(), analysisSet().loadings, table());
  // The heading column is 24 wide, drawn as 16 dashes and one eight-column segment; each axis adds
  // another segment, and that of the unmarked axis 2 is styled like its cells.
  const std::string sep = "----------------+-------+-------" + kOn + "+-------" + kOff + "+-------<br>";
  // Unlike in the RTF, the row of the unmarked V2 is styled once as a whole, and its cells carry
  // no tags of their own. The closing body and html tags are the tail that CutHtmlTail looks for.
  const std::vector<std::string> expected = {
      "<!doctype html public \"-//w3c//dtd html 4.0 transitional//en\">",
      "<html>",
      "<head>",
      "  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">",
      "  <meta name=\"GENERATOR\" content=\"Zelkoran/3.4 [de] \">",
      "",
      "  <title>Zelkoran-Output</title>",
      "",
      "</head>",
      "<body>",
      "<font size=+1>Table" + nb(3) + "1:</font><P>",
      "<font size=-1 face=\"Letter Gothic\">",
      nb(8) + "Axis" + nb(1) + "or" + nb(1) + "Factor:" + nb(1) + nb(7) + "1" + kOn + nb(7) + "2" + kOff + nb(7) +
          "3<br>",
      nb(10) + "cumul.SumSqrs:" + nb(4) + "0.51" + kOn + nb(4) + "0.51" + kOff + nb(4) + "0.51<br>",
      "Sum" + nb(1) + "of" + nb(1) + "loadingssquares" + nb(2) + nb(4) + "0.51" + kOn + nb(4) + "0.25" + kOff + nb(4) +
          "0.00<br>",
      sep,
      nb(17) + "Rechnen" + nb(4) + "0.71" + kOn + nb(4) + "0.50" + kOff + nb(5) + "." + nb(2) + "<br>",
      kOn + nb(22) + "V2" + nb(4) + "0.10" + nb(3) + "-0.25" + nb(4) + "0.60" + kOff + "<br>",
      sep,
      "</FONT><P>",
      "<p>",
      "<FONT size=-1><I>",
      "Filename:" + nb(1) + "\"TEST\"" + nb(1) + "with" + nb(1) + "N=" + nb(2) + "301" + nb(1) + "printed" + nb(1) +
          "at:" + nb(1) + "07.03.1998" + nb(1) + "14:05<BR>",
      "Filedescription:" + nb(1) + "\"Holzinger" + nb(1) + "data\" <br><br>",
      "Remarks" + nb(1) + "on" + nb(1) + "the" + nb(1) + "table:<br>",
      nb(8) + nb(1) + "erste" + nb(1) + "Zeile" + nb(1) + "dritte",
      "</I></font><P>",
      "<P>",
      "</body>",
      "</html>",
  };
  EXPECT_EQ(crlfLines(doc), expected);
}

// Axis 2 is unmarked, yet its symbol gets no font tags. The CP437 bytes 02 and DB are written as
// the numeric entities 9787 and 9608, their Unicode numbers.
TEST_F(ExportDocuments, HtmlSymbolCellsAreNeverStyledAlone) {
  loadRows({{-0.5, 0.95}});
  AnalysisSet& s = analysisSet();
  s.display.symbolMode = true;
  s.display.colWidth = 2;
  s.display.decimals = 0;
  s.axisMarks[2] = 0;
  const std::string doc = HtmlTable(s, s.loadings, table());
  EXPECT_NE(doc.find(nb(22) + "V1-&#9787;" + nb(1) + "&#9608;<br>"), std::string::npos) << doc;
}

// Umlauts get named entities, while ß and é get their numbers. An ampersand from the text must be
// escaped without touching those of the new entities, or &lt; would turn into &amp;lt;.
TEST_F(ExportDocuments, HtmlEscapes) {
  EXPECT_EQ(HtmlEscape(cp("a b")), "a&nbsp;b");
  EXPECT_EQ(HtmlEscape(cp("üäÄöÖÜ")), "&uuml;&auml;&Auml;&ouml;&Ouml;&Uuml;");
  EXPECT_EQ(HtmlEscape(cp("ß é")), "&#223;&nbsp;&#233;");
  EXPECT_EQ(HtmlEscape("R&D <5>"), "R&amp;D&nbsp;&lt;5&gt;");
}

// The cut runs from the closing body tag to the end of the text, so new content can follow
// directly. Without such a tag the function returns false.
TEST_F(ExportDocuments, HtmlCutFindsTheBodyEndInAnyCase) {
  std::string page = "<html><body>text</BODY>\r\n</html>\r\n";
  ASSERT_TRUE(CutHtmlTail(page));
  EXPECT_EQ(page, "<html><body>text");
  std::string other = "<html><body>" + std::string(200, 'x');
  EXPECT_FALSE(CutHtmlTail(other));
}

// ---- plain text ----

TEST_F(ExportDocuments, PlainTableShowsOnlyTheMarkedPart) {
  loadSmall();
  // With axis 2 and variable 2 left out, the separator has 16 dashes and three segments: one
  // completes the 24-column heading and two belong to axes 1 and 3.
  const std::string doc = PlainTable(analysisSet(), analysisSet().loadings, table(), false);
  const std::vector<std::string> expected = {
      "Tabelle   1:",
      "     Achse bzw. Faktor:        1       3",
      "          LQS kumuliert:    0.51    0.51",
      "Ladungsquadratsumme(LQS)    0.51    0.00",
      "----------------+-------+-------+-------",
      "                 Rechnen    0.71     .  ",
      "----------------+-------+-------+-------",
      "",
      "aus File:\"TEST\" Basis N=   301",
      std::string(65, ' ') + "Holzinger data",
      "",
      cp("Erläuterung :"),
      "        erste Zeile",
      "        dritte",
      "",
  };
  EXPECT_EQ(crlfLines(doc), expected);
}

TEST_F(ExportDocuments, WordVariantEndsTableLinesWithVerticalTab) {
  loadSmall();
  // The last argument selects the Word variant. Word reads the vertical tab as a line break within
  // a paragraph, so the table body stays one paragraph, and CR LF appears only where a paragraph
  // ends.
  const std::string doc = PlainTable(analysisSet(), analysisSet().loadings, table(), true);
  const std::string expected = "Tabelle   1:\r\n"
                               "     Achse bzw. Faktor:        1       3\x0B"
                               "          LQS kumuliert:    0.51    0.51\x0B"
                               "Ladungsquadratsumme(LQS)    0.51    0.00\x0B"
                               "----------------+-------+-------+-------\x0B"
                               "                 Rechnen    0.71     .  \x0B"
                               "----------------+-------+-------+-------\x0B\r\n"
                               "aus File:\"TEST\" Basis N=   301\x0B" +
                               std::string(65, ' ') + "Holzinger data\x0B\r\n" + cp("Erläuterung :") +
                               "\x0B        erste Zeile\x0B        dritte\x0B\r\n";
  EXPECT_EQ(doc, expected);
}

// Leaving out a column must not leave out its share of the running sum: without axis 2, the second
// column would show 0.100 instead of 0.140.
TEST_F(ExportDocuments, CumulativeModeSumsOverUnmarkedAxesToo) {
  loadRows({{0.1, 0.2, 0.3}});
  AnalysisSet& s = analysisSet();
  s.axisMarks[2] = 0;
  s.display.valueMode = 4;
  s.display.decimals = 3;
  s.display.colWidth = 9;
  BuildMarkedLists();
  const std::string doc = PlainTable(s, s.loadings, table(), false);
  // Axis 3 shows 0.01 + 0.04 + 0.09 = 0.14 although axis 2 is not in the table.
  EXPECT_NE(doc.find("                      V1    0.010    0.140\r\n"), std::string::npos) << doc;
}

// ---- statistics package ----

TEST_F(ExportDocuments, ComputeStatementsWrapAfterTheFifthOfNineTerms) {
  std::vector<double> row;
  // Odd axes get 0.1 × a and even ones -0.01 × a, so each coefficient reveals its axis. With axis
  // 4 unmarked, the F numbers run on without a gap: F4 has 0.5 from axis 5, and F9 has -0.1 from
  // axis 10.
  for (int a = 1; a <= 10; ++a) row.push_back(a % 2 ? 0.1 * a : -0.01 * a);
  loadRows({row}, {"Visual perception"});
  AnalysisSet& s = analysisSet();
  s.axisMarks[4] = 0;  // nine marked axes; F4 is axis 5
  BuildMarkedLists();
  const std::string text = ComputeStatementsText(s, s.loadings);
  const std::vector<std::string> expected = {
      "comp       V1=0.1000*F1-0.0200*F2+0.3000*F3+0.5000*F4-0.0600*F5",
      "       +0.7000*F6-0.0800*F7+0.9000*F8-0.1000*F9.",
      "",
      "var labels ",
      "           V1  'Visual perception'",
      ".",
  };
  EXPECT_EQ(crlfLines(text), expected);
}

// The label is trimmed, and its apostrophe doubled, because a single one would end the quoted
// string. A first term takes its own minus sign and never a plus.
TEST_F(ExportDocuments, ComputeLabelsDoubleTheirQuotes) {
  loadRows({{-0.5}}, {" It's "});
  const std::string text = ComputeStatementsText(analysisSet(), analysisSet().loadings);
  EXPECT_NE(text.find("comp       V1=-0.5000*F1.\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("           V1  'It''s'\r\n"), std::string::npos) << text;
}

// The variables are counted through as F1 and F2, and only their labels tell that they are axes 2
// and 3. The record length is 32 bytes of label plus two doubles of 8 bytes, 48 in all, and must
// match what BinaryDataBytes writes.
TEST_F(ExportDocuments, BinarySyntaxNamesTheRealAxisNumbers) {
  loadRows({{0.1, 0.2, 0.3}});
  AnalysisSet& s = analysisSet();
  s.axisMarks[1] = 0;
  BuildMarkedLists();
  const std::vector<std::string> expected = {
      "FILE HANDLE ZK1 /name=\"TEST.bin\" ",
      "   /mode=image /lrecl=48 .",
      "DATA LIST file=ZK1 RECORDS=1 /",
      " name (A32) F1 TO F2 (2rb8) .",
      "var labels ",
      "  name \"Label der Variablen\" ",
      "     f1  \"Faktor 2\"",
      "     f2  \"Faktor 3\"",
      ".",
      "",
  };
  EXPECT_EQ(crlfLines(BinarySyntaxText(s, "TEST.bin")), expected);
}

TEST_F(ExportDocuments, BinaryRecordsPadOrCutTheLabelTo32) {
  loadRows({{0.25, -1.5}, {2.0, 0.0}}, {"Kurz.", std::string(40, 'L')});
  const std::string bytes = BinaryDataBytes(analysisSet(), analysisSet().loadings);
  ASSERT_EQ(bytes.size(), 2u * 48u);
  EXPECT_EQ(bytes.substr(0, 32), "Kurz." + std::string(27, ' '));
  EXPECT_EQ(bytes.substr(48, 32), std::string(32, 'L'));
  const unsigned char quarter[8] = {0, 0, 0, 0, 0, 0, 0xD0, 0x3F};  // 0.25, little-endian
  EXPECT_EQ(std::memcmp(bytes.data() + 32, quarter, 8), 0);
  double second = 0.0;
  // The second double starts at byte 32 + 8 = 40. It is copied out because reading a double
  // through a char pointer is not allowed in C++.
  std::memcpy(&second, bytes.data() + 40, 8);
  EXPECT_EQ(second, -1.5);
}

// ---- loadings file for the viewer ----

struct LadCase {
  const char* what;
  int vars, axes;
  int n;
};

// The number in the first line is the larger of the variable and axis counts, capped at 15. The
// cap affects only that number: 20 variables still give 20 lines, which with the first and the
// closing line make 22.
TEST_F(ExportDocuments, LoadingsFileCountsAndLineLengths) {
  const LadCase cases[] = {
      {"more variables than axes: N is the variable count", 4, 2, 4},
      {"more axes than variables", 2, 3, 3},
      {"at most 15", 20, 3, 15},
  };
  for (const LadCase& c : cases) {
    std::vector<std::vector<double>> rows(static_cast<std::size_t>(c.vars), std::vector<double>(static_cast<std::size_t>(c.axes), -0.5));
    loadRows(rows);
    const std::vector<std::string> lines = crlfLines(LoadingsFileText(analysisSet(), analysisSet().loadings));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.vars + 2)) << c.what;
    char first[40];
    std::snprintf(first, sizeof first, "ZK(ANIM):FACTORLOADINGS.%4d", c.n);
    EXPECT_EQ(lines.front(), first) << c.what;
    EXPECT_EQ(lines.front().size(), 28u);
    EXPECT_EQ(lines[1].size(), static_cast<std::size_t>(24 + 8 * c.axes)) << c.what;
    EXPECT_EQ(lines.back(), "-  ");
  }
}

// Fields follow each other without a separator, so a minus sign touches the number before it. The
// unmarked variable 2 gets no line, and the count is 3 because three axes outnumber the one marked
// variable.
TEST_F(ExportDocuments, LoadingsFileLineAsWritten) {
  loadRows({{0.71234, -0.1025, 0.0031}, {0.1, 0.2, 0.3}}, {"  Rechnen "});
  AnalysisSet& s = analysisSet();
  s.varMarks[2] = 0;
  BuildMarkedLists();
  const std::vector<std::string> lines = crlfLines(LoadingsFileText(s, s.loadings));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "ZK(ANIM):FACTORLOADINGS.   3");
  EXPECT_EQ(lines[1], "                 Rechnen 0.71234-0.10250 0.00310");
}

// As fields have no separator, one wider than eight columns would shift all that follow. Decimals
// are given up as the integer part grows (-12.2500, 123.4568, 1234567), and what still does not
// fit is replaced by the largest number of nines.
TEST_F(ExportDocuments, ViewerFieldsStayEightColumnsWide) {
  const std::pair<double, const char*> cases[] = {
      {-0.99999, "-0.99999"}, {9.5, " 9.50000"}, {-12.25, "-12.2500"}, {123.456789, "123.4568"},
      {1234567.0, " 1234567"}, {1e12, "99999999"}, {-1e12, "-9999999"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(ViewerField(value), expected) << value;
}

TEST_F(ExportDocuments, ViewerArgumentsKeepTheNameWhole) {
  using Args = std::vector<std::string>;
  // The name stays a single argument, whatever blanks or quotes it contains, and is neither split
  // nor quoted. The parentheses around Args keep the macro from splitting at the comma inside the
  // braces.
  EXPECT_EQ(ViewerArguments("HOLZ9"), (Args{"HOLZ9.LAD", "/q"}));
  EXPECT_EQ(ViewerArguments("my data/HOLZ9"), (Args{"my data/HOLZ9.LAD", "/q"}));
  EXPECT_EQ(ViewerArguments("quote\"  /x"), (Args{"quote\"  /x.LAD", "/q"}));
}

// ---- score coefficients ----

TEST_F(ExportDocuments, GaussJordanStagesInvertLambda) {
  loadRows({{0.8, 0.1, 0.2}, {0.7, -0.3, 0.1}, {0.2, 0.9, 0.0}, {0.1, 0.4, 0.8}, {0.3, 0.3, 0.3}});
  const AnalysisSet& s = analysisSet();
  const SquareMatrix lambda = LambdaOfMarkedPart(s, s.loadings);
  // Each element is the sum over the variables of the products of two axes' loadings; for axes 1
  // and 2 the first variable gives 0.8 × 0.1 = 0.08.
  EXPECT_NEAR(lambda.at(1, 2), 0.08 - 0.21 + 0.18 + 0.04 + 0.09, 1e-15);
  // The result keeps the intermediate matrices: reduced has zeros below the diagonal, and diagonal
  // has them above it as well. The inverse is checked by multiplying it with the untouched lambda.
  const ScoreStages st = InvertByGaussJordan(lambda);
  for (int p = 1; p <= 3; ++p)
    for (int q = 1; q <= 3; ++q) {
      if (q < p) {
        EXPECT_NEAR(st.reduced.at(p, q), 0.0, 1e-15) << "upper triangle after the forward step";
      }
      if (q != p) {
        EXPECT_NEAR(st.diagonal.at(p, q), 0.0, 1e-15) << "diagonal after the backward step";
      }
      double product = 0.0;
      for (int r = 1; r <= 3; ++r) product += st.inverse.at(p, r) * lambda.at(r, q);
      EXPECT_NEAR(product, p == q ? 1.0 : 0.0, 1e-12) << p << "," << q;
    }
}

TEST_F(ExportDocuments, GaussJordanSurvivesDependentAxes) {
  // Axis 3 = axis 1 + axis 2: Λ is singular.
  loadRows({{0.8, 0.1, 0.9}, {0.7, -0.3, 0.4}, {0.2, 0.9, 1.1}, {0.1, 0.4, 0.5}});
  const ScoreStages st = InvertByGaussJordan(LambdaOfMarkedPart(analysisSet(), analysisSet().loadings));
  for (double x : st.inverse.cells) EXPECT_TRUE(std::isfinite(x));
  // Rounding can leave a tiny pivot instead of zero, and dividing by it would give huge but finite
  // numbers that pass the check above. The exact zeros show that such a pivot is treated as
  // vanished.
  for (int q = 1; q <= 3; ++q) EXPECT_EQ(st.inverse.at(3, q), 0.0) << "the vanished pivot's row";
}

}  // namespace
}  // namespace zk::test
