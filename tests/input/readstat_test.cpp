// Statistics-package files written by real peers — PSPP writes .sav, .zsav and .por, R's
// foreign::write.dta writes .dta — from the sample data with variable labels, a string variable
// and one user-missing value: the same correlations as the CSV with that cell missing, the labels,
// and the case count after listwise deletion. Plus damaged and empty files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "input/readstat_reader.h"
#include "input/survey_load.h"
#include "input/table_reader.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "reader_screens/reader_loads.h"
#include "tests/input/input_test_support.h"

namespace zk {
namespace {

using namespace input;
using test::MessageLog;

// The sample rows without their header, with x3 of the tenth case set to `x3`.
std::string sampleRows(const std::string& x3) {
  // The header is read and dropped, so r = 1 is the first data row.
  const std::string csv = test::readFile(test::referenceDir() + "/holzinger9.csv");
  std::istringstream in(csv);
  std::string line, out;
  std::getline(in, line);
  for (int r = 1; std::getline(in, line); ++r) {
    if (r == 10) {
      // The position after the second comma is the start of the third field; what stands there up
      // to the next comma is replaced. In "1,2,3,4" a is 4, and the parts kept are "1,2," and
      // ",4".
      const std::size_t a = line.find(',', line.find(',') + 1) + 1;
      line = line.substr(0, a) + x3 + line.substr(line.find(',', a));
    }
    out += line + "\n";
  }
  return out;
}

// The command runs inside the scratch directory, so the scripts can name their files without a
// path. Because of the && a failed change of directory gives a nonzero result too.
int run(const std::string& command) { return std::system(("cd '" + test::scratchDir() + "' && " + command).c_str()); }

// Writes the peer files once for all tests of this file.
class PeerFiles : public test::ReaderTest {
 protected:
  static void SetUpTestSuite() {
    test::writeFile(test::scratchPath("peer.dat"), sampleRows("999"));
    test::writeFile(test::scratchPath("peer_na.csv"), "x1,x2,x3,x4,x5,x6,x7,x8,x9\n" + sampleRows("NA"));
    test::writeFile(test::scratchPath("peer.sps"),
                    "DATA LIST LIST (\",\") FILE='peer.dat' /x1 TO x9.\n"
                    "VARIABLE LABELS x1 'visual perception' x2 'W\xC3\xBCrfel'"
                    " x9 'speeded discrimination of straight and curved capitals'.\n"
                    "MISSING VALUES x3 (999).\n"
                    "STRING name (A8).\nCOMPUTE name = 'abc'.\nEXECUTE.\n"
                    "SAVE OUTFILE='peer.sav'.\nSAVE OUTFILE='peer.zsav' /ZCOMPRESSED.\nEXPORT OUTFILE='peer.por'.\n"
                    "SAVE OUTFILE='three.sav' /KEEP=x1 x2 x3.\n"
                    "COMPUTE konst = 3.\nCOMPUTE leer = $SYSMIS.\nEXECUTE.\n"
                    "SAVE OUTFILE='degenerate.sav' /KEEP=x1 x2 konst x4 leer.\n");
    test::writeFile(test::scratchPath("peer.R"),
                    "library(foreign)\n"
                    "d <- read.csv('peer_na.csv')\n"
                    "d$name <- 'abc'\n"
                    "attr(d, 'var.labels') <- c('visual perception', 'W\xC3\xBCrfel',"
                    " iconv('Fl\xC3\xA4" "chen', 'UTF-8', 'latin1'), rep('', 6), 'Name')\n"
                    "write.dta(d, 'peer.dta')\n");
    // ReadStat's own converter writes the SAS transport file from PSPP's .sav.
    psppOk = run("pspp peer.sps > pspp.log 2>&1 && readstat peer.sav peer.xpt >> pspp.log 2>&1 && "
                 "readstat three.sav three.xpt >> pspp.log 2>&1") == 0;
    rOk = run("Rscript peer.R > r.log 2>&1") == 0;
  }
  static bool psppOk, rOk;

  // The reference: the CSV with the missing cell, read by the CSV reader.
  struct Reference {
    int cases = 0;
    double sd[10] = {};
    double cor[10][10] = {};
  };
  static Reference expected() {
    MessageLog log;
    // The reader fills the live set, so it is emptied before the read and again after the values
    // are copied out; otherwise the reference could pass for the result of a later read.
    InitAnalysisSet();
    EXPECT_TRUE(ReadTable(analysisSet(), test::scratchPath("peer_na.csv"))) << log.all();
    const AnalysisSet& s = analysisSet();
    Reference r;
    r.cases = s.caseCount;
    // The test against varCount keeps the loop out of the matrix when the read gave no variables:
    // EXPECT_TRUE above reports a failure but does not stop the function.
    for (int i = 1; i <= 9 && i <= s.varCount; ++i) {
      r.sd[i] = s.stdDevs[i];
      for (int j = 1; j <= 9; ++j) r.cor[i][j] = s.corrMatrix[i][j];
    }
    InitAnalysisSet();
    return r;
  }
};
bool PeerFiles::psppOk = false;
bool PeerFiles::rOk = false;

TEST_F(PeerFiles, SavZsavPorAndDtaGiveTheCorrelationsLabelsAndCasesOfTheCsv) {
  ASSERT_TRUE(psppOk) << test::readFile(test::scratchPath("pspp.log"));
  ASSERT_TRUE(rOk) << test::readFile(test::scratchPath("r.log"));
  const Reference ref = expected();
  // The sample has 301 cases, and the one without x3 is dropped whole.
  ASSERT_EQ(ref.cases, 300);
  // A null label2 leaves the second label unchecked for that file.
  struct Case {
    const char* file;
    const char* label2;
  } cases[] = {
      {"peer.sav", "W\x81rfel"},
      {"peer.zsav", "W\x81rfel"},
      {"peer.por", nullptr},  // the portable character set has no umlauts
      {"peer.dta", "W\x81rfel"},  // UTF-8 as R writes it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Emptied for each format, so that values left by the one before cannot satisfy the checks.
    InitAnalysisSet();
    MessageLog log;
    TableOutcome outcome;
    ASSERT_TRUE(ReadTable(analysisSet(), test::scratchPath(c.file), &outcome)) << log.all();
    const AnalysisSet& s = analysisSet();
    ASSERT_EQ(s.varCount, 9) << "the string variable is left out";
    EXPECT_EQ(s.caseCount, 300) << "the user-missing (or NA) value dropped its case";
    EXPECT_EQ(outcome.cases, 300);
    EXPECT_EQ(germanUpCase(s.varNames[3].str()), "X3") << "the portable file has upper-case names";
    EXPECT_EQ(s.varLabels[1].str(), "visual perception");
    if (c.label2) {
      EXPECT_EQ(s.varLabels[2].str(), c.label2);
    }
    // Only the R script gives x3 a label and only the PSPP script gives x9 one, so the two kinds
    // of file are checked at different variables.
    if (std::string(c.file) == "peer.dta") {
      EXPECT_EQ(s.varLabels[3].str(), "Fl\x84" "chen") << "Windows-1252 as older Stata writes it";
    } else {
      EXPECT_EQ(s.varLabels[9].str(), "speeded discrimination of straight and c") << "cut to 40";
    }
    EXPECT_EQ(germanUpCase(s.varLabels[4].str()), "X4") << "a variable without label is labelled by its name";
    for (int i = 1; i <= 9; ++i) {
      EXPECT_NEAR(s.stdDevs[i], ref.sd[i], 1e-12) << i;
      for (int j = 1; j <= 9; ++j) EXPECT_NEAR(s.corrMatrix[i][j], ref.cor[i][j], 1e-12) << i << "," << j;
    }
  }
}

TEST_F(PeerFiles, DamagedFilesEndWithAMessageAndKeepThePreviousSet) {
  ASSERT_TRUE(psppOk && rOk);
  const std::string sav = test::readFile(test::scratchPath("peer.sav"));
  const std::string dta = test::readFile(test::scratchPath("peer.dta"));
  // Three numbers: 24-byte cases, which records of 80 bytes cut in the middle.
  const std::string xpt = test::readFile(test::scratchPath("three.xpt"));
  ASSERT_EQ(xpt.size() % 80, 0u);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut.sav", sav.substr(0, sav.size() / 3)},
      {"header_only.sav", sav.substr(0, 200)},
      {"cut.dta", dta.substr(0, 700)},
      {"empty.por", ""},
      // Cut at a record boundary: the bytes of the cut case fill the last record. (Cutting 80
      // bytes would take exactly the last case with its blanks: no trace is left of that.)
      {"cut.xpt", xpt.substr(0, xpt.size() - 160)},
      {"cut_mid.xpt", xpt.substr(0, xpt.size() - 37)},
      {"cut_case.xpt", xpt.substr(0, xpt.size() - 800 + 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::loadPreviousSet();
    const std::string before = test::setFingerprint(analysisSet());
    MessageLog log;
    const std::string path = test::scratchPath(c.name);
    test::writeFile(path, c.bytes);
    EXPECT_FALSE(ReadTable(analysisSet(), path));
    EXPECT_TRUE(log.contains(c.name)) << log.all();
    EXPECT_EQ(test::setFingerprint(analysisSet()), before);
  }
}

TEST_F(PeerFiles, ASoundTransportFileGivesAllItsCases) {
  ASSERT_TRUE(psppOk) << test::readFile(test::scratchPath("pspp.log"));
  TableRead t;
  ASSERT_TRUE(ReadStatFile(test::scratchPath("peer.xpt"), StatFileFormat::Xport, t)) << t.error;
  EXPECT_EQ(t.varCount, 9);
  EXPECT_EQ(t.casesRead, 301);
  TableRead three;
  ASSERT_TRUE(ReadStatFile(test::scratchPath("three.xpt"), StatFileFormat::Xport, three)) << three.error;
  EXPECT_EQ(three.casesRead, 301) << "the blanks after the last case are no case";
  TableRead cut;
  const std::string xpt = test::readFile(test::scratchPath("three.xpt"));
  EXPECT_FALSE(ReadStatBuffer(xpt.substr(0, xpt.size() - 160), StatFileFormat::Xport, cut));
  EXPECT_NE(cut.error.find("abgeschnitten"), std::string::npos) << cut.error;
}

// A variable with one value only, and one without any value, are left out with a note naming
// them; the rest loads with every case (the empty variable no longer drops them all).
TEST_F(PeerFiles, AConstantAndAnAllMissingVariableAreLeftOutAndNamed) {
  ASSERT_TRUE(psppOk) << test::readFile(test::scratchPath("pspp.log"));
  MessageLog log;
  TableOutcome outcome;
  ASSERT_TRUE(ReadTable(analysisSet(), test::scratchPath("degenerate.sav"), &outcome)) << log.all();
  const AnalysisSet& s = analysisSet();
  ASSERT_EQ(s.varCount, 3);
  EXPECT_EQ(s.varNames[3].str(), "x4");
  EXPECT_EQ(outcome.cases, 301);
  EXPECT_TRUE(log.contains("Variable konst hat keine Streuung: \x81" "bersprungen.")) << log.all();
  EXPECT_TRUE(log.contains("Variable leer hat nur fehlende Werte: \x81" "bersprungen.")) << log.all();
}

// A missing-value code counts in the statistics files as in the CSV: the value 5, frequent in
// the sample, makes the same cases incomplete in peer.sav and peer_na.csv.
TEST_F(PeerFiles, MissingValueCodesCountAsInTheCsv) {
  ASSERT_TRUE(psppOk) << test::readFile(test::scratchPath("pspp.log"));
  RawChoices raw;
  raw.table.missingCodes = {5};
  MessageLog log;
  ASSERT_TRUE(ReadTable(analysisSet(), test::scratchPath("peer_na.csv"), nullptr, &raw)) << log.all();
  const std::int64_t csvCases = analysisSet().caseCount;
  const double csvSd = analysisSet().stdDevs[1];
  ASSERT_TRUE(ReadTable(analysisSet(), test::scratchPath("peer.sav"), nullptr, &raw)) << log.all();
  EXPECT_LT(csvCases, 300);
  EXPECT_EQ(analysisSet().caseCount, csvCases);
  EXPECT_NEAR(analysisSet().stdDevs[1], csvSd, 1e-12);
}

// A statistics file cut while it is read (from the reader's progress report) is refused.
TEST_F(PeerFiles, AFileCutWhileItIsReadIsRefused) {
  ASSERT_TRUE(psppOk);
  for (const char* name : {"peer.sav", "three.xpt"}) {
    SCOPED_TRACE(name);
    const std::string path = test::scratchPath(std::string("cut_while_read_") + name);
    test::writeFile(path, test::readFile(test::scratchPath(name)));
    StatFileFormat format = StatFileFormat::Sav;
    ASSERT_TRUE(StatFormatForExtension(platform::splitPath(name).ext, format));
    TableProgress progress;
    progress.variable = [&](int k, std::string_view, std::string_view) {
      if (k == 1) std::filesystem::resize_file(path, std::filesystem::file_size(path) - 200);
    };
    TableRead t;
    EXPECT_FALSE(ReadStatFile(path, format, t, progress));
    EXPECT_EQ(t.error, platform::changedWhileReadText());
  }
}

TEST_F(PeerFiles, MemoryBuffersReadLikeFiles) {
  ASSERT_TRUE(psppOk);
  TableRead t;
  ASSERT_TRUE(ReadStatBuffer(test::readFile(test::scratchPath("peer.sav")), StatFileFormat::Sav, t)) << t.error;
  EXPECT_EQ(t.varCount, 9);
  EXPECT_EQ(t.validCases, 300);
  EXPECT_EQ(t.casesRead, 301);
  TableRead bad;
  EXPECT_FALSE(ReadStatBuffer("garbage", StatFileFormat::Dta, bad));
  EXPECT_FALSE(bad.error.empty());
  // ReadStat's English reason stands after a German sentence, never alone.
  TableRead cut;
  const std::string sav = test::readFile(test::scratchPath("peer.sav"));
  EXPECT_FALSE(ReadStatBuffer(sav.substr(0, sav.size() / 3), StatFileFormat::Sav, cut));
  EXPECT_EQ(cut.error.rfind(cp("Die Datei ist beschädigt oder hat nicht das erwartete Format."), 0), 0u) << cut.error;
  EXPECT_NE(cut.error.find("(ReadStat: "), std::string::npos) << cut.error;
}

}  // namespace
}  // namespace zk
