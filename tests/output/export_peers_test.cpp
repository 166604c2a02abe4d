// Real peers read what the exports write: PSPP runs the compute statements and the data-list
// syntax and reads the binary records; Python's html.parser reads the HTML page; unrtf reads the
// RTF document (as text, and as HTML to show which pieces it takes as red and italic).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "export_screens/export_files.h"
#include "output/spss_export.h"
#include "export_screens/table_export.h"
#include "tests/output/export_fixture.h"

namespace zk::test {
namespace {

class ExportPeers : public ExportFixture {
 protected:
  void SetUp() override {
    ExportFixture::SetUp();
    SetTableCounter(0);
  }

  // Runs a command line in the scratch directory; its standard output and error go to `out`.
  int run(const std::string& command, std::string& out) {
    const std::string log = (dir / "peer.log").string();
    const int rc = std::system(("cd '" + dir.string() + "' && " + command + " > '" + log + "' 2>&1").c_str());
    out = read("peer.log");
    return rc;
  }
  static bool have(const std::string& program) {
    return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
  }
  void writeFile(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
};

// The rows of the first "Table: Data List" of PSPP's CSV output, each split at commas.
std::vector<std::vector<std::string>> dataList(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(csv);
  std::string line;
  bool inList = false;
  while (std::getline(in, line)) {
    if (line == "Table: Data List") {
      inList = true;
      continue;
    }
    if (!inList) continue;
    if (line.empty()) break;
    std::vector<std::string> cells;
    std::stringstream fields(line);
    for (std::string f; std::getline(fields, f, ',');) cells.push_back(f);
    rows.push_back(cells);
  }
  return rows;
}

// ---- PSPP ----

TEST_F(ExportPeers, PsppRunsTheComputeStatements) {
  ASSERT_TRUE(have("pspp")) << "pspp is installed by scripts/setup.sh";
  loadRows({{0.71234, 0.4, -0.25}, {-0.61, 0.9, 0.1}, {0.3, 0.3, 0.3}, {0.05, -0.5, 0.77}},
           {cp("Lesen üben"), "It's math", "unmarked", ""});
  AnalysisSet& s = analysisSet();
  s.fileBase = "SCORES";  // relative to the scratch folder, the current folder
  s.axisMarks[2] = 0;  // F1 is axis 1, F2 axis 3
  s.varMarks[3] = 0;
  s.stdDevs[1] = 2.0;  // the display weighting goes into the statements
  s.options.showSdLength = true;
  ASSERT_TRUE(WriteComputeStatements(s.loadings));
  writeFile("driver.sps",
            "DATA LIST LIST /F1 F2.\nBEGIN DATA\n1.5 -2\n0.25 3\nEND DATA.\n"
            "INCLUDE FILE='SCORES.SPS' ENCODING='IBM437'.\n"
            "FORMATS V1 V2 V4 (F20.10).\nLIST V1 V2 V4.\nDISPLAY LABELS.\n");
  std::string out;
  ASSERT_EQ(run("pspp -O format=csv driver.sps", out), 0) << out;
  const auto rows = dataList(out);
  ASSERT_EQ(rows.size(), 3u) << out;
  const double f[2][2] = {{1.5, -2}, {0.25, 3}};
  // Four decimals of the display values, as the statements carry them.
  const double coef[3][2] = {{1.4247, -0.5}, {-0.61, 0.1}, {0.05, 0.77}};
  for (int c = 0; c < 2; ++c)
    for (int v = 0; v < 3; ++v)
      EXPECT_NEAR(std::stod(rows[static_cast<std::size_t>(c + 1)][static_cast<std::size_t>(v)]),
                  coef[v][0] * f[c][0] + coef[v][1] * f[c][1], 1e-9)
          << "case " << c << " variable " << v << "\n" << out;
  EXPECT_NE(out.find("V1,3,Lesen üben"), std::string::npos) << out;
  EXPECT_NE(out.find("V2,4,It's math"), std::string::npos) << out;
  EXPECT_EQ(out.find("error"), std::string::npos) << out;
}

TEST_F(ExportPeers, PsppReadsTheBinaryRecords) {
  ASSERT_TRUE(have("pspp")) << "pspp is installed by scripts/setup.sh";
  const std::string longLabel = "A label of forty characters - cut to 32";
  loadRows({{0.123456789012345, -0.25, 1e-7}, {-0.987654321, 0.5, 0.0}, {0.1, 0.2, 0.3}},
           {"Short", longLabel + "!!", "gone"});
  AnalysisSet& s = analysisSet();
  s.fileBase = "BIN";
  s.axisMarks[2] = 0;
  s.varMarks[3] = 0;
  ASSERT_TRUE(WriteSpssBinary(s.loadings));
  writeFile("driver.sps", "INCLUDE FILE='BIN.SPS'.\nFORMATS F1 F2 (E25.16).\nLIST.\nDISPLAY LABELS.\n");
  std::string out;
  ASSERT_EQ(run("pspp -O format=csv driver.sps", out), 0) << out;
  const auto rows = dataList(out);
  ASSERT_EQ(rows.size(), 3u) << out;
  EXPECT_EQ(rows[1][0], "Short");
  EXPECT_EQ(rows[2][0], longLabel.substr(0, 32));
  const double expected[2][2] = {{0.123456789012345, 1e-7}, {-0.987654321, 0.0}};
  for (int v = 0; v < 2; ++v)
    for (int j = 0; j < 2; ++j)
      EXPECT_NEAR(std::stod(rows[static_cast<std::size_t>(v + 1)][static_cast<std::size_t>(j + 1)]), expected[v][j],
                  1e-16 + 1e-15 * std::fabs(expected[v][j]))
          << out;
  EXPECT_NE(out.find("F1,2,Faktor 1"), std::string::npos) << out;
  EXPECT_NE(out.find("F2,3,Faktor 3"), std::string::npos) << out;
}

// ---- HTML ----

// Parses the page as ISO-8859-1 and prints tag counts, then the text (entities resolved,
// no-break spaces as blanks), in UTF-8.
const char* const kHtmlReader = R"(
import sys, collections
from html.parser import HTMLParser
class Reader(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.starts = collections.Counter(); self.ends = collections.Counter()
        self.text = []; self.fonts = []; self.redText = []
    def handle_starttag(self, tag, attrs):
        self.starts[tag] += 1
        if tag == 'br': self.text.append('\n')
        if tag == 'font': self.fonts.append(('color', 'CC0000') in attrs)
    def handle_endtag(self, tag):
        self.ends[tag] += 1
        if tag == 'font' and self.fonts: self.fonts.pop()
    def handle_data(self, data):
        data = data.replace('\r', '').replace('\n', '')
        self.text.append(data)
        if any(self.fonts) and data.strip(): self.redText.append(data.replace('\xa0', ' ').strip())
r = Reader()
r.feed(open(sys.argv[1], encoding='iso-8859-1').read()); r.close()
for tag in sorted(set(r.starts) | set(r.ends)):
    print('tag %s %d %d' % (tag, r.starts[tag], r.ends[tag]))
print('red ' + '|'.join(r.redText))
print(''.join(r.text).replace('\xa0', ' '))
)";

TEST_F(ExportPeers, HtmlPageThroughPythonsParser) {
  ASSERT_TRUE(have("/usr/bin/python3")) << "python3 is installed by scripts/setup.sh";
  loadRows({{0.71234, 0.5}, {0.1, -0.25}}, {cp("Lesen üben"), "R&D <x>"});
  AnalysisSet& s = analysisSet();
  s.fileBase = "PAGE";
  s.varMarks[2] = 0;
  s.description = cp("Größe und Gewicht");
  typeRemarks("zweite Zeile");
  ASSERT_TRUE(WriteTable(s.loadings, kHtml, false));
  s.axisMarks[2] = 0;
  typeRemarks();
  ASSERT_TRUE(WriteTable(s.loadings, kHtml, true));
  writeFile("reader.py", kHtmlReader);
  std::string out;
  ASSERT_EQ(run("/usr/bin/python3 reader.py PAGE.htm", out), 0) << out;
  for (const char* tag : {"tag html 1 1", "tag body 1 1", "tag head 1 1", "tag title 1 1", "tag hr 1 0"})
    EXPECT_NE(out.find(std::string(tag) + "\n"), std::string::npos) << tag << "\n" << out;
  // Every font and italic piece that opens is closed again.
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("tag font ", 0) == 0 || line.rfind("tag i ", 0) == 0) {
      std::istringstream f(line.substr(4));
      std::string tag;
      int starts = 0, ends = 0;
      f >> tag >> starts >> ends;
      EXPECT_EQ(starts, ends) << line;
    }
  EXPECT_NE(out.find("Table   1:"), std::string::npos) << out;
  EXPECT_NE(out.find("              Lesen üben    0.71    0.50\n"), std::string::npos) << out;
  EXPECT_NE(out.find("                 R&D <x>    0.10   -0.25\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Filedescription: \"Größe und Gewicht\""), std::string::npos) << out;
  EXPECT_NE(out.find("Remarks on the table:\n         zweite Zeile"), std::string::npos) << out;
  // Red: the unmarked variable's row; in the second table also axis 2's number, sums, separator
  // pieces and its cell of the marked variable.
  EXPECT_NE(out.find("red R&D <x>    0.10   -0.25|2|0.51|0.25|+-------|0.50|R&D <x>    0.10   -0.25|+-------\n"),
            std::string::npos)
      << out;
}

// ---- RTF ----

TEST_F(ExportPeers, RtfDocumentThroughUnrtf) {
  ASSERT_TRUE(have("unrtf")) << "unrtf is installed by scripts/setup.sh";
  loadRows({{0.71234, 0.5}, {0.1, -0.25}}, {cp("Lesen üben"), "{braced} \\ back"});
  AnalysisSet& s = analysisSet();
  s.fileBase = "DOC";
  s.axisMarks[2] = 0;
  typeRemarks(cp("Bemerkung mit ß"));
  ASSERT_TRUE(WriteTable(s.loadings, kRtf, false));
  typeRemarks();
  ASSERT_TRUE(WriteTable(s.loadings, kRtf, true));
  std::string text, html;
  ASSERT_EQ(run("unrtf --text DOC.rtf", text), 0) << text;
  ASSERT_EQ(run("unrtf --html DOC.rtf", html), 0) << html;
  EXPECT_NE(text.find("Table 1:"), std::string::npos) << text;
  EXPECT_NE(text.find("Table 2:"), std::string::npos) << text;
  EXPECT_NE(text.find("Lesen \xFC" "ben 0.71 0.50"), std::string::npos) << "ü read back as Latin-1\n" << text;
  EXPECT_NE(text.find("{braced} \\ back 0.10 -0.25"), std::string::npos) << text;
  EXPECT_NE(text.find("Remarks on the table:\n Bemerkung mit \xDF"), std::string::npos) << text;
  EXPECT_NE(text.find("Filedescription:\"Holzinger data\""), std::string::npos) << text;
  // Axis 2's pieces come out red and italic, the marked ones not.
  EXPECT_NE(html.find("<font color=\"#ff0000\"><i> 2"), std::string::npos) << html;
  EXPECT_NE(html.find("<font color=\"#ff0000\"><i> 0.50"), std::string::npos) << html;
  EXPECT_EQ(html.find("<font color=\"#ff0000\"><i> 0.71"), std::string::npos) << html;
}

}  // namespace
}  // namespace zk::test
