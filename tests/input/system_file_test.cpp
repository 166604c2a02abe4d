/*
 * Checks the binary file that stores an analysis set: its exact byte layout, the round trip
 * through the disk, the trailer for large case counts, the older form without a description, and
 * what damaged files and failed writes leave behind. Each test fills the global live set through
 * makeFixture; most then encode it and decode the bytes, often after changing a few at fixed
 * offsets. EncodeSystemFile and DecodeSystemFile work on memory and give bytes or an error code,
 * while the calls that take a file name report trouble as message boxes, which the fixture
 * collects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "tests/run_state_fixture.h"
#include "input/real48.h"
#include "input/system_file.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "reader_screens/system_file_io.h"
#include "tui/messages.h"

namespace zk {
namespace {

class SystemFile : public test::RunStateTest {
 protected:
  // The observer goes in after the base set-up and with an empty list, so a test counts just the
  // messages its own calls raise. The callback holds this, which is why TearDown has to remove it
  // before the fixture is gone.
  void SetUp() override {
    RunStateTest::SetUp();
    messages.clear();
    tui::setMessageObserver([this](std::string_view t) { messages.emplace_back(t); });
  }
  void TearDown() override { tui::setMessageObserver(nullptr); }

  // Two variables, three axes, the second variable and the third axis unmarked.
  void makeFixture() {
    AnalysisSet& s = analysisSet();
    s.varCount = 2;
    s.axisCount = 3;
    // A negative count appears in the 16-bit header field as two's complement: -5 is stored as FB
    // FF.
    s.caseCount = -5;
    s.description = "Test";
    s.varNames[1] = "A";
    s.varNames[2] = "LONGNAME";
    s.varLabels[1] = cp("Größe");
    s.varLabels[2] = "";
    s.varMarks[2] = 0;
    s.axisMarks[3] = 0;
    s.stdDevs[1] = 1.0;
    s.stdDevs[2] = 0.5;
    // Rows are axes and columns are variables, both counted from 1. The formula gives
    // loadings[1][1] = 0.1 - 0.05 = 0.05; loadings[2][2] would be 0.1 but is set to exactly 0,
    // because a zero has its own form in the file.
    ASSERT_TRUE(AllocMatrix(s.loadings, 3, 2));
    for (int a = 1; a <= 3; ++a)
      for (int v = 1; v <= 2; ++v) s.loadings[a][v] = (a == 2 && v == 2) ? 0.0 : 0.1 * a - 0.05 * v;
  }

  std::string path(const char* name) { return ::testing::TempDir() + name; }
  std::vector<std::string> messages;
};

TEST_F(SystemFile, LayoutByteByByte) {
  makeFixture();
  const AnalysisSet& s = analysisSet();
  const std::string b = EncodeSystemFile(s, s.loadings);
  // Signature 42 bytes, description block 80, three 16-bit counts, names of 9 bytes (a length byte
  // and 8 characters), labels of 41, one byte for each mark, then 6-byte reals for 2 deviations
  // and 6 loadings: 281 bytes. The fields have fixed widths, so the offsets below depend on the
  // number of variables and axes alone.
  ASSERT_EQ(b.size(), 42u + 80 + 6 + 9 * 2 + 41 * 2 + 2 + 3 + 6 * 2 + 6 * 2 * 3);
  EXPECT_EQ(b.substr(0, 42), std::string("\x29") + cp("Systemfile für Faktorenanalyse;Varlo 92") + "\r\n");
  EXPECT_EQ(static_cast<unsigned char>(b[8 + 1 + 4]), 0x81u);  // "ü" of "für"
  EXPECT_EQ(b.substr(42, 6), std::string("\x05Test\x1A"));
  EXPECT_EQ(b.substr(48, 74), std::string(74, '\0'));           // a new writer writes zeros
  EXPECT_EQ(b.substr(122, 6), std::string("\x02\x00\x03\x00\xFB\xFF", 6));
  // The literal is split after \x01 because A is a hex digit and would be drawn into the escape.
  // The explicit length keeps the zero bytes that pad the name to 8 characters.
  EXPECT_EQ(b.substr(128, 9), std::string("\x01" "A\0\0\0\0\0\0\0", 9));
  EXPECT_EQ(b.substr(137, 9), std::string("\x08LONGNAME"));
  EXPECT_EQ(b.substr(146, 6), std::string("\x05") + cp("Größe"));
  EXPECT_EQ(b.substr(228, 2), std::string("\x01\x00", 2));         // variable marks
  EXPECT_EQ(b.substr(230, 3), std::string("\x01\x01\x00", 3));     // axis marks
  // The exponent byte comes first and a power of two has an all-zero mantissa: 1.0 gives 81 hex
  // and 0.5, one power lower, gives 80.
  EXPECT_EQ(b.substr(233, 6), std::string("\x81\0\0\0\0\0", 6));   // sd 1.0
  EXPECT_EQ(b.substr(239, 6), std::string("\x80\0\0\0\0\0", 6));   // sd 0.5
  // Axis 2, variable 2 is exactly 0: exponent byte 0.
  const std::size_t a2v2 = 245 + 6 * (2 + 1);
  // Loadings are written axis by axis with two variables each, so this is the fourth value, at 245
  // + 18 = 263.
  EXPECT_EQ(b.substr(a2v2, 6), std::string(6, '\0'));
  const Real48 a1v1 = toReal48(0.05);
  EXPECT_EQ(b.substr(245, 6), std::string(reinterpret_cast<const char*>(a1v1.data()), 6));
}

TEST_F(SystemFile, WriteAndReadBackGivesTheRoundedValues) {
  makeFixture();
  AnalysisSet& s = analysisSet();
  s.loadings[1][1] = 0.123456789012345678;
  const std::string file = path("ROUND.ZKS");
  ASSERT_TRUE(WriteSystemFile(file, s.loadings));
  // A 6-byte real holds fewer digits than a double, so the value read back is compared with the
  // original sent through the same conversion. The live set is reset in between; otherwise the
  // checks could pass on values that were still in memory.
  const double written = s.loadings[1][1];
  InitAnalysisSet();
  AnalysisSet& r = analysisSet();
  ASSERT_TRUE(ReadSystemFile(path("round.zks"), r.loadings));  // found whatever the case
  EXPECT_EQ(r.varCount, 2);
  EXPECT_EQ(r.axisCount, 3);
  EXPECT_EQ(r.caseCount, -5);
  EXPECT_EQ(r.description, std::string_view("Test"));
  EXPECT_EQ(r.varNames[2], std::string_view("LONGNAME"));
  EXPECT_EQ(r.varLabels[1], std::string_view(cp("Größe")));
  EXPECT_EQ(r.varMarks[2], 0);
  EXPECT_EQ(r.axisMarks[3], 0);
  EXPECT_FALSE(r.keepMarksOnce);
  EXPECT_EQ(r.loadings[1][1], fromReal48(toReal48(written)));
  EXPECT_EQ(r.loadings[2][2], 0.0);
  EXPECT_EQ(r.normFactors[1], 1.0);
  EXPECT_TRUE(messages.empty());
}

// A case count above the 16 bits of the header: the header holds 32767 (what an older reader
// then sees) and a trailer "FALL" + 64 bits the true count; a count that fits writes no trailer.
TEST_F(SystemFile, ACaseCountAbove32767KeepsItsTrueValueInATrailer) {
  makeFixture();
  // The size without a trailer. A trailer adds 12 bytes to it, 4 for the tag and 8 for the count.
  const std::size_t plain = EncodeSystemFile(analysisSet(), analysisSet().loadings).size();
  const struct {
    std::int64_t cases;
    int header;          // the 16-bit count of the header
    bool trailer;
  } cases[] = {
      {301, 301, false},
      {32767, 32767, false},         // the largest count the header holds itself
      {32768, 32767, true},
      {40000, 32767, true},
      {5000000000LL, 32767, true},   // beyond 32 bits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cases);
    analysisSet().caseCount = c.cases;
    const std::string b = EncodeSystemFile(analysisSet(), analysisSet().loadings);
    ASSERT_EQ(b.size(), plain + (c.trailer ? 12u : 0u));
    // The header count is stored low byte first: 301 is 2D 01 and the cap 32767 is FF 7F.
    EXPECT_EQ(static_cast<unsigned char>(b[126]) | static_cast<unsigned char>(b[127]) << 8, c.header);
    if (c.trailer) {
      EXPECT_EQ(b.substr(plain, 4), "FALL");
    }
    // Decoding goes into a separate set and matrix, so the live set stays as it is for the next
    // round's encoding.
    AnalysisSet back;
    Matrix loadings;
    ASSERT_EQ(DecodeSystemFile(b, back, loadings), SystemFileError::None);
    EXPECT_EQ(back.caseCount, c.cases);
    FreeMatrix(loadings, back.varCount);
    // What an older reader sees: the file without its trailer, 32767 cases.
    AnalysisSet old;
    ASSERT_EQ(DecodeSystemFile(std::string_view(b).substr(0, plain), old, loadings), SystemFileError::None);
    EXPECT_EQ(old.caseCount, c.header);
    FreeMatrix(loadings, old.varCount);
  }
}

// Bytes after the loadings that are no count trailer are ignored, as before.
TEST_F(SystemFile, BytesAfterTheLoadingsThatAreNoCountAreIgnored) {
  makeFixture();
  analysisSet().caseCount = 40000;
  // With 40000 cases b ends in a trailer, which begins at plain. The count in it is taken when the
  // header holds 32767, the tag matches, all 12 bytes are there and the count is itself above
  // 32767. Behind a header count of 301 the same trailer is ignored. It is looked for directly
  // after the loadings, so further bytes behind it do not hide it.
  const std::string b = EncodeSystemFile(analysisSet(), analysisSet().loadings);
  const std::size_t plain = b.size() - 12;
  const struct {
    const char* what;
    std::string bytes;
    std::int64_t cases;
  } cases[] = {
      {"cut trailer", b.substr(0, b.size() - 1), 32767},
      {"other tag", b.substr(0, plain) + "XALL" + b.substr(plain + 4), 32767},
      {"count that fits the header", b.substr(0, plain) + std::string("FALL\x10\0\0\0\0\0\0\0", 12), 32767},
      {"negative count", b.substr(0, plain) + std::string("FALL\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 12), 32767},
      {"trailer behind a smaller header count",
       b.substr(0, 126) + std::string("\x2D\x01", 2) + b.substr(128), 301},
      {"more bytes after the trailer", b + "xyz", 40000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AnalysisSet back;
    Matrix loadings;
    ASSERT_EQ(DecodeSystemFile(c.bytes, back, loadings), SystemFileError::None);
    EXPECT_EQ(back.caseCount, c.cases);
    FreeMatrix(loadings, back.varCount);
  }
}

TEST_F(SystemFile, TwoWritesGiveIdenticalFiles) {
  makeFixture();
  AnalysisSet& s = analysisSet();
  ASSERT_TRUE(WriteSystemFile(path("A.ZKS"), s.loadings));
  ASSERT_TRUE(WriteSystemFile(path("B.ZKS"), s.loadings));
  // Equal bytes show that the unused rest of the fixed-width fields has defined contents and that
  // nothing which differs between two writes, such as a time, enters the file.
  EXPECT_EQ(*platform::readWholeFile(path("A.ZKS")), *platform::readWholeFile(path("B.ZKS")));
}

TEST_F(SystemFile, OlderSignatureHasNoDescriptionBlock) {
  makeFixture();
  AnalysisSet& s = analysisSet();
  std::string b = EncodeSystemFile(s, s.loadings);
  // The older signature differs in its last two characters, a full stop and \x1A in place of CR
  // LF. Its counts follow at once, so the rest is taken from offset 122, behind the description
  // block.
  b = std::string("\x29") + cp("Systemfile für Faktorenanalyse;Varlo 92") + ".\x1A" + b.substr(42 + 80);
  EXPECT_EQ(b.size(), 42u + 6 + 9 * 2 + 41 * 2 + 2 + 3 + 6 * 2 + 6 * 6);
  InitAnalysisSet();
  AnalysisSet& r = analysisSet();
  ASSERT_EQ(DecodeSystemFile(b, r, r.loadings), SystemFileError::None);
  EXPECT_TRUE(r.description.empty());
  EXPECT_EQ(r.varCount, 2);
  EXPECT_EQ(r.varNames[1], std::string_view("A"));
}

TEST_F(SystemFile, DescriptionLengthByte) {
  makeFixture();
  AnalysisSet& s = analysisSet();
  const std::string good = EncodeSystemFile(s, s.loadings);
  // The length byte counts the closing \x1A too, so the reader keeps one character less: 3 gives
  // "Te", and 0 and 1 both give an empty text. 81 is held to the 79 bytes that follow the length
  // byte in the block, while 200 gives a single blank.
  struct Case {
    unsigned char lengthByte;
    std::string expect;
  } cases[] = {{0, ""}, {1, ""}, {3, "Te"}, {81, std::string("Test\x1A") + std::string(74, '\0')}, {200, " "}};
  for (const auto& c : cases) {
    std::string b = good;
    b[42] = static_cast<char>(c.lengthByte);
    InitAnalysisSet();
    AnalysisSet& r = analysisSet();
    ASSERT_EQ(DecodeSystemFile(b, r, r.loadings), SystemFileError::None);
    EXPECT_EQ(r.description.view(), c.expect) << int(c.lengthByte);
  }
}

TEST_F(SystemFile, DamagedFilesEndWithAMessageAndKeepTheSet) {
  makeFixture();
  AnalysisSet& s = analysisSet();
  const std::string good = EncodeSystemFile(s, s.loadings);
  const std::string file = path("BAD.ZKS");
  struct Case {
    const char* what;
    std::string bytes;
    const char* messagePart;
  };
  std::string tooMany = good;
  // Offset 122 is the low byte of the variable count. Its high byte is 0, so the count reads as
  // 201, one above the limit.
  tooMany[122] = static_cast<char>(201);
  std::string wrongSig = good;
  wrongSig[5] = 'X';
  std::vector<Case> cases = {
      {"empty file", "", "ist kein Systemfile!"},
      {"wrong signature", wrongSig, "ist kein Systemfile!"},
      {"201 variables", tooMany, "200"},
      {"last byte missing", good.substr(0, good.size() - 1), "unvollst"},
  };
  // Every shorter prefix fails cleanly too.
  for (std::size_t len = 0; len < good.size(); len += 7) cases.push_back({"prefix", good.substr(0, len), "Datei:"});
  for (const auto& c : cases) {
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read. The prefixes reach 280 bytes, one short of the whole file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    makeFixture();
    messages.clear();
    AnalysisSet& r = analysisSet();
    EXPECT_FALSE(ReadSystemFile(file, r.loadings)) << c.what;
    EXPECT_EQ(r.varCount, 2) << c.what;
    EXPECT_EQ(r.axisCount, 3) << c.what;
    // The loadings must still have their three rows: a reader that released or resized the live
    // matrix before the whole file had been checked would fail here.
    EXPECT_EQ(r.loadings.allocatedCount(), 3) << c.what;
    EXPECT_EQ(r.description.str(), "Test") << c.what;
    ASSERT_EQ(messages.size(), 1u) << c.what;
    EXPECT_NE(messages[0].find(c.messagePart), std::string::npos) << c.what << ": " << messages[0];
  }
  messages.clear();
  EXPECT_FALSE(ReadSystemFile(path("MISSING.ZKS"), analysisSet().loadings));
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(SystemFile, FailedLoadKeepsTheLoadedSetAndItsName) {
  makeFixture();
  AnalysisSet& s = analysisSet();
  s.loaded = true;
  s.fileBase = "GOOD";
  s.resetPending = false;
  ASSERT_TRUE(AllocMatrix(s.corrMatrix, 2, 2));
  const std::string bad = path("NOTZKS");
  std::ofstream(bad + ".ZKS", std::ios::binary | std::ios::trunc) << "no system file at all";
  // The name is passed without its extension; the .ZKS file written above is the one that is
  // tried.
  EXPECT_FALSE(LoadSystemFile(bad));
  EXPECT_TRUE(s.loaded);
  EXPECT_EQ(s.fileBase.str(), "GOOD");
  EXPECT_EQ(s.varCount, 2);
  EXPECT_EQ(s.loadings.allocatedCount(), 3);
  EXPECT_EQ(s.corrMatrix.allocatedCount(), 2);
  EXPECT_FALSE(s.resetPending);
  EXPECT_EQ(messages.size(), 1u);
  // A good file replaces the set, its name and its correlations.
  const std::string good = path("GOODTWO");
  std::ofstream(good + ".ZKS", std::ios::binary | std::ios::trunc) << EncodeSystemFile(s, s.loadings);
  // After a good load fileBase is the name as passed in. The correlations are released because the
  // file holds none, and the old ones would not belong to the new loadings.
  EXPECT_TRUE(LoadSystemFile(good));
  EXPECT_TRUE(s.loaded);
  EXPECT_EQ(s.fileBase.str(), good);
  EXPECT_EQ(s.corrMatrix.allocatedCount(), 0);
  EXPECT_TRUE(s.resetPending);
}

TEST_F(SystemFile, FailedWriteKeepsTheOldFileAndSaysSo) {
  makeFixture();
  AnalysisSet& s = analysisSet();
  EXPECT_FALSE(WriteSystemFile(path("no/such/dir/X.ZKS"), s.loadings));
  EXPECT_EQ(messages.size(), 1u);
  // Cancelling the description prompt writes nothing.
  s.description.clear();
  const std::string file = path("KEEP.ZKS");
  std::ofstream(file, std::ios::binary) << "old";
  EXPECT_FALSE(WriteSystemFile(file, s.loadings));
  EXPECT_EQ(*platform::readWholeFile(file), "old");
  // A closed set (no variables, no axes) never replaces a file.
  s.description = "Test";
  CloseDataSet();
  s.varCount = s.axisCount = 0;
  messages.clear();
  EXPECT_FALSE(WriteSystemFile(file, s.loadings));
  EXPECT_EQ(*platform::readWholeFile(file), "old");
  EXPECT_EQ(messages.size(), 1u);
}

}  // namespace
}  // namespace zk
