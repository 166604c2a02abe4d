// The CSV pieces below the readers: record splitting (RFC 4180 quoting, line ends, data that
// arrives in pieces), delimiter detection, cell classification and header text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/csv_table.h"

namespace zk::input {
namespace {

// A scanner over one whole text, record by record.
struct WholeText {
  explicit WholeText(std::string t, char delimiter = ',') : text(std::move(t)) { scanner.delimiter = delimiter; }
  CsvScan next() { return scanner.next(text, pos, true, fields, lines); }
  std::string text;
  CsvScanner scanner;
  std::size_t pos = 0;
  long long lines = 0;
  std::vector<CsvField> fields;
};

// The fields of every record of text, unescaped, joined by "|"; records joined by "/".
std::string splitText(std::string_view text, char delimiter, CsvScan* last = nullptr) {
  WholeText w{std::string(text), delimiter};
  std::string out;
  for (;;) {
    const CsvScan st = w.next();
    if (last) *last = st;
    if (st != CsvScan::Record) break;
    if (!out.empty()) out += "/";
    for (std::size_t i = 0; i < w.fields.size(); ++i) out += (i ? "|" : "") + FieldText(w.text, w.fields[i]);
  }
  return out;
}

TEST(CsvScanner, SplitsRecordsAsRfc4180Says) {
  struct Case {
    const char* text;
    char delimiter;
    const char* fields;
  } cases[] = {
      {"a,b,c\n1,2,3\n", ',', "a|b|c/1|2|3"},
      {"a,b\r\n1,2\r\n", ',', "a|b/1|2"},                    // CR LF
      {"a,b\r1,2\r", ',', "a|b/1|2"},                        // old Mac line ends
      {"a,b\n1,2", ',', "a|b/1|2"},                          // no line end at the end
      {"\"x,y\",z\n", ',', "x,y|z"},                         // delimiter inside quotes
      {"\"say \"\"hi\"\"\",2\n", ',', "say \"hi\"|2"},       // doubled quotes
      {"\"two\nlines\",2\n", ',', "two\nlines|2"},           // line break inside quotes
      {"a;b\n1,5;2\n", ';', "a|b/1,5|2"},                    // the comma is no delimiter here
      {"a\tb c\n", '\t', "a|b c"},
      {",,\n", ',', "||"},                                   // empty fields
      {"\"\"\n", ',', ""},                                   // one empty quoted field
  };
  for (const Case& c : cases) EXPECT_EQ(splitText(c.text, c.delimiter), c.fields) << c.text;
}

TEST(CsvScanner, CountsLinesIncludingBreaksInsideQuotes) {
  WholeText w("a,b\n\"1\n2\",3\nx,y\n");
  ASSERT_EQ(w.next(), CsvScan::Record);
  EXPECT_EQ(w.lines, 1);
  ASSERT_EQ(w.next(), CsvScan::Record);
  EXPECT_EQ(w.lines, 3) << "the quoted field spans two lines";
  ASSERT_EQ(w.next(), CsvScan::Record);
  EXPECT_EQ(w.lines, 4);
  EXPECT_EQ(w.next(), CsvScan::End);

  // CR LF inside quotes ends one line, a CR alone one too.
  for (const char* text : {"a,b\r\n\"1\r\n2\",3\r\nx,y\r\n", "a,b\r\"1\r2\",3\rx,y\r"}) {
    WholeText v(text);
    for (const long long lines : {1, 3, 4}) {
      ASSERT_EQ(v.next(), CsvScan::Record) << testing::PrintToString(std::string(text));
      EXPECT_EQ(v.lines, lines) << testing::PrintToString(std::string(text));
    }
  }
}

TEST(CsvScanner, AsksForMoreWhereARecordMayGoOn) {
  // Each prefix of the text that ends inside a record must give NeedMore, never a wrong split.
  const std::string text = "a,\"b\"\"c\",d\r\n";
  for (std::size_t cut = 0; cut < text.size(); ++cut) {
    CsvScanner scanner;
    std::size_t pos = 0;
    long long lines = 0;
    std::vector<CsvField> fields;
    EXPECT_EQ(scanner.next(std::string_view(text).substr(0, cut), pos, false, fields, lines), CsvScan::NeedMore)
        << "cut at " << cut;
    EXPECT_EQ(pos, 0u);
  }
}

TEST(CsvScanner, RefusesOpenQuotesAndBinaryBytes) {
  CsvScan last = CsvScan::Record;
  splitText("a,b\n\"open,2\n", ',', &last);
  EXPECT_EQ(last, CsvScan::OpenQuote);
  splitText(std::string("a,b\n1,\0" "2\n", 8), ',', &last);
  EXPECT_EQ(last, CsvScan::BadByte);
  splitText("a,\"\x01\"\n", ',', &last);
  EXPECT_EQ(last, CsvScan::BadByte) << "also inside quotes";
}

// An unquoted field ends at its delimiter, line end or bad byte wherever that falls; tabs (in
// files of other delimiters), the DOS end-of-file mark and high bytes are ordinary text.
TEST(CsvScanner, AnUnquotedFieldEndsWhereverItsEndFalls) {
  struct Stop {
    char byte;
    const char* kind;  // "field", "line", "text" (ordinary), "bad"
  };
  for (const char delimiter : {',', ';', '\t'}) {
    const Stop stops[] = {{delimiter, "field"}, {'\n', "line"}, {'\r', "line"}, {'\x01', "bad"},
                          {delimiter == '\t' ? ',' : '\t', "text"}, {'\x1A', "text"}, {'\xE4', "text"}};
    for (const Stop& stop : stops)
      for (std::size_t k = 0; k <= 20; ++k) {
        const std::string head(k, 'x');
        const std::string text = head + stop.byte + "yz\n";
        SCOPED_TRACE(testing::Message() << "delimiter " << int(delimiter) << ", byte " << int(stop.byte) << " after " << k);
        CsvScan last = CsvScan::Record;
        const std::string fields = splitText(text, delimiter, &last);
        const std::string kind = stop.kind;
        if (kind == "bad") {
          EXPECT_EQ(last, CsvScan::BadByte);
          WholeText w{text, delimiter};
          w.next();
          EXPECT_EQ(w.scanner.badAt, k);
        } else if (kind == "field") {
          EXPECT_EQ(fields, head + "|yz");
        } else if (kind == "line") {
          EXPECT_EQ(fields, k ? head + "/yz" : "yz");  // an empty first record joins as nothing
        } else {
          EXPECT_EQ(fields, head + stop.byte + "yz");
        }
      }
  }
  EXPECT_EQ(splitText("a\tb\tc\x1A" "d\xE4\te,f\n", ','), "a\tb\tc\x1A" "d\xE4\te|f");
}

TEST(CsvTable, DelimiterFromTheHeader) {
  struct Case {
    const char* header;
    char delimiter;
  } cases[] = {
      {"a,b,c", ','}, {"a;b;c", ';'}, {"a\tb\tc", '\t'}, {"single", ','},
      {"\"a;b\",c", ','},     // a semicolon inside quotes does not count
      {"a;b,c;d", ';'},       // the most frequent wins
      {"a\tb;c", '\t'},       // a tie goes to the tab
  };
  for (const Case& c : cases) EXPECT_EQ(DetectDelimiter(c.header), c.delimiter) << c.header;
}

TEST(CsvTable, CellsAreNumbersMissingOrText) {
  struct Case {
    const char* cell;
    bool decimalComma;
    CellKind kind;
    double value;
  } cases[] = {
      {"3.25", false, CellKind::Number, 3.25},
      {" -1e3 ", false, CellKind::Number, -1000},
      {"+7", false, CellKind::Number, 7},
      {".5", false, CellKind::Number, 0.5},
      {"3,5", true, CellKind::Number, 3.5},     // German decimal comma with ';'
      {"3.5", true, CellKind::Number, 3.5},     // a point is still read
      {"3,5", false, CellKind::Text, 0},        // no decimal comma with ','
      {"1,2,3", true, CellKind::Text, 0},
      {"", false, CellKind::Missing, 0},
      {"  ", false, CellKind::Missing, 0},
      {"NA", false, CellKind::Missing, 0},
      {".", false, CellKind::Missing, 0},
      {"na", false, CellKind::Text, 0},
      {"inf", false, CellKind::Text, 0},
      {"nan", false, CellKind::Text, 0},
      {"1e999", false, CellKind::Text, 0},      // beyond the range of a double
      {"12abc", false, CellKind::Text, 0},
      {"Meier", false, CellKind::Text, 0},
  };
  for (const Case& c : cases) {
    const std::string text = c.cell;
    CsvField f;
    f.length = text.size();
    double v = 0;
    EXPECT_EQ(ClassifyCell(text, f, c.decimalComma, v), c.kind) << "[" << c.cell << "]";
    if (c.kind == CellKind::Number) {
      EXPECT_EQ(v, c.value) << c.cell;
    }
  }
  // A quoted number is a number; quotes with escapes or text after them are text.
  WholeText w("\"2.5\",\"a\"\"b\",\"1\"x");
  ASSERT_EQ(w.next(), CsvScan::Record);
  ASSERT_EQ(w.fields.size(), 3u);
  double v = 0;
  EXPECT_EQ(ClassifyCell(w.text, w.fields[0], false, v), CellKind::Number);
  EXPECT_EQ(v, 2.5);
  EXPECT_EQ(ClassifyCell(w.text, w.fields[1], false, v), CellKind::Text);
  EXPECT_EQ(ClassifyCell(w.text, w.fields[2], false, v), CellKind::Text);
}

TEST(CsvTable, HeaderTextInCodePage437) {
  EXPECT_EQ(TextToCp437("Gr\xC3\xB6\xC3\x9F" "e"), "Gr\x94\xE1" "e") << "UTF-8";
  EXPECT_EQ(TextToCp437("Gr\xF6\xDF" "e"), "Gr\x94\xE1" "e") << "Windows-1252 from an old spreadsheet";
  EXPECT_EQ(TextToCp437("a\xC3").size(), 2u) << "a cut UTF-8 sequence is read as Windows-1252";
  EXPECT_EQ(WithoutBom("\xEF\xBB\xBF" "a,b"), "a,b");
  EXPECT_EQ(WithoutBom("a,b"), "a,b");
}

// Texts written back out (the row ids of the score file) keep every character.
TEST(CsvTable, TextKeptAsUtf8) {
  struct Case {
    const char* in;
    const char* out;
    const char* what;
  };
  for (const Case& c : {Case{"\xC5\x81\xC3\xB3" "d\xC5\xBA \xE2\x82\xAC", "\xC5\x81\xC3\xB3" "d\xC5\xBA \xE2\x82\xAC", "UTF-8 beyond code page 437"},
                        Case{"Gr\xF6\xDF" "e \x80", "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC", "Windows-1252"},
                        Case{"P 17", "P 17", "ASCII"}})
    EXPECT_EQ(TextToUtf8(c.in), c.out) << c.what;
}

}  // namespace
}  // namespace zk::input
