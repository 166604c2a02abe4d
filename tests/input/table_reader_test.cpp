// Tables of other programs as raw data: the sample CSV against the reference results, the same
// data in other CSV dialects, names and labels, stray text cells, the two-pass column decision,
// correlation and covariance matrices as input, and bad files that must end with a message
// naming the file and leave the live set as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "input/byte_source.h"
#include "input/coordinates.h"
#include "input/correlation_csv.h"
#include "input/csv_reader.h"
#include "input/table_reader.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/text.h"
#include "reader_screens/reader_loads.h"
#include "tests/input/input_test_support.h"

namespace zk {
namespace {

using namespace input;
using test::MessageLog;

class TableReaderTest : public test::ReaderTest {};

// The file is read on the first call and kept for the whole run, so the reference stays valid and
// later tests do not touch the disk for it.
const std::string& holzingerCsv() {
  static const std::string text = test::readFile(test::referenceDir() + "/holzinger9.csv");
  return text;
}

// The rows of the sample (header first) as cells.
std::vector<std::vector<std::string>> holzingerCells() {
  // Cells are split at every comma with no regard to quotes, and getline yields no cell after a
  // trailing comma, so this suits plain numeric rows and is no general CSV parser. rows[0] is the
  // header and rows[r] is line r + 1 of the file, which is how the tests below arrive at the line
  // numbers in the messages.
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::istringstream in(holzingerCsv());
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, ',')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

std::string joined(const std::vector<std::vector<std::string>>& rows, const std::string& delimiter,
                   const std::string& lineEnd) {
  // The cells are written as they are: a caller whose cell contains the delimiter has to quote it
  // beforehand. The last row gets a line end too.
  std::string out;
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) out += (i ? delimiter : "") + row[i];
    out += lineEnd;
  }
  return out;
}

void expectHolzingerStatistics(const AnalysisSet& s, double tol) {
  const auto cor = test::referenceTable("holzinger9_cor.csv");
  const auto sd = test::referenceTable("holzinger9_sd.csv");
  // The count is asserted before the loop because the loop indexes nine variables. The set counts
  // from 1 and the reference tables from 0, hence the shifted indices; the deviations stand in the
  // second column of their table.
  ASSERT_EQ(s.varCount, 9);
  EXPECT_EQ(s.caseCount, 301);
  for (int i = 1; i <= 9; ++i) {
    EXPECT_EQ(s.varNames[i].str(), "x" + std::to_string(i));
    EXPECT_NEAR(s.stdDevs[i], sd[static_cast<std::size_t>(i - 1)][1], tol) << i;
    for (int j = 1; j <= 9; ++j)
      EXPECT_NEAR(s.corrMatrix[i][j], cor[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)], tol)
          << i << "," << j;
  }
}

bool readTableFile(const std::string& name, const std::string& bytes, MessageLog& log) {
  // Writes the bytes to a scratch file and reads it into the live set, so the extension in name
  // takes part in choosing the reader. The log is not used here, but the caller's MessageLog has
  // to exist before the call to collect what the reader says.
  const std::string path = test::scratchPath(name);
  test::writeFile(path, bytes);
  (void)log;
  return ReadTable(analysisSet(), path);
}

TEST_F(TableReaderTest, SampleCsvGivesTheReferenceStatisticsAndFactors) {
  MessageLog log;
  TableOutcome outcome;
  ASSERT_TRUE(ReadTable(analysisSet(), test::sourceDir() + "/data/holzinger9.csv", &outcome)) << log.all();
  AnalysisSet& s = analysisSet();
  expectHolzingerStatistics(s, 1e-12);
  EXPECT_EQ(outcome.cases, 301);
  EXPECT_FALSE(outcome.correlationInput);
  // The base name is the path without its extension.
  EXPECT_EQ(s.fileBase.str(), test::sourceDir() + "/data/holzinger9");
  EXPECT_TRUE(log.contains("Tabelle ist eingelesen")) << log.all();
  // Reading leaves correlations and deviations in the set; the coordinates are a separate step.
  // Their products have to give the correlation matrix back, which ties the factoring to the same
  // reference as the reader.
  ASSERT_TRUE(ComputeCoordinates(s));
  test::expectProductsReproduce(s, test::referenceTable("holzinger9_cor.csv"), 1e-12);
}

TEST_F(TableReaderTest, OtherDialectsOfTheSameTableGiveTheSameStatistics) {
  auto rows = holzingerCells();
  auto german = rows;  // semicolons and decimal commas, as a German spreadsheet writes them
  // Row 0 is the header and is left alone. In the data rows the decimal point becomes a comma,
  // which is why this variant is joined with semicolons.
  for (std::size_t r = 1; r < german.size(); ++r)
    for (auto& cell : german[r])
      if (auto dot = cell.find('.'); dot != std::string::npos) cell[dot] = ',';
  auto decorated = rows;  // quoted cells, text columns and blanks around numbers
  decorated[0].insert(decorated[0].begin(), "\"Name, Vorname\"");
  decorated[0].push_back("Datum");
  // The cells at 2 and 4 are changed before the text column is inserted in front, since the
  // insertion moves every index by one. The new first cell holds a comma and doubled quotes: for r
  // = 1 it stands for Kind 1, "A". The date column begins with digits and must still count as
  // text, or the set would have more than nine variables.
  for (std::size_t r = 1; r < decorated.size(); ++r) {
    decorated[r][2] = "\"" + decorated[r][2] + "\"";
    decorated[r][4] = " " + decorated[r][4] + " ";
    decorated[r].insert(decorated[r].begin(), "\"Kind " + std::to_string(r) + ", \"\"A\"\"\"");
    decorated[r].push_back("2024-01-0" + std::to_string(r % 9 + 1));
  }
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"lf.csv", joined(rows, ",", "\n")},
      {"crlf_bom.csv", "\xEF\xBB\xBF" + joined(rows, ",", "\r\n")},
      {"german.csv", joined(german, ";", "\r\n")},
      {"blank_lines_first.csv", "\r\n\r\n" + joined(german, ";", "\r\n")},
      {"tabs.tsv", joined(rows, "\t", "\n")},
      {"tabs.txt", joined(rows, "\t", "\r\n")},
      {"decorated.csv", joined(decorated, ",", "\n")},
      {"no_last_line_end.csv", joined(rows, ",", "\n").substr(0, joined(rows, ",", "\n").size() - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The set is reset for each dialect, so the statistics of the dialect before cannot satisfy
    // the checks.
    InitAnalysisSet();
    MessageLog log;
    ASSERT_TRUE(readTableFile(c.name, c.bytes, log)) << log.all();
    expectHolzingerStatistics(analysisSet(), 1e-12);
  }
}

TEST_F(TableReaderTest, NamesAndLabelsFromTheHeader) {
  // The header is UTF-8 and the stored texts are code page 437, where ö and ß take one byte each.
  // The cut counts characters after the conversion: "Größe de" is 8 characters but 10 bytes in
  // UTF-8. The literals are split before an e because it is a hex digit and would extend the
  // escape.
  const std::string text =
      "Gr\xC3\xB6\xC3\x9F" "e des Kindes in Zentimetern beim Eintritt in die Schule,,x,x,Name,  \n"
      "1,2,3,4,Anna,5\n2,1,4,3,Bert,7\n3,5,1,2,Cem,6\n";
  MessageLog log;
  ASSERT_TRUE(readTableFile("names.csv", text, log)) << log.all();
  const AnalysisSet& s = analysisSet();
  ASSERT_EQ(s.varCount, 5);
  EXPECT_EQ(s.varNames[1].str(), "Gr\x94\xE1" "e de") << "cut to 8 characters, umlauts in code page 437";
  EXPECT_EQ(s.varLabels[1].str(), "Gr\x94\xE1" "e des Kindes in Zentimetern beim Ein") << "cut to 40";
  // A substitute name carries the column's position in the file, not its number among the
  // variables: the fifth variable stands in the sixth column and becomes V6.
  EXPECT_EQ(s.varNames[2].str(), "V2") << "an empty header";
  EXPECT_EQ(s.varNames[3].str(), "x");
  EXPECT_EQ(s.varNames[4].str(), "V4") << "a repeated header";
  EXPECT_EQ(s.varNames[5].str(), "V6") << "the text column Name is left out; blanks are no name";
}

TEST_F(TableReaderTest, MissingCellsStrayTextAndShortRowsDropTheirCases) {
  auto rows = holzingerCells();
  // Six different rows are spoiled, each in one way, so exactly six of the 301 cases are lost. A
  // single text cell among 301 leaves its column numeric and costs just its own case, whereas a
  // column with many of them is left out as a whole.
  rows[5][2] = "NA";
  rows[9][0] = "";
  rows[12][8] = ".";
  rows[20][3] = "abc";  // a stray text cell in a numeric column
  rows[25][5] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // a long one, shown cut
  rows[30].resize(7);   // a short row
  MessageLog log;
  ASSERT_TRUE(readTableFile("holes.csv", joined(rows, ",", "\n"), log)) << log.all();
  EXPECT_EQ(analysisSet().caseCount, 301 - 6);
  EXPECT_EQ(analysisSet().varCount, 9);
  EXPECT_TRUE(log.contains("Zeile 21, Spalte 4 (x4): \"abc\"")) << log.all();
  EXPECT_TRUE(log.contains("Zeile 26, Spalte 6 (x6): \"ABCDEFGHIJKLMNOPQRST...\"")) << log.all();
  EXPECT_TRUE(log.contains("1 Zeile(n) mit zu wenigen Feldern, die erste Zeile 31:")) << log.all();
}

// Every line of a reader's message starts with a blank and its widest lines end with one, so
// that no text touches the box's frame.
TEST_F(TableReaderTest, TheMessagesKeepABlankInsideTheirFrame) {
  auto rows = holzingerCells();
  rows[20][3] = "abc";
  rows[30].resize(7);
  MessageLog log;
  ASSERT_TRUE(readTableFile("margin.csv", joined(rows, ",", "\n"), log)) << log.all();
  EXPECT_FALSE(readTableFile("margin_one_case.csv", "a,b\n1,2\n", log));
  EXPECT_FALSE(readTableFile("margin_ragged.csv", "a,b,c\n1,2,3\n4,5,6,7\n", log));
  // Three reads, each ending with at least one message: the first succeeds with notes, the other
  // two are refused.
  ASSERT_GE(log.texts.size(), 3u);
  for (const std::string& text : log.texts) {
    std::vector<std::string> lines;
    // A backslash is the line break inside a message. The last line has none after it, so its end
    // is set to the length of the text; start then lies beyond the text and the loop stops.
    std::size_t start = 0;
    for (std::size_t end = text.find('\\'); start < text.size(); end = text.find('\\', start)) {
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start);
      if (!line.empty()) {
        EXPECT_EQ(line[0], ' ') << "\"" << line << "\" in " << log.all();
      }
      lines.push_back(line);
      start = end + 1;
    }
    // The widest line determines the width of the box, so it is the one whose last character would
    // touch the frame. Shorter lines have room behind them and may end with any character.
    std::size_t widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, line.size());
    for (const std::string& line : lines)
      if (line.size() == widest) {
        EXPECT_EQ(line.back(), ' ') << "\"" << line << "\" in " << text;
      }
  }
}

TEST_F(TableReaderTest, ColumnsThatTurnToTextLaterAreReadAgainWithoutThem) {
  // Column b holds numbers in the first 1000 rows and text after them: it is a text column, and
  // the cases with text in it are not dropped.
  std::string text = "a,b,c\n";
  // The type of b changes at row 1001, so a decision from the first rows alone would take it as
  // numeric. Keeping it would cost the 2000 cases with text; all 3000 are expected, and c moves up
  // to be variable 2.
  for (int r = 1; r <= 3000; ++r) {
    const std::string b = r <= 1000 ? std::to_string(r % 7) : "x" + std::to_string(r);
    text += std::to_string(r % 13) + "," + b + "," + std::to_string((r * 7) % 11) + "\n";
  }
  MessageLog log;
  ASSERT_TRUE(readTableFile("late_text.csv", text, log)) << log.all();
  const AnalysisSet& s = analysisSet();
  ASSERT_EQ(s.varCount, 2);
  EXPECT_EQ(s.varNames[2].str(), "c");
  EXPECT_EQ(s.caseCount, 3000);
  // Text in a column that has been left out is not reported as stray cells.
  EXPECT_FALSE(log.contains("Textzelle")) << log.all();
}

TEST_F(TableReaderTest, MoreThan200NumericColumnsKeepTheFirst200) {
  std::string text;
  for (int c = 1; c <= 205; ++c) text += (c > 1 ? "," : "") + std::string("v") + std::to_string(c);
  text += "\n";
  for (int r = 0; r < 300; ++r) {
    // 211 is a prime that divides neither 7919 nor any c up to 205, so each column runs through
    // all remainders as r grows. A constant column would be left out and change the 205 in the
    // note. The largest product, about 485 million, still fits an int.
    for (int c = 1; c <= 205; ++c) text += (c > 1 ? "," : "") + std::to_string((r * c * 7919 + c * c) % 211);  // no column is constant
    text += "\n";
  }
  MessageLog log;
  ASSERT_TRUE(readTableFile("wide.csv", text, log)) << log.all();
  EXPECT_EQ(analysisSet().varCount, 200);
  EXPECT_EQ(analysisSet().varNames[200].str(), "v200");
  EXPECT_TRUE(log.contains("Mehr als 200 numerische Variablen (205)")) << log.all();
}

TEST_F(TableReaderTest, BadFilesEndWithAMessageAndKeepThePreviousSet) {
  std::string binary(4096, '\0');
  // 37 is odd, so the bytes run through all 256 values, zero bytes included, in each stretch of
  // 256.
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>((i * 37) % 256);
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"empty.csv", "", "Die Datei ist leer."},
      {"header_only.csv", "a,b,c\n", "nur eine Kopfzeile"},
      {"blank_lines.csv", "\n\r\n\n", "Die Datei ist leer."},
      {"one_case.csv", "a,b\n1,2\n", "Nur ein vollst\x84ndiger Fall"},
      {"no_number.csv", "a,b\nx,y\nz,w\n", "keine Variable gefunden"},
      {"mixed_delimiters.csv", "a,b,c\n1;2;3\n4;5;6\n",
       "Die Kopfzeile ist durch Kommas getrennt, die Datenzeilen durch Semikolons"},
      {"mixed_decimal_commas.csv", "a,b,c\n1,5;2,5;3,5\n4,5;5,5;6,5\n",
       "Die Kopfzeile ist durch Kommas getrennt, die Datenzeilen durch Semikolons: \\ Zeile 2 hat 4 Felder"},
      {"ragged.csv", "a,b,c\n1,2,3\n4,5,6,7\n", "Zeile 3 hat 4 Felder, die Kopfzeile nur 3."},
      {"binary.csv", binary, "keine Textdatei"},
      {"utf16.txt", std::string("\xFF\xFE" "a\0,\0b\0\n\0" "1\0,\0" "2\0\n\0", 18), "UTF-16"},
      {"open_quote.csv", "a,b\n1,2\n\"3,4\n5,6\n", "Zeile 3: Anf\x81hrungszeichen wird nicht geschlossen."},
      {"long_line.csv", "a,b\n1," + std::string(10 << 20, '7') + "\n", "Zeile 2 ist l\x84nger als 1 MB."},
      {"nothing_complete.csv", "a,b\n1,\n,2\n", "Kein vollst\x84ndiger Fall"},
      {"damaged.sav", "$FL2@(#) SPSS DATA FILE" + std::string(300, 'x'), "besch\x84" "digt"},
      {"damaged.dta", std::string(500, '\x01'), "besch\x84" "digt"},
      {"unknown.xls", "a,b\n1,2\n3,4\n", "Endung"},
      {"matrix_asym.csv", "v,a,b\na,1,0.5\nb,0.4,1\n", "nicht symmetrisch"},
      {"matrix_diag.csv", "v,a,b\na,1,0.5\nb,0.5,0\n", "Diagonalwert 0"},
      {"matrix_not_psd.csv", "v,a,b,c\na,1,0.9,-0.9\nb,0.9,1,0.9\nc,-0.9,0.9,1\n", "nicht positiv semidefinit"},
      {"matrix_text.csv", "v,a,b\na,1,x\nb,x,1\n", "Zeile 2, Spalte 3: keine Zahl."},
      {"matrix_rows.csv", "v,a,b,c\na,1,0,0\nb,0,1,0\n", "2 Zeilen f\x81r 3 Spalten"},
      {"matrix_order.csv", "v,a,b\na,1,0\nc,0,1\n", "Zeile 3: \"b\" erwartet"},
      {"huge.csv", "a,b\n1,2\n1e200,3\n3,5\n", "Variable a: Werte zu gro\xE1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A set is loaded anew for each file and its fingerprint taken, so that a change made by one
    // refused read cannot pass as the starting state of the next.
    test::loadPreviousSet();
    const std::string before = test::setFingerprint(analysisSet());
    MessageLog log;
    EXPECT_FALSE(readTableFile(c.name, c.bytes, log));
    EXPECT_TRUE(log.contains(c.message)) << log.all();
    EXPECT_TRUE(log.contains(c.name)) << "the message names the file: " << log.all();
    EXPECT_EQ(test::setFingerprint(analysisSet()), before);
  }
}

// A file cut, grown or replaced while it is read — here from the reader's own progress report,
// once the header is read — gives no partial data set but a message.
TEST(CsvReader, AFileThatChangesWhileItIsReadIsRefused) {
  // The three changes differ in what they leave to notice: a smaller size, a larger size, and a
  // file of the same size and contents that has taken over the name. A comparison of sizes alone
  // would miss the third.
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> change;
  } cases[] = {
      {"cut.csv", [](const std::string& p) { std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2); }},
      {"grown.csv", [](const std::string& p) { std::ofstream(p, std::ios::app) << "1,2,3,4,5,6,7,8,9\n"; }},
      {"replaced.csv", [](const std::string& p) {
         test::writeFile(p + ".neu", holzingerCsv());
         std::filesystem::rename(p + ".neu", p);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = test::scratchPath(c.name);
    test::writeFile(path, holzingerCsv());
    FileSource src;
    ASSERT_TRUE(src.open(path));
    TableProgress progress;
    bool changed = false;
    // The callback reports single variables and so can run several times; the flag makes the
    // change happen once. At that point the source is open and the data rows are still to be read.
    progress.variable = [&](int, std::string_view, std::string_view) {
      if (!changed) c.change(path);
      changed = true;
    };
    TableRead t;
    EXPECT_FALSE(ReadCsvTable(src, t, progress));
    // Without this check the test could pass on a read that failed before the callback ran.
    EXPECT_TRUE(changed);
    // The exact text is compared, so a complaint about a short last row or a wrong number of
    // fields does not count as having noticed the change.
    EXPECT_EQ(t.error, platform::changedWhileReadText());
  }
  // Untouched, the same file reads.
  FileSource src;
  // cut.csv has been half of the sample since the first round. It is accepted now because nothing
  // changes it during this read.
  ASSERT_TRUE(src.open(test::scratchPath("cut.csv")));
  TableRead t;
  EXPECT_TRUE(ReadCsvTable(src, t)) << t.error;
}

// A constant column is left out with a note naming it, and so is a column of numbers with too
// many text cells; a table whose only numbers are constant is refused, naming them.
TEST_F(TableReaderTest, AConstantColumnAndAMostlyTextColumnAreLeftOutAndNamed) {
  std::string text = "v1,v2,v3,notiz,v4\n";
  // v3 is constant. notiz holds text where r is divisible by 3, which is 14 of the rows 0 to 39.
  // The empty v4 cell at r = 3 falls on a row where notiz is text as well.
  for (int r = 0; r < 40; ++r)
    text += std::to_string(r % 7) + "," + std::to_string((r * r) % 11) + ",5," + (r % 3 ? "1" : "k.A.") + "," +
            (r == 3 ? "" : std::to_string((r * 5) % 13)) + "\n";
  MessageLog log;
  ASSERT_TRUE(readTableFile("const.csv", text, log)) << log.all();
  const AnalysisSet& s = analysisSet();
  // The variables that remain are numbered without gaps, so v4 becomes variable 3. Text in notiz
  // drops no case once the column is out; otherwise 14 cases would be missing and not one.
  ASSERT_EQ(s.varCount, 3);
  EXPECT_EQ(s.varNames[1].str(), "v1");
  EXPECT_EQ(s.varNames[2].str(), "v2");
  EXPECT_EQ(s.varNames[3].str(), "v4");
  EXPECT_EQ(s.caseCount, 39) << "the missing cell of v4 still drops its case";
  for (int v = 1; v <= 3; ++v) EXPECT_GT(s.stdDevs[v], 0) << v;
  EXPECT_TRUE(log.contains("Variable v3 hat keine Streuung: \x81" "bersprungen.")) << log.all();
  EXPECT_TRUE(log.contains("Spalte notiz: 14 von 40 Zellen sind Text")) << log.all();

  MessageLog refused;
  EXPECT_FALSE(readTableFile("allconst.csv", "a,b,name\n1,2,x\n1,2,y\n1,2,z\n", refused));
  EXPECT_TRUE(refused.contains("Variable a hat keine Streuung")) << refused.all();
  EXPECT_TRUE(refused.contains("Variable b hat keine Streuung")) << refused.all();
  EXPECT_TRUE(refused.contains("allconst.csv")) << refused.all();
}

// Many constant columns (a survey's unused items) are named in a note that stays on the
// screen: their count, then the names in lines that fit the box, and at most eight of them.
TEST_F(TableReaderTest, ManyConstantColumnsAreNamedInANoteThatFitsTheScreen) {
  // 60 names fit into the note, which therefore ends with the last of them. 180 do not, and the
  // note closes with the number left unnamed. With a, b and c that makes 183 columns, still below
  // the limit of 200 variables, so the note about too many variables does not come into play.
  struct Case {
    int constants;
    const char* last;  // the last name shown, or how many are not
  } cases[] = {{60, "k60."}, {180, "weitere."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.constants);
    std::string text = "a,b,c";
    for (int k = 1; k <= c.constants; ++k) text += ",k" + std::to_string(k);
    text += "\n";
    for (int r = 0; r < 30; ++r) {
      text += std::to_string(r % 7) + "," + std::to_string((r * r) % 11) + "," + std::to_string((r * 5) % 13);
      for (int k = 1; k <= c.constants; ++k) text += ",1";
      text += "\n";
    }
    MessageLog log;
    ASSERT_TRUE(readTableFile("viele.csv", text, log)) << log.all();
    EXPECT_EQ(analysisSet().varCount, 3);
    const std::string heading = std::to_string(c.constants) + " Variablen haben keine Streuung, \x81" "bersprungen:";
    // Reading raises more than one message, so the note is looked up by its heading and not by its
    // position.
    const auto note = std::find_if(log.texts.begin(), log.texts.end(),
                                   [&](const std::string& t) { return t.find(heading) != std::string::npos; });
    ASSERT_NE(note, log.texts.end()) << log.all();
    const std::string shown = zk::WithoutVerbatimMarks(*note);
    EXPECT_NE(shown.find(c.last), std::string::npos) << shown;
    // The number of lines is the number of backslashes plus one. The widths are measured after the
    // verbatim marks have been taken out, since they would add to the length of a line.
    int lines = 1;
    std::size_t from = 0;
    for (std::size_t at; (at = shown.find('\\', from)) != std::string::npos; from = at + 1, ++lines)
      EXPECT_LE(at - from, 78u) << shown.substr(from, at - from);
    EXPECT_LE(lines, 16) << shown;
  }
}

// A correlation matrix that is singular at load gets a note naming the variable: a repeated
// column, one the others determine, and fewer cases than variables.
TEST_F(TableReaderTest, ASingularMatrixIsNamedAtLoad) {
  // In few.csv three cases leave at most two independent directions once the means are removed, so
  // the last of four variables must be determined by those before it. sound.csv is the
  // counter-check and must raise no such note.
  struct Case {
    const char* name;
    std::string text;
    std::vector<const char*> notes;
  } cases[] = {
      {"repeated.csv", "", {"Variable b2 wiederholt Variable a (Korrelation -1).", "Korrelationsmatrix ist singul\x84r"}},
      {"dependent.csv", "", {"Variable s ist durch die vorigen Variablen bestimmt.", "singul\x84r"}},
      {"few.csv", "a,b,c,d\n1,2,4,1\n2,7,1,8\n3,1,8,2\n", {"Nur 3 F\x84lle f\x81r 4 Variablen", "Variable d ist durch"}},
      {"sound.csv", "", {}},
  };
  // The rows are built first and the headers put in front afterwards. b2 is -2a + 3, a perfect
  // negative correlation, which counts as a repetition just like a positive one; s is a + b, which
  // no single pair of variables gives away.
  for (int r = 0; r < 30; ++r) {
    const int a = (r * 7) % 11, b = (r * r) % 13, c = (r * 5) % 17;
    cases[0].text += std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(-2 * a + 3) + "\n";
    cases[1].text += std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(a + b) + "\n";
    cases[3].text += std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "\n";
  }
  cases[0].text = "a,b,b2\n" + cases[0].text;
  cases[1].text = "a,b,s\n" + cases[1].text;
  cases[3].text = "a,b,c\n" + cases[3].text;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageLog log;
    ASSERT_TRUE(readTableFile(c.name, c.text, log)) << log.all();
    // A singular matrix is noted but not refused: the load succeeds and the coordinates must still
    // come out.
    ASSERT_TRUE(ComputeCoordinates(analysisSet()));
    for (const char* note : c.notes) EXPECT_TRUE(log.contains(note)) << log.all();
    if (c.notes.empty()) {
      EXPECT_FALSE(log.contains("singul")) << log.all();
    }
  }
}

// A name that leads to a folder, a pipe, a device or a loop of links is no missing file: the message says what
// it is, and names it.
TEST_F(TableReaderTest, AFolderPipeOrDeviceNamedAsDataIsCalledWhatItIs) {
  const std::string dir = test::scratchPath("kinds/");
  std::filesystem::create_directories(dir + "ordner.csv");
  // Opening a pipe for reading normally waits until somebody opens it for writing, so a reader
  // that opened the name before looking at its kind would hang here. mkfifo fails on an existing
  // name, so the folder must not hold one from an earlier run.
  ASSERT_EQ(::mkfifo((dir + "rohr.csv").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/null", dir + "geraet.sav");
  // The link's target is its own name in the same folder, so following it does not end. The link
  // to the device, in contrast, is followed and its target named. fehlt.csv is not created at all
  // and gives the ordinary message.
  std::filesystem::create_symlink("schleife.csv", dir + "schleife.csv");
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"ordner.csv", "Der Name ist ein Verzeichnis, keine Datei."},
      {"rohr.csv", "Der Name ist eine benannte Pipe (FIFO), keine Datei."},
      {"geraet.sav", "Der Name ist ein Ger\x84t, keine Datei."},
      {"schleife.csv", "Der Name ist eine Schleife symbolischer Verkn\x81pfungen, keine Datei."},
      {"fehlt.csv", "Die Datei ist nicht vorhanden."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageLog log;
    EXPECT_FALSE(ReadTable(analysisSet(), dir + c.name));
    EXPECT_TRUE(log.contains(c.message)) << log.all();
    EXPECT_TRUE(log.contains(c.name)) << log.all();
  }
}

TEST(CorrelationCsv, TheReferenceMatrixFactorsIntoLoadingsThatReproduceIt) {
  CorrelationInput in;
  const std::string bytes = test::readFile(test::referenceDir() + "/holzinger9_cor.csv");
  // The quick test on the bytes and the full parser must agree on what a matrix is. The second
  // argument of the parser is the option that keeps covariances.
  ASSERT_TRUE(LooksLikeMatrixCsv(bytes));
  ASSERT_EQ(ParseCorrelationCsv(bytes, false, in), MatrixCsv::Matrix) << in.error;
  ASSERT_EQ(in.varCount, 9);
  EXPECT_FALSE(in.covariance);
  EXPECT_EQ(in.varNames[9].str(), "x9");
  Matrix r, l;
  AllocMatrix(r, 9, 9);
  AllocMatrix(l, 9, 9);
  for (int i = 1; i <= 9; ++i) {
    EXPECT_EQ(in.stdDevs[i], 1.0);
    // The parsed matrix is one row-major vector counted from 0, while Matrix counts from 1:
    // element (2,1) comes from position 9.
    for (int j = 1; j <= 9; ++j) r[i][j] = in.matrix[static_cast<std::size_t>((i - 1) * 9 + (j - 1))];
  }
  FactorTriangular(r, l, 9);
  const auto ref = test::referenceTable("holzinger9_cor.csv");
  for (int i = 1; i <= 9; ++i)
    for (int j = 1; j <= 9; ++j) {
      double sum = 0;
      // The factor is indexed by axis first and variable second, so the correlation of i and j is
      // the sum over the axes of l[a][i] * l[a][j].
      for (int a = 1; a <= 9; ++a) sum += l[a][i] * l[a][j];
      EXPECT_NEAR(sum, ref[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)], 1e-12);
    }
  FreeMatrix(r, 9);
  FreeMatrix(l, 9);
}

TEST(CorrelationCsv, ACovarianceMatrixBecomesCorrelationsWithItsStandardDeviations) {
  const auto cor = test::referenceTable("holzinger9_cor.csv");
  const auto sd = test::referenceTable("holzinger9_sd.csv");
  std::ostringstream text;
  // 17 significant digits carry a double through text without loss; fewer would show in the
  // comparison to 1e-13.
  text.precision(17);
  text << ";x1;x2;x3;x4;x5;x6;x7;x8;x9\r\n";  // German dialect, empty first header cell
  for (int i = 0; i < 9; ++i) {
    text << "x" << i + 1;
    for (int j = 0; j < 9; ++j) {
      // Each cell has its own stream, so the decimal point can be replaced in the cell before it
      // joins the line. The precision has to be set again because a new stream starts with 6
      // digits.
      std::ostringstream cell;
      cell.precision(17);
      // A covariance is the correlation times both deviations. On the diagonal the correlation is
      // 1 and the variance remains, from which the parser takes the deviations.
      cell << cor[i][j] * sd[i][1] * sd[j][1];
      std::string c = cell.str();
      if (auto dot = c.find('.'); dot != std::string::npos) c[dot] = ',';
      text << ";" << c;
    }
    text << "\r\n";
  }
  CorrelationInput in;
  ASSERT_EQ(ParseCorrelationCsv(text.str(), false, in), MatrixCsv::Matrix) << in.error;
  EXPECT_TRUE(in.covariance);
  for (int i = 0; i < 9; ++i) {
    EXPECT_NEAR(in.stdDevs[i + 1], sd[i][1], 1e-13);
    for (int j = 0; j < 9; ++j) EXPECT_NEAR(in.matrix[static_cast<std::size_t>(i * 9 + j)], cor[i][j], 1e-13);
  }
  CorrelationInput kept;
  ASSERT_EQ(ParseCorrelationCsv(text.str(), true, kept), MatrixCsv::Matrix);
  // Position 1 is row 1, column 2, the covariance of x1 and x2, which stays undivided with the
  // option set.
  EXPECT_NEAR(kept.matrix[1], cor[0][1] * sd[0][1] * sd[1][1], 1e-13) << "the covariance option keeps them";
}

TEST(CorrelationCsv, VariancesWhoseProductLeavesTheRangeOfADoubleStillCorrelate) {
  // The product of the two variances is 1e400 or 1e-400, which a double turns into infinity or 0.
  // With the roots taken one by one, 5e199 / 1e100 / 1e100 gives 0.5.
  for (const char* text : {"v,a,b\na,1e200,5e199\nb,5e199,1e200\n", "v,a,b\na,1e-200,5e-201\nb,5e-201,1e-200\n"}) {
    SCOPED_TRACE(text);
    CorrelationInput in;
    ASSERT_EQ(ParseCorrelationCsv(text, false, in), MatrixCsv::Matrix) << in.error;
    EXPECT_NEAR(in.matrix[0], 1.0, 1e-12);
    EXPECT_NEAR(in.matrix[1], 0.5, 1e-12);
  }
}

TEST(CorrelationCsv, OneTriangleOfAPublishedTableIsEnough) {
  struct Case {
    const char* text;
    const char* what;
  } cases[] = {
      {",a,b,c\na,1\nb,.3,1\nc,.4,.5,1\n", "lower triangle, short rows"},
      {",a,b,c\na,1,,\nb,.3,1,\nc,.4,.5,1\n", "lower triangle, empty cells"},
      {",a,b,c\na,1,.3,.4\nb,,1,.5\nc,,,1\n", "upper triangle"},
  };
  for (const Case& c : cases) {
    CorrelationInput in;
    ASSERT_EQ(ParseCorrelationCsv(c.text, false, in), MatrixCsv::Matrix) << c.what << ": " << in.error;
    // The comparison is exact: the missing half is filled from the cell opposite, so both halves
    // hold the same parsed double. Numbers without a leading zero, such as .3, are read too.
    const std::vector<double> expected = {1, .3, .4, .3, 1, .5, .4, .5, 1};
    EXPECT_EQ(in.matrix, expected) << c.what;
  }
  CorrelationInput excel;  // trailing delimiters and a row of delimiters only, as spreadsheets write
  ASSERT_EQ(ParseCorrelationCsv(";a;b;c;;\r\na;1;0,3;0,4;;\r\nb;0,3;1;0,5;;\r\nc;0,4;0,5;1;;\r\n;;;;;\r\n", false, excel),
            MatrixCsv::Matrix)
      << excel.error;
  EXPECT_EQ(excel.varCount, 3);
  EXPECT_EQ(excel.matrix, (std::vector<double>{1, .3, .4, .3, 1, .5, .4, .5, 1}));
  CorrelationInput holes;
  // The upper half has .3 and .5 but lacks the value for a and c. A half that is partly filled is
  // not completed from the other one, even though .4 stands opposite. Column 4 counts the label
  // column.
  EXPECT_EQ(ParseCorrelationCsv(",a,b,c\na,1,.3,\nb,.3,1,.5\nc,.4,.5,1\n", false, holes), MatrixCsv::Refused);
  EXPECT_EQ(holes.error, "Zeile 2, Spalte 4: keine Zahl.") << "an empty cell outside an empty triangle";
  CorrelationInput diagonal;
  // The diagonal has no opposite cell and is not assumed to be 1, so a missing value there is
  // refused.
  EXPECT_EQ(ParseCorrelationCsv(",a,b\na,1\nb,.3\n", false, diagonal), MatrixCsv::Refused);
  EXPECT_EQ(diagonal.error, "Zeile 3, Spalte 3: keine Zahl.");
}

TEST(CorrelationCsv, OnlyTheMatrixFormIsTakenForAMatrix) {
  CorrelationInput in;
  // NotMatrix differs from Refused: it says that the text does not have the matrix form at all, as
  // with the raw data here, and is no error in a matrix.
  EXPECT_EQ(ParseCorrelationCsv(holzingerCsv(), false, in), MatrixCsv::NotMatrix);
  EXPECT_FALSE(LooksLikeMatrixCsv(holzingerCsv()));
  EXPECT_FALSE(LooksLikeMatrixCsv("id,a,b\n1,1,0\n2,0,1\n")) << "numbers in the first column are data";
  // Text in the first column is not enough; the row labels have to match the header, and Anna is
  // not a. In matrix_order.csv above the first label does match, so that file is taken for a
  // matrix and refused at its second label.
  EXPECT_FALSE(LooksLikeMatrixCsv("name,a,b\nAnna,1,0\nBert,0,1\n"));
  EXPECT_TRUE(LooksLikeMatrixCsv("\xEF\xBB\xBF,a,b\na,1,0\nb,0,1\n"));
  const char* afterBlankLines = "\r\n\r\n;a;b\r\na;1;0,5\r\nb;0,5;1\r\n";
  EXPECT_TRUE(LooksLikeMatrixCsv(afterBlankLines)) << "the delimiter is found from the header line";
  ASSERT_EQ(ParseCorrelationCsv(afterBlankLines, false, in), MatrixCsv::Matrix) << in.error;
  EXPECT_EQ(in.matrix[1], 0.5);
}

TEST(CsvReader, ASpreadsheetsTrailingDelimitersAndEmptyRowsAreNoColumnsAndNoCases) {
  TableRead t;
  ASSERT_TRUE(ReadCsvBuffer("a;b;Name;Leer;;\r\n1,5;2;x;;;\r\n;;;;;\r\n2,5;4;y;;;\r\n4;5;z;NA;;\r\n;;;;;\r\n;;;;\r\n",
                            t))
      << t.error;
  EXPECT_EQ(t.varCount, 2);
  EXPECT_EQ(t.validCases, 3);
  // Three of the six data rows consist of delimiters only, the last of them with one field fewer
  // than the header. They are left out of the cases read, not just of the valid ones.
  EXPECT_EQ(t.casesRead, 3) << "a row of delimiters only is no case";
  // Leer has a header, so it is named as skipped although its cells are empty or NA. The two
  // columns behind it come from the trailing delimiters alone.
  EXPECT_EQ(t.skipped, (std::vector<std::string>{"Name", "Leer"})) << "the columns without header and cells are not listed";
}

// The delimiter is judged on the header line alone whatever ends it: rows of decimal commas
// hold more commas than semicolons, so a CR-only file judged on more than its header fails.
TEST(CsvReader, TheDelimiterComesFromTheHeaderLineWithEveryLineEnd) {
  for (const std::string eol : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(eol));
    std::string csv = "a;b" + eol;
    // Each row has more commas than semicolons. The 20 rounds give 40 rows, and the first variable
    // sums to 20 * (1.25 + 3.75) = 100; reading its commas as delimiters would change both the
    // count and the sum.
    for (int i = 0; i < 20; ++i) csv += "1,25;2,5" + eol + "3,75;4,125" + eol;
    TableRead t;
    ASSERT_TRUE(ReadCsvBuffer(csv, t)) << t.error;
    EXPECT_EQ(t.varCount, 2);
    EXPECT_EQ(t.validCases, 40);
    EXPECT_DOUBLE_EQ(t.sums.sumX(1), 100.0);
  }
}

TEST(CsvReader, MemoryBuffersReadLikeFiles) {
  TableRead t;
  ASSERT_TRUE(ReadCsvBuffer("a;b\n1,5;2\n2,5;4\n4;5\n", t)) << t.error;
  EXPECT_EQ(t.varCount, 2);
  EXPECT_EQ(t.validCases, 3);
  // 1.5 + 2.5 + 4 = 8, with every term exact in binary.
  EXPECT_DOUBLE_EQ(t.sums.sumX(1), 8.0);
  TableRead bad;
  EXPECT_FALSE(ReadCsvBuffer("", bad));
  EXPECT_FALSE(bad.error.empty());
  TableRead longLine;  // the 1 MB limit of a record holds however the bytes arrive
  EXPECT_FALSE(ReadCsvBuffer("a,b\n1,2\n3," + std::string(std::size_t{2} << 20, '4') + "\n", longLine));
  EXPECT_EQ(longLine.error, cp("Zeile 3 ist länger als 1 MB."));
}

}  // namespace
}  // namespace zk
