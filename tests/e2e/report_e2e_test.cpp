// The results report in the real program, read by real peers: the Holzinger sample as a CSV
// table, principal axes, three axes kept, KMO, ML with three factors, Oblimin; then the report in
// all four formats, German and English, and the journal. The loadings table must be the level's
// pattern from the journal (sorted by main factor, blanks below .30, to the shown decimals) with
// h² = diag(P Φ Pᵀ); Φ and the fit as the messages give them; tidy, unrtf, pandoc and pdflatex
// read the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/e2e/run_program.h"

namespace zk::e2e {
namespace {

const std::string kEnter = "\r.", kEsc = "^[", kRight = "\xFAM";

bool have(const char* program) { return std::system(("command -v " + std::string(program) + " > /dev/null 2>&1").c_str()) == 0; }

struct ReportRun {
  RunResult program;
  std::string dir;
  std::string file(const std::string& suffix) const {
    return platform::readWholeFile(dir + "holzinger9" + suffix).value_or("");
  }
};

// The four formats, each followed by Enter on the box that names the file; `english` first
// toggles the language.
std::string reportKeys(bool english) {
  std::string keys;
  if (english) keys += ":^Ue.a." + kEsc + kEsc + "\n";
  for (const char* format : {"h.", "r.", "l.", "m."}) keys += ":^Ue." + std::string(format) + kEnter + "\n";
  return keys;
}

ReportRun runReport(const std::string& name, bool english) {
  ReportRun run;
  run.dir = scratchDir(name);
  const auto csv = platform::readWholeFile(sourcePath("data/holzinger9.csv"));
  EXPECT_TRUE(platform::writeFileAtomic(run.dir + "holzinger9.csv", *csv));
  RunOptions o;
  o.workDir = run.dir;
  o.keys = ":" + kEnter + kEnter + "r.h." + kEsc + kEsc + "\n" +  // principal axes
           ":" + kRight + kRight + "^A>." + kEsc + "\n" +         // axes 1..3 kept marked
           ":t.k." + kEsc + kEsc + "\n" +                         // KMO and Bartlett
           ":r.f.m.\r." + kEnter + "r.f.o." + kEnter + "\n" +        // ML 3 factors, Oblimin
           reportKeys(english) + ":^Up.s." + kEnter + "\n";
  run.program = runProgram(programPath("zelkoran"), {"holzinger9.csv"}, o);
  return run;
}

// A matrix of the journal, "NAME = [a, b; c, d]", after the heading `after`.
std::vector<std::vector<double>> journalMatrix(const std::string& journal, const std::string& name, const std::string& after) {
  std::vector<std::vector<double>> rows;
  const std::size_t from = journal.find(after);
  const std::size_t at = journal.find("           " + name + " = [", from);
  if (from == std::string::npos || at == std::string::npos) return rows;
  const std::size_t open = journal.find('[', at), close = journal.find(']', open);
  std::stringstream body(journal.substr(open + 1, close - open - 1));
  std::string row;
  while (std::getline(body, row, ';')) {
    std::vector<double> values;
    std::stringstream cells(row);
    std::string cell;
    while (std::getline(cells, cell, ',')) values.push_back(std::stod(cell));
    rows.push_back(values);
  }
  return rows;
}

std::string apa(double x, int decimals, bool bounded, bool english) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  std::string s = text;
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  if (english && bounded) {
    const std::size_t zero = s[0] == '-' ? 1 : 0;
    if (s.compare(zero, 2, "0.") == 0) s.erase(zero, 1);
  }
  if (!english) std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

// The rows the loadings table must have, from the journal's pattern and Φ: grouped by main
// factor, within a group by descending |value|, values below .30 blank, then h², u², complexity.
std::vector<std::vector<std::string>> expectedRows(const std::vector<std::vector<double>>& p,
                                                   const std::vector<std::vector<double>>& phi, bool english) {
  const int k = static_cast<int>(phi.size());
  std::vector<int> order(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) order[i] = static_cast<int>(i);
  auto main = [&](int i) {
    int best = 0;
    for (int j = 1; j < k; ++j)
      if (std::fabs(p[i][j]) > std::fabs(p[i][best])) best = j;
    return best;
  };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    if (main(a) != main(b)) return main(a) < main(b);
    return std::fabs(p[a][main(a)]) > std::fabs(p[b][main(b)]);
  });
  std::vector<std::vector<std::string>> rows;
  for (int i : order) {
    std::vector<std::string> row{"x" + std::to_string(i + 1)};
    double h2 = 0.0, s2 = 0.0, s4 = 0.0;
    for (int a = 0; a < k; ++a) {
      const double rounded = std::round(std::fabs(p[i][a]) * 100.0) / 100.0;
      row.push_back(rounded < 0.30 - 1e-12 ? "" : apa(p[i][a], 2, true, english));
      for (int b = 0; b < k; ++b) h2 += p[i][a] * phi[a][b] * p[i][b];
      s2 += p[i][a] * p[i][a];
      s4 += std::pow(p[i][a], 4);
    }
    row.push_back(apa(h2, 2, true, english));
    row.push_back(apa(1.0 - h2, 2, true, english));
    row.push_back(apa(s2 * s2 / s4, 2, false, english));
    rows.push_back(row);
  }
  return rows;
}

// The cells of the Markdown pipe rows whose first cell is a variable name.
std::vector<std::vector<std::string>> markdownRows(const std::string& md, const std::string& after) {
  std::vector<std::vector<std::string>> rows;
  std::stringstream lines(md.substr(md.find(after)));
  std::string line;
  bool inTable = false;
  while (std::getline(lines, line)) {
    if (line.rfind("| x", 0) != 0) {
      if (inTable) break;
      continue;
    }
    inTable = true;
    std::vector<std::string> cells;
    std::stringstream parts(line.substr(1));
    std::string cell;
    while (std::getline(parts, cell, '|')) {
      const std::size_t a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
      cells.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
    }
    rows.push_back(cells);
  }
  return rows;
}

// The cells of the HTML rows of the table with id `id`.
std::vector<std::vector<std::string>> htmlRows(const std::string& html, const std::string& id) {
  std::vector<std::vector<std::string>> rows;
  const std::size_t from = html.find("<table id=\"" + id + "\">");
  const std::size_t to = html.find("</tbody>", from);
  if (from == std::string::npos || to == std::string::npos) return rows;
  const std::size_t start = html.find("<tbody>", from);
  const std::string body = html.substr(start, to - start);
  static const std::regex rowRe("<tr>(.*?)</tr>"), cellRe("<td[^>]*>(.*?)</td>");
  for (auto r = std::sregex_iterator(body.begin(), body.end(), rowRe); r != std::sregex_iterator(); ++r) {
    const std::string cellsText = (*r)[1].str();
    std::vector<std::string> cells;
    for (auto c = std::sregex_iterator(cellsText.begin(), cellsText.end(), cellRe); c != std::sregex_iterator(); ++c)
      cells.push_back((*c)[1].str());
    rows.push_back(cells);
  }
  return rows;
}

// The shape of every table of an HTML file: the number of cells in each of its rows. Plain
// searches over a lower-case copy (std::regex recurses per character and overflows the stack on
// a whole table under the sanitizers).
std::vector<std::vector<std::size_t>> tableShapes(const std::string& html) {
  std::string text = html;
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Occurrences of the opening tag `tag` ("<tr", "<td") in [from, to): followed by '>' or a blank.
  auto nextTag = [&](const std::string& tag, std::size_t from, std::size_t to) {
    for (std::size_t at = text.find(tag, from); at != std::string::npos && at < to; at = text.find(tag, at + 1)) {
      const char after = at + tag.size() < text.size() ? text[at + tag.size()] : '\0';
      if (after == '>' || after == ' ' || after == '\n' || after == '\t') return at;
    }
    return std::string::npos;
  };
  std::vector<std::vector<std::size_t>> tables;
  for (std::size_t t = nextTag("<table", 0, text.size()); t != std::string::npos;) {
    const std::size_t tableEnd = text.find("</table>", t);
    if (tableEnd == std::string::npos) break;
    std::vector<std::size_t> rows;
    for (std::size_t r = nextTag("<tr", t, tableEnd); r != std::string::npos;) {
      const std::size_t rowEnd = std::min(text.find("</tr>", r), tableEnd);
      std::size_t cells = 0;
      for (const char* tag : {"<td", "<th"})
        for (std::size_t c = nextTag(tag, r, rowEnd); c != std::string::npos; c = nextTag(tag, c + 1, rowEnd)) ++cells;
      rows.push_back(cells);
      r = nextTag("<tr", rowEnd, tableEnd);
    }
    tables.push_back(rows);
    t = nextTag("<table", tableEnd, text.size());
  }
  return tables;
}

int run(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void checkReport(bool english) {
  const ReportRun r = runReport(english ? "english" : "german", english);
  ASSERT_EQ(r.program.exitCode, 0) << r.program.out;
  const std::string journal = r.file("_protokoll.txt");
  const std::string oblique = "Schiefwinklige Rotation: Oblimin-Muster (Gamma=0)";
  const auto pattern = journalMatrix(journal, "Muster", oblique), phi = journalMatrix(journal, "Phi", oblique);
  ASSERT_EQ(pattern.size(), 9u) << journal;
  ASSERT_EQ(phi.size(), 3u) << journal;
  const auto expected = expectedRows(pattern, phi, english);

  // Markdown: the rows as expected; pandoc reads three tables (loadings, Φ, fit).
  const std::string md = r.file("_bericht.md");
  EXPECT_EQ(markdownRows(md, english ? "Table 1" : "Tabelle 1"), expected) << md;
  if (have("pandoc")) {
    ASSERT_EQ(run("cd '" + r.dir + "' && pandoc -f markdown -t json holzinger9_bericht.md > md.json"), 0);
    const std::string json = platform::readWholeFile(r.dir + "md.json").value_or("");
    std::size_t tables = 0;
    for (std::size_t at = json.find("\"t\":\"Table\""); at != std::string::npos; at = json.find("\"t\":\"Table\"", at + 1)) ++tables;
    EXPECT_EQ(tables, 3u) << json.substr(0, 400);
  }

  // HTML: the same rows; tidy finds no error (exit 2 means errors).
  const std::string html = r.file("_bericht.html");
  EXPECT_EQ(htmlRows(html, "loadings"), expected) << html;
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  // Under the table the SS loadings of correlated factors, diag(Φ·PᵀP), as Varianzaufklärung gives them.
  std::string ssRow = "<tr><td class=\"stub\">" + std::string(english ? "SS loadings" : "SS-Ladungen") + "</td>";
  for (int j = 0; j < 3; ++j) {
    double ss = 0.0;
    for (int a = 0; a < 3; ++a)
      for (const auto& row : pattern) ss += phi[j][a] * row[a] * row[j];
    ssRow += "<td>" + apa(ss, 2, false, english) + "</td>";
  }
  EXPECT_NE(html.find(ssRow), std::string::npos) << ssRow << "\n" << html;
  const auto phiRows = htmlRows(html, "phi");
  ASSERT_EQ(phiRows.size(), 3u) << html;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) EXPECT_EQ(phiRows[a][b + 1], apa(phi[a][b], 2, true, english));
  if (have("tidy")) {
    EXPECT_LT(run("cd '" + r.dir + "' && tidy -errors -q holzinger9_bericht.html > tidy.out 2>&1"), 2)
        << platform::readWholeFile(r.dir + "tidy.out").value_or("");
  }

  // Fit as the ML message gives it (Chi² = 22.38, df = 12, p = 0.0335), RMSR, and KMO/Bartlett.
  const auto fit = htmlRows(html, "fit");
  ASSERT_GE(fit.size(), 8u) << html;
  EXPECT_EQ(fit[0][1], english ? "22.38" : "22,38");
  EXPECT_EQ(fit[1][1], "12");
  EXPECT_EQ(fit[2][1], english ? ".034" : "0,034");
  EXPECT_EQ(fit[3][0], "RMSEA");
  EXPECT_EQ(fit.back()[0], "RMSR");
  EXPECT_NE(html.find(english ? "χ²(36) = 904.10, p &lt; .001" : "χ²(36) = 904,10, p &lt; 0,001"), std::string::npos) << html;
  for (const char* setting : {"Oblimin (γ = 0)", "20240917", "Pearson", "holzinger9.csv", "N = 301"})
    EXPECT_NE(html.find(setting), std::string::npos) << setting;

  // RTF: real table rows; unrtf reads them as a table.
  const std::string rtf = r.file("_bericht.rtf");
  EXPECT_NE(rtf.find("\\trowd"), std::string::npos);
  EXPECT_NE(rtf.find("\\cell"), std::string::npos);
  EXPECT_NE(rtf.find("\\row"), std::string::npos);
  if (have("unrtf")) {
    ASSERT_EQ(run("cd '" + r.dir + "' && unrtf --html holzinger9_bericht.rtf > rtf.html 2> rtf.err"), 0);
    const std::string read = platform::readWholeFile(r.dir + "rtf.html").value_or("");
    EXPECT_NE(read.find("<table"), std::string::npos) << read.substr(0, 400);
    for (const auto& row : expected) EXPECT_NE(read.find(row[0]), std::string::npos) << row[0];
    EXPECT_NE(read.find(expected[0][1]), std::string::npos) << read;
  }

  if (have("soffice")) {  // LibreOffice, where installed, reads the rows as tables too
    // Its own profile folder, so that runs at the same time do not wait for each other.
    ASSERT_EQ(run("cd '" + r.dir + "' && soffice -env:UserInstallation=file://" + r.dir +
                  "lo_profile --headless --convert-to html --outdir lo holzinger9_bericht.rtf > lo.out 2>&1"),
              0)
        << platform::readWholeFile(r.dir + "lo.out").value_or("");
    const std::string read = platform::readWholeFile(r.dir + "lo/holzinger9_bericht.html").value_or("");
    // Table 1: the heading row, a row per variable, SS, % and cumulative %; a cell per column.
    const auto tables = tableShapes(read);
    ASSERT_GE(tables.size(), 3u) << read.substr(0, 400);
    EXPECT_EQ(tables[0], std::vector<std::size_t>(expected.size() + 4, expected[0].size())) << read;
    EXPECT_EQ(tables[1], std::vector<std::size_t>(4, 4u)) << read;  // Φ: heading and three factors
  }

  // LaTeX: booktabs between the markers, and pdflatex compiles it.
  const std::string tex = r.file("_bericht.tex");
  const std::string begin = english ? "% Zelkoran: Table 1 begin" : "% Zelkoran: Tabelle 1 Anfang";
  const std::string end = english ? "% Zelkoran: Table 1 end" : "% Zelkoran: Tabelle 1 Ende";
  ASSERT_NE(tex.find(begin), std::string::npos) << tex;
  ASSERT_NE(tex.find(end), std::string::npos) << tex;
  const std::string table = tex.substr(tex.find(begin), tex.find(end) - tex.find(begin));
  EXPECT_NE(table.find("\\toprule"), std::string::npos);
  EXPECT_NE(table.find(expected[0][0] + " & " + expected[0][1] + " & "), std::string::npos) << table;
  if (have("pdflatex")) {
    EXPECT_EQ(run("cd '" + r.dir + "' && pdflatex -interaction=nonstopmode -halt-on-error holzinger9_bericht.tex > latex.out 2>&1"), 0)
        << platform::readWholeFile(r.dir + "latex.out").value_or("");
  }
}

TEST(Report, GermanInAllFourFormats) { checkReport(false); }
TEST(Report, EnglishInAllFourFormats) { checkReport(true); }

TEST(Report, WithoutADataSetItSaysSo) {
  RunOptions o;
  o.keys = ":" + kEnter + "u.e.\n";  // past the info box
  const RunResult r = runProgram(programPath("zelkoran"), {}, o);
  EXPECT_NE(r.screen.find("Kein Datensatz geladen."), std::string::npos) << r.screen;
}

// With no variable or no axis marked there is nothing to report: the message says so in full
// lines inside 80 columns, and no file is written.
TEST(Report, WithNothingMarkedItSaysSoAndWritesNothing) {
  for (const char* unmark : {"v.-.", "a.-."}) {
    const std::string dir = scratchDir(unmark[0] == 'v' ? "novariables" : "noaxes");
    copySample(dir);
    RunOptions o;
    o.workDir = dir;
    o.keys = ":" + kEnter + kEnter + "\n:" + unmark + kEsc + "\n:^Ue.h.\n";
    const RunResult r = runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
    EXPECT_NE(r.screen.find("║ Keine markierten Variablen oder Achsen:"), std::string::npos) << unmark << "\n" << r.screen;
    EXPECT_NE(r.screen.find("║ der Bericht zeigt den markierten Teil."), std::string::npos) << unmark << "\n" << r.screen;
    EXPECT_FALSE(platform::fileExists(dir + "HOLZ9_bericht.html")) << unmark;
  }
}

// The settings: the menu shows them as toggled; the threshold question takes 0 (all shown).
TEST(Report, TheSettingsToggleAndTheThresholdAsksForItsValue) {
  const std::string dir = scratchDir("settings");
  copySample(dir);
  RunOptions o;
  o.workDir = dir;
  o.keys = ":" + kEnter + kEnter + "\n:^Ue.a.n.t.\n";
  RunResult r = runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
  for (const char* want : {"HTML (Browser, Word)", "RTF (Word, LibreOffice)", "LaTeX (booktabs)", "Markdown (Quarto, R Markdown)",
                           "Sprache: English", "Schwelle: 0.30", "Nach Hauptfaktor sortieren: nein", "Strukturmatrix: ja"})
    EXPECT_NE(r.screen.find(want), std::string::npos) << want << "\n" << r.screen;
  o.keys = ":" + kEnter + kEnter + "\n:^Ue.w.\n";
  r = runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
  EXPECT_NE(r.screen.find("Ladungen unter |x| ausblenden (0 = alle zeigen):"), std::string::npos) << r.screen;
  // Threshold 0, then Markdown: every value of the first table is shown, in file order.
  o.keys = ":" + kEnter + kEnter + "\n:^Ue.n.w.\b.\b.\b.\b.0." + kEnter + "m." + kEnter + "\n";
  r = runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
  const std::string md = platform::readWholeFile(dir + "HOLZ9_bericht.md").value_or("");
  const auto rows = markdownRows(md, "Tabelle 1");
  ASSERT_EQ(rows.size(), 9u) << md;
  EXPECT_EQ(rows[0][0], "x1");
  EXPECT_EQ(rows[0][2], "1,00") << md;  // label column, then the first factor
  EXPECT_EQ(rows[0][3], "0,00") << md;
}

// A report that is there already is replaced only after the question.
TEST(Report, AnExistingReportIsReplacedOnlyAfterTheQuestion) {
  const std::string dir = scratchDir("again");
  copySample(dir);
  ASSERT_TRUE(platform::writeFileAtomic(dir + "HOLZ9_bericht.md", "alt\n"));
  RunOptions o;
  o.workDir = dir;
  o.keys = ":" + kEnter + kEnter + "\n:^Ue.m.\n";
  RunResult r = runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
  EXPECT_NE(r.screen.find("Datei ist bereits vorhanden."), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("Überschreiben?"), std::string::npos) << r.screen;
  EXPECT_EQ(platform::readWholeFile(dir + "HOLZ9_bericht.md").value_or(""), "alt\n");
  o.keys = ":" + kEnter + kEnter + "\n:^Ue.m.j." + kEnter + "\n";
  r = runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
  EXPECT_NE(platform::readWholeFile(dir + "HOLZ9_bericht.md").value_or("").find("| Variable |"), std::string::npos) << r.screen;
}

// Variablen → "Sortieren nach Hauptfaktor" after Varimax on three axes: the groups of the three
// factors, each by descending size; Ctrl+Z gives back the order. Darstellung → "Schwelle kleiner
// Werte": the blanks follow the threshold, the status line shows it, 0 shows every value again.
const std::string kVarimaxOnThree = ":" + kEnter + kEnter + "r.h." + kEsc + kEsc + "\n:" + kRight + kRight + "^A>." + kEsc +
                                    "\n:r.v." + kEsc + "\n";

RunResult runSample(const std::string& name, const std::string& keys) {
  const std::string dir = scratchDir(name);
  copySample(dir);
  RunOptions o;
  o.workDir = dir;
  o.keys = kVarimaxOnThree + keys;
  return runProgram(programPath("zelkoran"), {",HOLZ9"}, o);
}

std::vector<std::string> rowNames(const RunResult& r) {
  std::vector<std::string> names;
  const auto lines = r.screenLines();
  for (int i = 4; i < 13; ++i) names.push_back(lines[static_cast<std::size_t>(i)].substr(6, 2));
  return names;
}

TEST(SortByMainFactor, GroupsByMainFactorAndUndoGivesBackTheOrder) {
  RunResult r = runSample("sorted", ":v.h.\n");
  EXPECT_EQ(rowNames(r), (std::vector<std::string>{"x5", "x4", "x6", "x3", "x2", "x1", "x7", "x8", "x9"})) << r.screen;
  r = runSample("undone", ":v.h.\n:^Z\n");
  EXPECT_EQ(rowNames(r), (std::vector<std::string>{"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8", "x9"})) << r.screen;
  EXPECT_NE(r.screenLines().back().find("Rückgängig: Sortieren nach Hauptfaktor"), std::string::npos) << r.screen;
  r = runSample("redone", ":v.h.\n:^Z\n:^Y\n");
  EXPECT_EQ(rowNames(r)[0], "x5") << r.screen;
}

std::string threshold(const std::string& value) {
  return ":d.w.\b.\b.\b.\b." + value + kEnter + kEsc + "\n";
}

TEST(SmallValueThreshold, BlanksFollowTheThresholdAndTheStatusLineShowsIt) {
  RunResult r = runSample("below30", threshold("0...3."));
  auto lines = r.screenLines();
  // x1: 0.34 -0.67 -0.16 0.37 0.21 -0.38 … : the values below .30 are blank.
  EXPECT_EQ(lines[4].substr(0, 40), "      x1    0.34   -0.67            0.37") << r.screen;
  EXPECT_NE(lines.back().find("Fälle: 301  |x|<0.30"), std::string::npos) << r.screen;
  r = runSample("below50", threshold("0...5."));
  lines = r.screenLines();
  EXPECT_EQ(lines[4].substr(0, 40), "      x1           -0.67                ") << r.screen;
  EXPECT_NE(lines.back().find("|x|<0.50"), std::string::npos) << r.screen;
  r = runSample("none", threshold("0...5.") + threshold("0."));
  lines = r.screenLines();
  EXPECT_EQ(lines[4].substr(0, 40), "      x1    0.34   -0.67   -0.16    0.37") << r.screen;
  EXPECT_EQ(lines.back().find("|x|<"), std::string::npos) << r.screen;
}

}  // namespace
}  // namespace zk::e2e
