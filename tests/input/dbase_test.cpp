// The dBase III layer and reader: tables written by an independent writer (python3-dbf, see
// scripts/make_samples.py), byte-patched variants of them, the sample table against the
// reference results, and damaged files that must end with a message and leave the set alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "input/survey_load.h"
#include "input/coordinates.h"
#include "input/dbase_reader.h"
#include "input/dbf_file.h"
#include "input/real48.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/text.h"
#include "reader_screens/reader_loads.h"
#include "reader_screens/reader_screen.h"
#include "tests/input/input_test_support.h"

namespace zk {
namespace {

using namespace input;
using test::MessageLog;

// DbfOpen takes this path with its .dbf ending, while ReadDbase is given the same path without it,
// as in fixture("mixed").
std::string fixture(const std::string& name) { return test::sourceDir() + "/tests/input/fixtures/" + name; }

// A copy of a fixture with some bytes changed, written under a scratch name; returns the path.
std::string patched(const std::string& from, const std::string& to, std::size_t at, const std::string& bytes,
                    std::size_t cutTo = std::string::npos) {
  // The bytes overwrite as many as they are long, so everything behind them keeps its offset. An
  // empty string changes nothing, which leaves cutTo to act alone.
  std::string b = test::readFile(fixture(from));
  b.replace(at, bytes.size(), bytes);
  // The cut comes after the patch and counts from the start of the file, so cutTo is the size of
  // the finished copy.
  if (cutTo != std::string::npos) b.resize(cutTo);
  const std::string path = test::scratchPath(to);
  test::writeFile(path, b);
  return path;
}

// Gives the value a number has after a trip through the shorter real format. The expected value
// for 0.1 needs it, because 0.1 has no exact binary form; 12.5 and -1500 fit exactly and are
// written as they are.
double asReal48(double v) { return fromReal48(toReal48(v)); }

TEST(DbfFile, HeaderAndFieldsOfAMixedTable) {
  DbfFile f;
  ASSERT_EQ(DbfOpen(f, fixture("mixed.dbf")), kDbfOk) << f.errorText;
  EXPECT_FALSE(f.hasMemo);
  EXPECT_EQ(f.recordCount, 6u);
  EXPECT_EQ(f.fieldCount, 6);
  // 225 bytes: the fixed 32-byte header, one 32-byte descriptor for each of the six fields, and
  // the terminator byte.
  EXPECT_EQ(f.headerLength, 32 + 6 * 32 + 1);
  // 44 bytes: the deletion flag, then the widths of the six fields.
  EXPECT_EQ(f.recordLength, 1 + 12 + 8 + 9 + 3 + 5 + 6);
  EXPECT_EQ(f.dateText.size(), 8u);
  // Offsets count from the start of the record with its deletion flag, so the first field is at 1
  // and each next one at the previous offset plus length: 1 + 12 = 13, 13 + 8 = 21.
  struct Expect {
    const char* name;
    char type;
    int length, decimals, offset;
  } fields[] = {{"NAME", 'C', 12, 0, 1},      {"GEBOREN", 'D', 8, 0, 13}, {"GEWICHT_KG", 'N', 9, 2, 21},
                {"ALTER", 'N', 3, 0, 30},     {"BEMERKUNG", 'C', 5, 0, 33}, {"GROESSE", 'N', 6, 1, 38}};
  // The table's fields are numbered from 1, the expectations from 0.
  for (int i = 1; i <= 6; ++i) {
    const Expect& e = fields[i - 1];
    EXPECT_EQ(f.fields[i].name.str(), e.name);
    EXPECT_EQ(f.fields[i].type, e.type);
    EXPECT_EQ(f.fields[i].length, e.length);
    EXPECT_EQ(f.fields[i].decimals, e.decimals);
    EXPECT_EQ(f.fields[i].offset, e.offset);
  }
  EXPECT_EQ(DbfClose(f), kDbfOk);
}

TEST(DbfFile, RecordsByNumberAndFieldsAsNumbers) {
  DbfFile f;
  ASSERT_EQ(DbfOpen(f, fixture("mixed.dbf")), kDbfOk);
  double v = 0;
  ASSERT_EQ(DbfReadRecord(f, 1), kDbfOk);
  EXPECT_EQ(DbfGetNumber(f, 3, v), kDbfOk);
  EXPECT_EQ(v, 61.5);
  EXPECT_EQ(DbfGetNumber(f, 6, v), kDbfOk);
  EXPECT_EQ(v, 170.0);
  EXPECT_EQ(DbfGetNumber(f, 1, v), kDbfBadNumber) << "a name is no number";
  EXPECT_EQ(f.errorText, "Falsche Zahldarstellung");
  ASSERT_EQ(DbfReadRecord(f, 2), kDbfOk);
  EXPECT_EQ(DbfGetNumber(f, 3, v), kDbfMissing) << "empty numeric field";
  EXPECT_EQ(f.errorText, "Missing value");
  ASSERT_EQ(DbfReadRecord(f, 3), kDbfOk);
  EXPECT_EQ(DbfGetNumber(f, 3, v), kDbfOk);
  // At this level the missing-value number is an ordinary value with kDbfOk; just the blank field
  // gives kDbfMissing. Leaving such a record out is the work of ReadDbase.
  EXPECT_EQ(v, kDbfMissingValue);
  ASSERT_EQ(DbfReadRecord(f, 6), kDbfOk);
  // A deleted record is still read without an error, so a caller has to ask for the flag itself.
  EXPECT_TRUE(f.recordDeleted());
  // Record numbers run from 1 to recordCount, here 6; the numbers directly outside both ends are
  // refused.
  EXPECT_EQ(DbfReadRecord(f, 0), kDbfBadRecordNumber);
  EXPECT_EQ(DbfReadRecord(f, 7), kDbfBadRecordNumber);
  EXPECT_EQ(f.errorText, "falsche Satznummer");
  DbfClose(f);

  // Field texts of record 1, field 3 (9 characters at record offset 21).
  const std::size_t at = 32 + 6 * 32 + 1 + 21;
  // Each text fills the nine characters of the field exactly. Blanks around a number are accepted,
  // a field of blanks or NULs is missing, and a comma, a second point or asterisks are a bad
  // number. The value counts just in the rows with kDbfOk.
  struct Row {
    const char* text;
    int code;
    double value;
  } rows[] = {{"   12.5  ", kDbfOk, 12.5}, {"      1,5", kDbfBadNumber, 0}, {"         ", kDbfMissing, 0},
              {"\0\0\0\0\0\0\0\0\0", kDbfMissing, 0}, {"  -1.5e3 ", kDbfOk, -1500}, {"   1.2.3 ", kDbfBadNumber, 0},
              {" 0.1     ", kDbfOk, asReal48(0.1)}, {"*********", kDbfBadNumber, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    DbfFile g;
    // The explicit length 9 keeps the row of NULs, which would otherwise become an empty string
    // and patch nothing.
    ASSERT_EQ(DbfOpen(g, patched("mixed.dbf", "field.dbf", at, std::string(r.text, 9))), kDbfOk);
    ASSERT_EQ(DbfReadRecord(g, 1), kDbfOk);
    EXPECT_EQ(DbfGetNumber(g, 3, v), r.code);
    if (r.code == kDbfOk) {
      EXPECT_EQ(v, r.value);
    }
  }
}

TEST(DbfFile, OddHeadersAndCutRecords) {
  std::vector<std::string> diagnostics;
  // Complaints about a header do not change the return code, so the hook is how the test sees
  // them.
  setDbfDiagnosticHook([&](std::string_view t) { diagnostics.emplace_back(t); });
  DbfFile f;
  // Version byte 0x30 is read all the same; the complaint goes to the hook.
  ASSERT_EQ(DbfOpen(f, patched("mixed.dbf", "v30.dbf", 0, "\x30")), kDbfOk);
  EXPECT_EQ(diagnostics, std::vector<std::string>{"Not a valid dBASE III File."});
  ASSERT_EQ(DbfReadRecord(f, 1), kDbfOk);
  DbfClose(f);
  // Version 0x83 announces a memo file.
  ASSERT_EQ(DbfOpen(f, patched("mixed.dbf", "memo.dbf", 0, "\x83")), kDbfOk);
  EXPECT_TRUE(f.hasMemo);
  DbfClose(f);
  // An unknown field type is reported and the field stays in the list.
  diagnostics.clear();
  // 32 + 32 + 11 skips the file header and the first descriptor and lands on the type byte of the
  // second one, GEBOREN.
  ASSERT_EQ(DbfOpen(f, patched("mixed.dbf", "type.dbf", 32 + 32 + 11, "Q")), kDbfOk);
  EXPECT_EQ(diagnostics, std::vector<std::string>{"Invalid Type in Field GEBOREN"});
  EXPECT_EQ(f.fieldCount, 6);
  DbfClose(f);
  // The lambda refers to the local vector, so the hook is taken off while the vector still exists.
  setDbfDiagnosticHook(nullptr);

  // The last record cut short.
  const std::size_t size = test::readFile(fixture("mixed.dbf")).size();
  // Nothing is patched here, the file just loses ten bytes. That is less than one 44-byte record,
  // so the table opens, record 5 is whole and record 6 is the short one.
  ASSERT_EQ(DbfOpen(f, patched("mixed.dbf", "cut.dbf", 0, "", size - 10)), kDbfOk);
  EXPECT_EQ(DbfReadRecord(f, 5), kDbfOk);
  EXPECT_EQ(DbfReadRecord(f, 6), kDbfRecordShort);
  EXPECT_EQ(f.errorText, "Datensatz in Datei zu kurz");
  DbfClose(f);

  // A NUL after the terminator that the header length leaves out: the records start after it.
  std::string b = test::readFile(fixture("mixed.dbf"));
  const std::size_t header = 32 + 6 * 32 + 1;
  // All records move back by one byte while the length stored in the header stays 225.
  b.insert(header, 1, '\0');
  test::writeFile(test::scratchPath("pad.dbf"), b);
  ASSERT_EQ(DbfOpen(f, test::scratchPath("pad.dbf")), kDbfOk);
  // The corrected length, 226, is what the records are located by. With 225, field 3 of record 1
  // would start on the last byte of the date before it, and the 61.5 below would not come out.
  EXPECT_EQ(f.headerLength, static_cast<int>(header) + 1);
  double v = 0;
  ASSERT_EQ(DbfReadRecord(f, 1), kDbfOk);
  EXPECT_EQ(DbfGetNumber(f, 3, v), kDbfOk);
  EXPECT_EQ(v, 61.5);
  DbfClose(f);

  struct Bad {
    const char* what;
    std::string bytes;
  } bad[] = {
      {"shorter than the header", test::readFile(fixture("mixed.dbf")).substr(0, 20)},
      {"descriptors cut off", test::readFile(fixture("mixed.dbf")).substr(0, 100)},
      {"fields longer than the record", [] {
         std::string s = test::readFile(fixture("mixed.dbf"));
         // Bytes 10 and 11 hold the record length, low byte first. The fields and the deletion
         // flag need 44.
         s[10] = 5;  // record length 5
         s[11] = 0;
         return s;
       }()},
  };
  // The 20 bytes end inside the 32-byte file header; the 100 bytes end four bytes into the third
  // descriptor, which starts at 96.
  for (const Bad& c : bad) {
    SCOPED_TRACE(c.what);
    test::writeFile(test::scratchPath("bad.dbf"), c.bytes);
    DbfFile g;
    EXPECT_EQ(DbfOpen(g, test::scratchPath("bad.dbf")), kDbfBadHeader);
    EXPECT_EQ(g.errorText, "Fehler im DBase-Header.");
  }
  // A file that is not there has its own code and text, apart from those of a damaged header.
  DbfFile missing;
  EXPECT_EQ(DbfOpen(missing, test::scratchPath("nicht-da.dbf")), kDbfNotFound);
  EXPECT_EQ(missing.errorText, "Datei nicht gefunden");
}

// The table's bytes in memory read as the file does: header, fields, every record and number,
// and the codes of cut or damaged tables.
TEST(DbfFile, BytesInMemoryReadLikeTheFile) {
  const std::string mixed = test::readFile(fixture("mixed.dbf"));
  struct Case {
    const char* what;
    std::string bytes;
  } const cases[] = {
      {"the sample table", test::readFile(test::sourceDir() + "/data/holz9.dbf")},
      {"text, date and logical fields", mixed},
      {"the last record cut short", mixed.substr(0, mixed.size() - 10)},
      {"descriptors cut off", mixed.substr(0, 100)},
      {"nothing", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::writeFile(test::scratchPath("same.dbf"), c.bytes);
    DbfFile file, memory;
    // The file's result is the yardstick: the buffer must give the same code, also for tables that
    // do not open. Those have no records to compare and end here.
    const int opened = DbfOpen(file, test::scratchPath("same.dbf"));
    ASSERT_EQ(DbfOpenBuffer(memory, c.bytes), opened);
    if (opened != kDbfOk) continue;
    ASSERT_EQ(memory.recordCount, file.recordCount);
    ASSERT_EQ(memory.fieldCount, file.fieldCount);
    ASSERT_EQ(memory.headerLength, file.headerLength);
    // Runs one number past the last record, so that the refusal is compared too.
    for (std::uint32_t r = 1; r <= file.recordCount + 1; ++r) {
      ASSERT_EQ(DbfReadRecord(memory, r), DbfReadRecord(file, r)) << "record " << r;
      ASSERT_EQ(memory.record, file.record) << "record " << r;
      for (int k = 1; k <= file.fieldCount; ++k) {
        // Both start at the same -1, so the comparison also holds where a call leaves its output
        // alone, and fails if just one of the two writes it.
        double a = -1, b = -1;
        ASSERT_EQ(DbfGetNumber(memory, k, a), DbfGetNumber(file, k, b)) << "record " << r << " field " << k;
        EXPECT_EQ(a, b) << "record " << r << " field " << k;
      }
    }
  }
}

// Adds nothing to the shared fixture; it gives the tests of ReadDbase a suite name of their own.
class DbaseReader : public test::ReaderTest {};

TEST_F(DbaseReader, SampleTableGivesTheReferenceResults) {
  MessageLog log;
  AnalysisSet& s = analysisSet();
  const std::string base = test::sourceDir() + "/data/holz9";
  ASSERT_TRUE(ReadDbase(s, base)) << log.all();
  EXPECT_TRUE(log.contains(cp("DBasedaten sind eingelesen.\\ Bitte Enter drücken...")));
  EXPECT_EQ(s.caseCount, 301);
  ASSERT_EQ(s.varCount, 9);
  EXPECT_EQ(s.varNames[1].str(), "X1");
  EXPECT_EQ(s.description.str(), " -kein Rohdateninfo -");
  const auto sd = test::referenceTable("holzinger9_sd.csv");
  const auto cor = test::referenceTable("holzinger9_cor.csv");
  for (int i = 1; i <= 9; ++i) {
    // The set counts variables from 1, the reference tables rows and columns from 0; the standard
    // deviation is in column 1 of its table.
    EXPECT_NEAR(s.stdDevs[i], sd[i - 1][1], 1e-10) << i;
    for (int j = 1; j <= 9; ++j) EXPECT_NEAR(s.corrMatrix[i][j], cor[i - 1][j - 1], 1e-10) << i << "," << j;
  }
  ASSERT_TRUE(ComputeCoordinates(s));
  test::expectProductsReproduce(s, cor, 1e-10);
}

TEST_F(DbaseReader, OnlyNumericFieldsOfCompleteUndeletedRecordsCount) {
  MessageLog log;
  AnalysisSet& s = analysisSet();
  ASSERT_TRUE(ReadDbase(s, fixture("mixed"))) << log.all();
  // Of the six fields the three of type N become variables; the two text fields and the date are
  // passed over.
  ASSERT_EQ(s.varCount, 3);
  // The name is cut to eight characters, and the label keeps the field name whole.
  EXPECT_EQ(s.varNames[1].str(), "GEWICHT_");
  EXPECT_EQ(s.varLabels[1].str(), "GEWICHT_KG");
  EXPECT_EQ(s.varNames[2].str(), "ALTER");
  EXPECT_EQ(s.varNames[3].str(), "GROESSE");
  // Anna, Dora and Emil; Bert has an empty field, Cora -99999, Fritz is deleted.
  EXPECT_EQ(s.caseCount, 3);
  // The expected figures are worked out here from the weights and ages of the three complete
  // records, independently of the reader.
  const double w[] = {61.5, 70.25, 80.0}, a[] = {34, 28, 45};
  double mw = 0, ma = 0;
  for (int k = 0; k < 3; ++k) mw += w[k] / 3, ma += a[k] / 3;
  double sww = 0, saa = 0, swa = 0;
  for (int k = 0; k < 3; ++k) {
    sww += (w[k] - mw) * (w[k] - mw);
    saa += (a[k] - ma) * (a[k] - ma);
    swa += (w[k] - mw) * (a[k] - ma);
  }
  // The standard deviation divides by n - 1 = 2: the squares add up to about 171.29, which gives
  // about 9.25. In the correlation below the divisor cancels, so the plain sums are enough.
  EXPECT_NEAR(s.stdDevs[1], std::sqrt(sww / 2), 1e-10);
  EXPECT_NEAR(s.corrMatrix[1][2], swa / std::sqrt(sww * saa), 1e-10);
  EXPECT_NEAR(s.corrMatrix[2][1], s.corrMatrix[1][2], 1e-15);
}

// A missing-value code counts in a dBase table as in the CSV of the same data: the value 5,
// frequent in the sample, makes the same records incomplete.
TEST_F(DbaseReader, MissingValueCodesCountAsInTheCsv) {
  input::RawChoices raw;
  raw.table.missingCodes = {5};
  MessageLog log;
  AnalysisSet& s = analysisSet();
  ASSERT_TRUE(ReadTable(s, test::referenceDir() + "/holzinger9.csv", nullptr, &raw)) << log.all();
  // The next read replaces the set, so the count from the CSV has to be kept first.
  const std::int64_t csvCases = s.caseCount;
  ASSERT_TRUE(ReadDbase(s, test::sourceDir() + "/data/holz9", &raw)) << log.all();
  // The sample has 301 cases. Without this check the two counts would also agree if both readers
  // ignored the code.
  EXPECT_LT(csvCases, 300);
  EXPECT_EQ(s.caseCount, csvCases);
}

// A field with one value only among the complete records is left out with a note naming it.
TEST_F(DbaseReader, AFieldWithOneValueOnlyIsLeftOutAndNamed) {
  std::string b = test::readFile(fixture("mixed.dbf"));
  const std::size_t rec = 32 + 6 * 32 + 1, len = 44, height = 39;  // GROESSE: the record's last 5 bytes
  // All six records get the same height, the deleted and incomplete ones too. The field is six
  // wide and starts at 38, so its first byte stays as it was.
  for (std::size_t r = 0; r < 6; ++r) b.replace(rec + r * len + height, 5, "170.0");
  const std::string base = test::scratchPath("konstant");
  test::writeFile(base + ".dbf", b);
  MessageLog log;
  AnalysisSet& s = analysisSet();
  ASSERT_TRUE(ReadDbase(s, base)) << log.all();
  ASSERT_EQ(s.varCount, 2);
  EXPECT_EQ(s.varNames[2].str(), "ALTER");
  EXPECT_EQ(s.caseCount, 3);
  EXPECT_TRUE(log.contains(cp("Variable GROESSE hat keine Streuung: übersprungen."))) << log.all();
}

// A field without a value in any record (-99999 throughout) is left out with a note naming it
// and the file, instead of leaving no complete record.
TEST_F(DbaseReader, AFieldWithoutAnyValueIsLeftOutAndNamed) {
  MessageLog log;
  AnalysisSet& s = analysisSet();
  ASSERT_TRUE(ReadDbase(s, fixture("allmissing"))) << log.all();
  EXPECT_EQ(s.varCount, 1);
  EXPECT_EQ(s.caseCount, 3);
  EXPECT_TRUE(log.contains(cp("Variable B hat nur fehlende Werte: übersprungen."))) << log.all();
  EXPECT_TRUE(log.contains("allmissing.dbf")) << log.all();
}

// A table or raw-data file that changed while it was read is named on a line of its own, so the
// reason fits the box whole (on one line with the name it lost its middle to "...").
TEST(ChangedWhileRead, TheNameAndTheReasonFitTheBox) {
  for (const char* what : {" Dbase-Fehler: ", " Rohdatendatei "}) {
    SCOPED_TRACE(what);
    const std::string text = WithoutVerbatimMarks(input::ChangedWhileReadText(cp(what), "daten/umfrage_2024.dbf"));
    EXPECT_EQ(text.rfind(cp(what) + "daten/umfrage_2024.dbf:", 0), 0u) << text;
    std::string joined;
    std::size_t from = 0;
    // Backslashes divide the lines. After the last one find returns npos, which is clamped to the
    // size of the text; from then becomes size + 1 and ends the loop.
    for (std::size_t at = 0; from <= text.size(); from = at + 1) {
      at = std::min(text.find('\\', from), text.size());
      const std::string line = text.substr(from, at - from);
      EXPECT_LE(line.size(), 78u) << line;
      EXPECT_EQ(line.back(), ' ') << line;
      joined += line;
    }
    std::string reason = platform::changedWhileReadText();
    // The reason may be broken at other places in the box than in its own text, so line marks and
    // blanks are removed before the two are compared.
    reason.erase(std::remove(reason.begin(), reason.end(), '\\'), reason.end());
    std::string plain = joined;
    std::erase(plain, ' ');
    std::erase(reason, ' ');
    EXPECT_NE(plain.find(reason), std::string::npos) << joined;
  }
}

TEST_F(DbaseReader, DamagedTablesEndWithAMessageAndKeepTheSet) {
  const std::string failure = cp("Fehler beim einlesen der DBase-Daten.\\ Bitte Enter drücken...");
  const std::string mixed = test::readFile(fixture("mixed.dbf"));
  // Indices 3 and 4 count from 0 and are the fourth and fifth records; 21 is the offset of the
  // weight. Bert, Cora and Fritz are out already.
  auto oneCase = [&] {  // only Anna complete: Dora and Emil get an empty weight
    std::string b = mixed;
    const std::size_t rec = 32 + 6 * 32 + 1, len = 44;
    for (std::size_t r : {3u, 4u}) b.replace(rec + r * len + 21, 9, std::string(9, ' '));
    return b;
  };
  // The table without records keeps its 225 header bytes, with the record count in bytes 4 to 7
  // set to zero. The cut header is one byte short of 32.
  struct Row {
    const char* what;
    std::string file;   // fixture name, or "" for bytes
    std::string bytes;
    std::vector<std::string> messages;
  } rows[] = {
      {"no file", "nicht-da", "", {"Dbase-Fehler:Datei nicht gefunden", failure}},
      {"cut header", "", mixed.substr(0, 31), {cp("Dbase-Fehler:Fehler im DBase-Header."), failure}},
      {"no numeric field", "textonly", "", {"Dbase-Fehler:Variablenzahl ist null.", failure}},
      {"no record at all", "", mixed.substr(0, 4) + std::string(4, '\0') + mixed.substr(8, 32 + 6 * 32 + 1 - 8), {failure}},
      {"only one complete record", "", oneCase(), {cp("Nur ein vollständiger Fall"), failure}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Each row starts from a filled set, so a reader that cleared or half filled it before failing
    // would change the fingerprint.
    test::loadPreviousSet();
    const std::string before = test::setFingerprint(analysisSet());
    std::string base = fixture(r.file);
    if (r.file.empty()) {
      base = test::scratchPath("damaged");
      test::writeFile(base + ".dbf", r.bytes);
    }
    MessageLog log;
    EXPECT_FALSE(ReadDbase(analysisSet(), base));
    for (const auto& m : r.messages) EXPECT_TRUE(log.contains(m)) << m << " in " << log.all();
    EXPECT_EQ(test::setFingerprint(analysisSet()), before);
  }
}

TEST_F(DbaseReader, TruncatedAndCorruptedTablesNeverBreakTheSet) {
  const std::string sample = test::readFile(test::sourceDir() + "/data/holz9.dbf");
  ASSERT_FALSE(sample.empty());
  const std::string base = test::scratchPath("fuzz");
  // Damage may go unnoticed, so both outcomes are allowed: a read that succeeds must leave a set
  // that can be computed with, and one that fails must give a message and leave the previous set.
  // An ASSERT in here leaves just the lambda, and the loops go on with the next table.
  auto check = [&](const std::string& bytes, const std::string& what) {
    test::loadPreviousSet();
    const std::string before = test::setFingerprint(analysisSet());
    test::writeFile(base + ".dbf", bytes);
    MessageLog log;
    AnalysisSet& s = analysisSet();
    if (ReadDbase(s, base)) {
      ASSERT_GE(s.varCount, 1) << what;
      ASSERT_GE(s.caseCount, 2) << what;
      ASSERT_TRUE(ComputeCoordinates(s)) << what;
    } else {
      ASSERT_FALSE(log.texts.empty()) << what;
      ASSERT_EQ(test::setFingerprint(s), before) << what;
    }
  };
  // The header still announces the records of the whole sample, so even an undamaged copy of this
  // piece is a table that ends too early.
  const std::string small = sample.substr(0, 321 + 20 * 100);  // header and 20 records
  for (std::size_t cut = 0; cut <= small.size(); cut += 3) check(small.substr(0, cut), "cut " + std::to_string(cut));
  const char junk[] = {'\0', '\x0d', '*', 'N', 'C', '9', '\xff', ' ', '-'};
  std::size_t k = 0;
  for (std::size_t at = 0; at < small.size(); at += 2) {
    std::string b = small;
    // One byte differs per table, since b starts anew from small. The nine junk bytes take turns,
    // so each position always gets the same one and a failure can be repeated: byte 0 gets the
    // NUL, byte 2 the carriage return, byte 18 the NUL again.
    b[at] = junk[k++ % sizeof junk];
    check(b, "byte " + std::to_string(at));
  }
}

}  // namespace
}  // namespace zk
