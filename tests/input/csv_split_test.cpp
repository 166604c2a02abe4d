// The CSV table read on all cores: the rows cut into parts at record starts, the parts summed on
// their own and merged in file order. The same sums bit for bit from one thread and from many,
// and from a mapped file, a file only read and bytes in memory; the same statistics as one part;
// messages that keep their true line numbers; and a mapped file cut while it is read refused.
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <random>
#include <utility>
#include <string>

#include "input/csv_reader.h"
#include "platform/cp437.h"
#include "tests/input/input_test_support.h"

namespace zk {
namespace {

using input::CsvSplit;
using input::MemorySource;
using input::TableRead;

// About 2.5 MB of four numeric columns around 1000 (so the origins matter), a text column whose
// quoted cells hold delimiters and line breaks now and then (in every 50th row from quotedFrom
// on), a stray text cell every 9 000 rows, and rows with missing cells. With strayQuotes the
// text column also holds quotes that neither open nor close a field now and then (12" and a
// quoted field with text after it), which the scanner alone decides.
std::string sampleTable(char eol = '\n', int quotedFrom = 0, bool strayQuotes = false) {
  std::mt19937 gen(11);
  std::normal_distribution<double> d(0.0, 1.0);
  std::string csv = "a,b,c,d,name";
  csv += eol;
  for (int r = 0; r < 60000; ++r) {
    const double g = d(gen);
    for (int k = 0; k < 4; ++k) {
      if (r % 9000 == 4321 && k == 2) {
        csv += "x?";
      } else if (r % 97 != 13 || k != 1) {
        csv += std::to_string(1000.0 + 0.7 * g + 0.5 * d(gen));
      }
      csv += ',';
    }
    if (strayQuotes && r % 7000 == 123) csv += "12\" Zoll";
    else if (strayQuotes && r % 7000 == 456) csv += "\"ab\"c";
    else csv += r >= quotedFrom && r % 50 == 0 ? "\"Zeile\nmit, Umbruch\"" : "n" + std::to_string(r);
    csv += eol;
  }
  return csv;
}

bool read(const std::string& csv, const CsvSplit& split, TableRead& t) {
  MemorySource src(csv);
  return input::ReadCsvTable(src, t, {}, split);
}

// Two tables read alike: the same counts, stray cells and sums to the last bit.
void expectSameBits(const TableRead& a, const TableRead& b) {
  ASSERT_EQ(a.varCount, b.varCount);
  EXPECT_EQ(a.validCases, b.validCases);
  EXPECT_EQ(a.casesRead, b.casesRead);
  EXPECT_EQ(a.strayCells, b.strayCells);
  for (int i = 1; i <= a.varCount; ++i) {
    EXPECT_EQ(a.sums.sumDev(i), b.sums.sumDev(i));
    for (int j = i; j <= a.varCount; ++j) EXPECT_EQ(a.sums.sumDevProduct(i, j), b.sums.sumDevProduct(i, j));
  }
}

TEST(CsvSplit, OneThreadAndManyGiveTheSameBits) {
  // Quotes nowhere, everywhere, only late (the windows before are cut at line feeds), and
  // stray quotes among them.
  for (const int quotedFrom : {1 << 30, 0, 52000, -1}) {
    SCOPED_TRACE(testing::Message() << "quoted from row " << quotedFrom);
    const std::string csv = sampleTable('\n', std::max(quotedFrom, 0), quotedFrom < 0);
    TableRead one, many;
    ASSERT_TRUE(read(csv, {1, 4096, 1}, one)) << one.error;
    ASSERT_TRUE(read(csv, {8, 4096, 1}, many)) << many.error;
    ASSERT_EQ(one.varCount, 4);
    EXPECT_EQ(one.validCases, many.validCases);
    EXPECT_EQ(one.casesRead, 60000);
    EXPECT_EQ(one.strayCells, many.strayCells);
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(one.sums.sumDev(i), many.sums.sumDev(i));
      for (int j = i; j <= 4; ++j) EXPECT_EQ(one.sums.sumDevProduct(i, j), many.sums.sumDevProduct(i, j));
    }
  }
}

// A source that can only be read (as a file that cannot be mapped): its windows are copies.
class ReadOnlySource final : public input::ByteSource {
 public:
  explicit ReadOnlySource(std::string_view bytes) : memory_(bytes) {}
  std::size_t read(char* dst, std::size_t n) override { return memory_.read(dst, n); }
  bool rewind() override { return memory_.rewind(); }
  bool failed() const override { return false; }

 private:
  MemorySource memory_;
};

// A source whose bytes are in memory until its mapping is dropped, as a mapped file's.
class MappedLikeSource final : public input::ByteSource {
 public:
  explicit MappedLikeSource(std::string_view bytes) : bytes_(bytes), memory_(bytes) {}
  std::size_t read(char* dst, std::size_t n) override { return memory_.read(dst, n); }
  bool rewind() override { return memory_.rewind(); }
  bool failed() const override { return false; }
  std::string_view inMemory() const override { return mapped_ ? bytes_ : std::string_view(); }
  bool dropMapping() override {
    ++drops;
    return std::exchange(mapped_, false);
  }
  int drops = 0;

 private:
  std::string_view bytes_;
  MemorySource memory_;
  bool mapped_ = true;
};

// Memory that runs out while the mapping is held (an address-space limit) is tried once more
// from read windows on one thread: the whole table, its sinks told to start again. Memory that
// runs out then too gives the message.
TEST(CsvSplit, MemoryRunningOutWithTheMappingIsTriedAgainFromReadWindows) {
  const std::string csv = sampleTable();
  TableRead plain;
  ASSERT_TRUE(read(csv, {}, plain)) << plain.error;
  for (const bool failsAgain : {false, true}) {
    SCOPED_TRACE(failsAgain ? "fails again" : "fails once");
    MappedLikeSource src(csv);
    long long taken = 0;
    int restarts = 0, failures = 0;
    TableRead t;
    t.sums.setCaseSink([&](const double*) {
      if (taken == 30000 && (failures == 0 || failsAgain)) {
        ++failures;
        throw std::bad_alloc();
      }
      ++taken;
    });
    input::TableProgress progress;
    progress.restart = [&] {
      taken = 0;
      ++restarts;
    };
    const bool ok = input::ReadCsvTable(src, t, progress);
    EXPECT_EQ(src.drops, 1);
    if (failsAgain) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(t.error, cp("Nicht genügend Speicher für die Summen!"));
      continue;
    }
    ASSERT_TRUE(ok) << t.error;
    EXPECT_GE(restarts, 1);
    EXPECT_EQ(taken, plain.validCases);
    expectSameBits(t, plain);
  }
}

TEST(CsvSplit, AMappedFileAFileReadAndMemoryGiveTheSameBits) {
  for (const int quotedFrom : {1 << 30, 52000}) {
    SCOPED_TRACE(testing::Message() << "quoted from row " << quotedFrom);
    const std::string csv = sampleTable('\n', quotedFrom);
    const std::string path = test::scratchPath("split.csv");
    test::writeFile(path, csv);
    for (const CsvSplit& split : {CsvSplit{}, CsvSplit{8, 4096, 1}}) {
      input::FileSource file;
      ASSERT_TRUE(file.open(path));
      ASSERT_EQ(file.inMemory().size(), csv.size()) << "the file is mapped";
      ReadOnlySource copied(csv);
      MemorySource inMemory(csv);
      TableRead mapped, read, memory;
      ASSERT_TRUE(input::ReadCsvTable(file, mapped, {}, split)) << mapped.error;
      ASSERT_TRUE(input::ReadCsvTable(copied, read, {}, split)) << read.error;
      ASSERT_TRUE(input::ReadCsvTable(inMemory, memory, {}, split)) << memory.error;
      SCOPED_TRACE(testing::Message() << "parts of " << split.partBytes << " bytes");
      EXPECT_EQ(mapped.casesRead, 60000);
      {
        SCOPED_TRACE("read");
        expectSameBits(mapped, read);
      }
      SCOPED_TRACE("memory");
      expectSameBits(mapped, memory);
    }
  }
}

// A record longer than 1 MB far into the file stops the read at its own line, however the window
// before it ends, from memory and from a source only read.
TEST(CsvSplit, ARecordLongerThanOneMegabyteIsNamedByItsLine) {
  std::string csv = "a,b\n";
  for (int r = 0; r < 150000; ++r) csv += std::to_string(r % 13) + "," + std::to_string(r % 7) + "\n";
  csv += "1," + std::string(std::size_t{3} << 19, '7') + "\n3,4\n";  // line 150 002, 1.5 MB
  for (const CsvSplit& split : {CsvSplit{}, CsvSplit{0, 4096, 1}}) {
    SCOPED_TRACE(testing::Message() << "windows of " << split.windowBytes << " bytes");
    MemorySource inMemory(csv);
    ReadOnlySource copied(csv);
    for (input::ByteSource* src : {static_cast<input::ByteSource*>(&inMemory), static_cast<input::ByteSource*>(&copied)}) {
      TableRead t;
      EXPECT_FALSE(input::ReadCsvTable(*src, t, {}, split));
      EXPECT_EQ(t.error, cp("Zeile 150002 ist länger als 1 MB."));
    }
  }
}

// A mapped file cut while it is read (before the full pass, or within it) gives the message of a
// changed file, not a crash nor a partial data set.
TEST(CsvSplit, AMappedFileCutWhileItIsReadIsRefused) {
  const std::string csv = sampleTable('\n', 1 << 30);
  for (const bool withinThePass : {false, true}) {
    SCOPED_TRACE(withinThePass ? "within the pass" : "before the pass");
    const std::string path = test::scratchPath("cut_while_read.csv");
    test::writeFile(path, csv);
    input::FileSource file;
    ASSERT_TRUE(file.open(path));
    bool cut = false;
    auto cutNow = [&] {
      if (!cut) std::filesystem::resize_file(path, 20000);
      cut = true;
    };
    input::TableProgress progress;
    if (withinThePass) progress.count = [&](long long, long long) { cutNow(); };
    else progress.variable = [&](int, std::string_view, std::string_view) { cutNow(); };
    TableRead t;
    // One thread: the parts after the cut are surely read after it.
    EXPECT_FALSE(input::ReadCsvTable(file, t, progress, {1, 1 << 16, 1}));
    EXPECT_TRUE(cut);
    EXPECT_EQ(t.error, platform::changedWhileReadText());
  }
}

TEST(CsvSplit, ManyPartsGiveTheStatisticsOfOnePart) {
  // Line ends of every kind: LF, CR LF, and CR alone (no line feed to cut at); quotes that all
  // open or close fields, and quotes elsewhere too.
  for (const bool strayQuotes : {false, true})
  for (const char* eol : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(eol)) + (strayQuotes ? ", stray quotes" : ""));
    std::string csv = sampleTable('\n', 0, strayQuotes);
    if (std::string(eol) != "\n") {
      std::string other;
      for (char c : csv) other += c == '\n' ? std::string(eol) : std::string(1, c);
      csv = other;
    }
    TableRead whole, parts;
    ASSERT_TRUE(read(csv, {1, std::size_t{1} << 30, std::size_t{1} << 30}, whole)) << whole.error;
    ASSERT_TRUE(read(csv, {0, 1000, 1}, parts)) << parts.error;
    EXPECT_EQ(whole.casesRead, parts.casesRead);
    EXPECT_EQ(whole.validCases, parts.validCases);
    EXPECT_EQ(whole.shortRows, parts.shortRows);
    EXPECT_EQ(whole.strayCount, parts.strayCount);
    for (int i = 1; i <= 4; ++i)
      for (int j = i; j <= 4; ++j) {
        const double a = whole.sums.coDeviation(i, j), b = parts.sums.coDeviation(i, j);
        EXPECT_NEAR(a, b, 1e-9 * std::fabs(a)) << i << "," << j;
      }
  }
}

TEST(CsvSplit, MessagesNameTheLineInTheFile) {
  // Each row is one line, but every 50th has a quoted line break, so row r (0-based) starts on
  // line 2 + r + r / 50 rounded up, whatever the line ends: a CR alone (inside the quotes too)
  // ends a line as LF and CR LF do.
  auto lineOfRow = [](int r) { return 2 + r + (r + 49) / 50; };
  for (const std::string eol : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(eol));
    std::string csv;
    for (char c : sampleTable()) csv += c == '\n' ? eol : std::string(1, c);
    TableRead t;
    ASSERT_TRUE(read(csv, {0, 512, 1}, t)) << t.error;
    ASSERT_EQ(t.strayCount, 7);
    EXPECT_EQ(t.strayCells.front(), "Zeile " + std::to_string(lineOfRow(4321)) + ", Spalte 3 (c): \"x?\"");
    EXPECT_EQ(t.strayCells.back(), "Zeile " + std::to_string(lineOfRow(3 * 9000 + 4321)) + ", Spalte 3 (c): \"x?\"");

    // A row with too many fields far into the file stops the read at its own line; so does a
    // control byte in a cell.
    for (const std::string& cells : {std::string(",1,2"), std::string(",\x01")}) {
      std::string bad = csv;
      const std::size_t at = bad.find(",n40001" + eol);
      ASSERT_NE(at, std::string::npos);
      bad.insert(at, cells);
      TableRead b;
      EXPECT_FALSE(read(bad, {0, 512, 1}, b));
      const std::string where = "Zeile " + std::to_string(lineOfRow(40001)) + (cells == ",1,2" ? " hat" : ":");
      EXPECT_EQ(b.error.substr(0, where.size()), where) << b.error;
    }

    // Rows with too few fields are counted as missing, the first named by its line, on one
    // thread and on many.
    std::string shortRows = csv;
    for (const char* row : {",n50001", ",n40001"}) shortRows.erase(shortRows.find(row + eol), std::string(row).size());
    for (const int threads : {1, 0}) {
      TableRead s;
      ASSERT_TRUE(read(shortRows, {threads, 512, 1}, s)) << s.error;
      EXPECT_EQ(s.shortRows, 2);
      EXPECT_EQ(s.firstShortLine, lineOfRow(40001)) << threads << " threads";
    }
  }
}

}  // namespace
}  // namespace zk
