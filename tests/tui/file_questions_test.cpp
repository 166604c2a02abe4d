// The file-name questions: names reduced to directory and name, files found whatever their
// case, asking again until a file fits, ESC giving up, and the overwrite question.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "toolkit_fixture.h"
#include "tui/file_questions.h"

namespace zk::tui {
namespace {

using namespace zk::test;
namespace fs = std::filesystem;

class FileQuestions : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // Saved before the folder changes, since TearDown must leave dir_ before deleting it.
    old_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("zk_file_questions_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The same seed and test name give the same path, so leftovers of an earlier run go first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
    for (const char* f : {"daten.zks", "PAAR.RAW", "paar.def", "NURRAW.RAW", "Tab.Dbf", "VORH.ZKS"}) std::ofstream(f) << "x";
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
    ToolkitTest::TearDown();
  }
  // Types a name into the next file-name prompt (the first character replaces the offered one).
  void answer(std::string_view name) {
    script->text(name);
    script->keys({kEnter});
  }

  fs::path old_, dir_;
};

TEST(PatternExtension, PartAfterTheFirstDot) {
  EXPECT_EQ(PatternExtension("*.ZKS"), ".ZKS");
  EXPECT_EQ(PatternExtension("*.def"), ".def");
  // The first dot counts, not the last: std::filesystem's extension() would give ".c" here.
  EXPECT_EQ(PatternExtension("a.b.c"), ".b.c");
  EXPECT_EQ(PatternExtension("*"), "");
  EXPECT_EQ(PatternExtension(""), "");
}

TEST_F(FileQuestions, AskExistingReducesTheTypedName) {
  std::string name = "ALT";
  // The typed .XYZ is dropped and the pattern's .ZKS used for the search. The name comes back as
  // typed, not in the spelling found on disk.
  answer("DATEN.XYZ");
  EXPECT_TRUE(AskExisting(name, "*.ZKS"));
  EXPECT_EQ(name, "DATEN") << "accepted because daten.zks exists";
}

TEST_F(FileQuestions, AMissingFileIsNamedAsksAgainAndEscGivesUp) {
  std::vector<std::string> titles;
  bool named = false;
  script->onWait = [&] {
    const std::string t = screenText(10, 9, 80);
    // A row is stored only when it differs from the last one, so titles.front() is the prompt as
    // first shown.
    if (titles.empty() || titles.back() != t) titles.push_back(t);
    for (int r = 1; r <= 25; ++r)
      named = named || screenText(r, 1, 80).find("Datei \"FEHLT.ZKS\" nicht gefunden.") != std::string::npos;
  };
  std::string name = "ALT";
  answer("FEHLT");
  script->keys({kEnter});  // the message naming the missing file
  answer("daten");
  EXPECT_TRUE(AskExisting(name, "*.ZKS"));
  EXPECT_EQ(name, "daten");
  EXPECT_NE(titles.front().find("Bitte Angabe ohne Extension"), std::string::npos);
  EXPECT_TRUE(named) << "the missing file is named before the next try";

  script->onWait = nullptr;
  answer("FEHLT");
  script->keys({kEnter});
  // The first Enter closed the message; this ESC answers the prompt that follows it.
  script->keys({kEsc});
  name = "ALT";
  EXPECT_FALSE(AskExisting(name, "*.ZKS"));
  EXPECT_EQ(name, "ALT") << "ESC leaves the name";
}

TEST_F(FileQuestions, AFolderOfTheNameIsCalledWhatItIs) {
  std::filesystem::create_directory("ORD.ZKS");
  bool named = false;
  script->onWait = [&] {
    for (int r = 1; r <= 25; ++r)
      named = named || screenText(r, 1, 80).find("Datei \"ORD.ZKS\" ist ein Verzeichnis, keine Datei.") != std::string::npos;
  };
  std::string name = "ALT";
  // ORD plus the pattern's extension gives ORD.ZKS, the folder just made.
  answer("ORD");
  script->keys({kEnter});
  script->keys({kEsc});
  EXPECT_FALSE(AskExisting(name, "*.ZKS"));
  EXPECT_TRUE(named) << "not \"nicht gefunden\"";
}

TEST_F(FileQuestions, ANameWithUmlautsIsFoundWhateverTheirCase) {
  std::ofstream("Müller.ZKS") << "x";  // on disk in UTF-8
  std::string name;
  // The match needs both the step from code page 437 to UTF-8 and case folding beyond ASCII. The
  // name keeps its typed bytes.
  answer("M\x9aLLER");  // typed in code page 437: Ü
  EXPECT_TRUE(AskExisting(name, "*.ZKS"));
  EXPECT_EQ(name, "M\x9aLLER");
}

TEST_F(FileQuestions, WithoutPatternTheNameIsTakenAsTyped) {
  std::string title;
  script->onWait = [&] { title = screenText(10, 9, 80); };
  std::string name;
  // With an empty pattern nothing is cut off, so the extension stays in the result.
  answer("daten.zks");
  EXPECT_TRUE(AskExisting(name, ""));
  EXPECT_EQ(name, "daten.zks");
  EXPECT_NE(title.find(" Datei? "), std::string::npos);
}

TEST_F(FileQuestions, AskRawPairNeedsBothFiles) {
  std::string name;
  answer("NURRAW");
  script->keys({kEnter});  // "NURRAW.DEF" is not there
  // Typed with its extension, reduced to "paar", then matched with paar.def and PAAR.RAW although
  // their cases differ.
  answer("paar.def");
  EXPECT_TRUE(AskRawPair(name, "*.def"));
  EXPECT_EQ(name, "paar");
}

TEST_F(FileQuestions, AskDbaseFindsTheTableWhateverItsCase) {
  std::string name;
  answer("TAB");
  EXPECT_TRUE(AskDbase(name, "*.DBF"));
  EXPECT_EQ(name, "TAB");
}

TEST_F(FileQuestions, AskForWriteAndTheOverwriteAnswers) {
  struct Case {
    std::vector<KeyCode> overwriteAnswer;  // empty: the file is new, no question
    bool asksAgain;
    const char* typed;
    const char* why;
  } cases[] = {
      {{}, false, "NEU.TXT", "a new file: reduced to NEU, no question"},
      {{ch('J')}, false, "VORH", "J overwrites"},
      {{ch('N')}, true, "VORH", "N asks for the name again"},
      {{ch('n')}, true, "vorh", "so does n"},
      {{kEsc}, true, "VORH.ZKS", "and ESC in the overwrite question"},
  };
  // The rows share one folder. ANDERS is typed in three of them and must be new each time, which
  // holds only while AskForWrite creates no file itself.
  for (const auto& c : cases) {
    answer(c.typed);
    for (KeyCode k : c.overwriteAnswer) script->keys({k});
    if (c.asksAgain) answer("ANDERS");
    std::string name = "ALT";
    EXPECT_TRUE(AskForWrite(name, ".ZKS")) << c.why;
    // stem() mirrors the expected reduction: NEU.TXT gives NEU, VORH.ZKS gives VORH.
    EXPECT_EQ(name, c.asksAgain ? "ANDERS" : fs::path(c.typed).stem().string()) << c.why;
  }
}

TEST_F(FileQuestions, AskForWriteWantsAFileName) {
  std::string name = "ALT";
  script->keys({kBackspace, kEnter});  // an empty name
  answer("./");                        // a directory only
  answer("GUT");
  EXPECT_TRUE(AskForWrite(name, ".ZKS"));
  EXPECT_EQ(name, "GUT");
}

// The write guard's asking for a set of files: nothing to ask for new files, one question for
// files that are there, the data set's own file refused with another name asked for, a folder
// refused, and no question for adding to a file.
TEST_F(FileQuestions, AskToWriteSetAsksOnceRefusesAndAsksForAnotherName) {
  std::filesystem::create_directory("ORDNER.R");
  std::ofstream("quelle.csv") << "a,b\n1,2\n";
  // With VORH.ZKS this makes two existing files for base VORH, so a single J has to cover both.
  std::ofstream("VORH_daten.csv") << "x";
  const std::vector<std::string> source = {"quelle.csv"};
  // Each suffix is appended to the base as it stands: "VORH" with "_daten.csv" means
  // VORH_daten.csv.
  struct Case {
    const char* base;
    std::vector<std::string> suffixes;
    WriteMode mode;
    std::vector<KeyCode> keys;  // answers to the boxes, in order
    const char* typed;          // a name typed into the prompt for another one ("" for none)
    bool result;
    const char* baseAfter;
    const char* why;
  } cases[] = {
      {"NEU", {".R", "_daten.csv"}, WriteMode::Replace, {}, "", true, "NEU", "new files: no question"},
      {"VORH", {".ZKS", "_daten.csv"}, WriteMode::Replace, {ch('J')}, "", true, "VORH", "two files there, one question, J"},
      {"VORH", {".ZKS"}, WriteMode::Replace, {ch('N')}, "", false, "VORH", "N keeps the file"},
      {"VORH", {".ZKS"}, WriteMode::Replace, {kEsc}, "", false, "VORH", "so does ESC"},
      {"VORH", {".ZKS"}, WriteMode::Append, {}, "", true, "VORH", "adding to a file asks nothing"},
      {"quelle", {".csv"}, WriteMode::Append, {kEnter}, "ANDERS", true, "ANDERS", "the data set's own file: another name"},
      {"ORDNER", {".R", "_daten.csv"}, WriteMode::Replace, {kEnter}, "", false, "ORDNER", "a folder is refused"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> shown;
    script->onWait = [&] {
      // Collects the whole screen at each wait, as the boxes are closed before the checks below
      // run.
      for (int r = 1; r <= 25; ++r) shown.push_back(screenText(r, 1, 80));
    };
    for (KeyCode k : c.keys) script->keys({k});
    // Queued after the box keys: in the "quelle" row Enter closes the refusal, then ANDERS answers
    // the prompt for another name.
    if (*c.typed) answer(c.typed);
    std::string base = c.base;
    EXPECT_EQ(AskToWriteSet(base, c.suffixes, source, c.mode), c.result) << c.why;
    EXPECT_EQ(base, c.baseAfter) << c.why;
    const auto has = [&](const char* text) {
      for (const std::string& line : shown)
        if (line.find(text) != std::string::npos) return true;
      return false;
    };
    // The folder row is recognised by the word "folder" in its why text; rewording that text would
    // skip this check without a failure.
    if (std::string(c.why).find("folder") != std::string::npos) {
      EXPECT_TRUE(has("ORDNER.R")) << "the message names the file";
    }
    if (*c.typed) {
      EXPECT_TRUE(has("Aus dieser Datei wurde der Datensatz gelesen:")) << c.why;
    }
  }
  // This file was in the set answered with J, yet its first byte is unchanged.
  EXPECT_EQ(std::ifstream("VORH_daten.csv").get(), 'x') << "asking writes nothing";
}

}  // namespace
}  // namespace zk::tui
