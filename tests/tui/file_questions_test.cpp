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

// Gives each test a folder of its own as the current one, so plain typed names are looked up
// there. The files differ in case on purpose, and NURRAW.RAW has no .def partner.
class FileQuestions : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    old_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("zk_file_questions_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left under the same name.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
    for (const char* f : {"daten.zks", "PAAR.RAW", "paar.def", "NURRAW.RAW", "Tab.Dbf", "VORH.ZKS"}) std::ofstream(f) << "x";
  }
  // The old folder becomes current again before the test's own is deleted, as the current folder
  // belongs to the whole process and later tests rely on it.
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
    ToolkitTest::TearDown();
  }
  // Types a name into the next file-name prompt (the first character replaces the offered one).
  void answer(std::string_view name) {
    // Only queues the keys, so it has to be called before the question that will read them.
    script->text(name);
    script->keys({kEnter});
  }

  fs::path old_, dir_;
};

TEST(PatternExtension, PartAfterTheFirstDot) {
  EXPECT_EQ(PatternExtension("*.ZKS"), ".ZKS");
  EXPECT_EQ(PatternExtension("*.def"), ".def");
  // Unlike std::filesystem's extension(), which would give ".c".
  EXPECT_EQ(PatternExtension("a.b.c"), ".b.c");
  EXPECT_EQ(PatternExtension("*"), "");
  EXPECT_EQ(PatternExtension(""), "");
}

TEST_F(FileQuestions, AskExistingReducesTheTypedName) {
  std::string name = "ALT";
  answer("DATEN.XYZ");
  // The typed extension is dropped and the pattern's put in its place; the name keeps the case as
  // typed, not that of the file.
  EXPECT_TRUE(AskExisting(name, "*.ZKS"));
  EXPECT_EQ(name, "DATEN") << "accepted because daten.zks exists";
}

TEST_F(FileQuestions, AMissingFileIsNamedAsksAgainAndEscGivesUp) {
  std::vector<std::string> titles;
  bool named = false;
  script->onWait = [&] {
    const std::string t = screenText(10, 9, 80);
    if (titles.empty() || titles.back() != t) titles.push_back(t);
    // The whole screen is searched, and named stays true once set, because the message is gone
    // again by later waits.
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
  // This answers the repeated question. The typed FEHLT must not reach name, which changes only on
  // success.
  script->keys({kEsc});
  name = "ALT";
  EXPECT_FALSE(AskExisting(name, "*.ZKS"));
  EXPECT_EQ(name, "ALT") << "ESC leaves the name";
}

TEST_F(FileQuestions, ANameWithUmlautsIsFoundWhateverTheirCase) {
  std::ofstream("Müller.ZKS") << "x";  // on disk in UTF-8
  std::string name;
  // The match has to bridge both the encoding and the case of ü. The hex escape ends before L,
  // which is no hex digit.
  answer("M\x9aLLER");  // typed in code page 437: Ü
  EXPECT_TRUE(AskExisting(name, "*.ZKS"));
  EXPECT_EQ(name, "M\x9aLLER");
}

TEST_F(FileQuestions, WithoutPatternTheNameIsTakenAsTyped) {
  std::string title;
  script->onWait = [&] { title = screenText(10, 9, 80); };
  std::string name;
  answer("daten.zks");
  EXPECT_TRUE(AskExisting(name, ""));
  EXPECT_EQ(name, "daten.zks");
  EXPECT_NE(title.find(" Datei? "), std::string::npos);
}

TEST_F(FileQuestions, AskRawPairNeedsBothFiles) {
  std::string name;
  answer("NURRAW");
  // NURRAW.RAW alone is not enough, and this key closes the message. The next answer loses its
  // extension and matches PAAR.RAW and paar.def despite their different case.
  script->keys({kEnter});  // "NURRAW.DEF" is not there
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
  for (const auto& c : cases) {
    // Keys are queued in the order they are asked for: name, overwrite answer, second name. No key
    // follows ANDERS, since ANDERS.ZKS does not exist and raises no question.
    answer(c.typed);
    for (KeyCode k : c.overwriteAnswer) script->keys({k});
    if (c.asksAgain) answer("ANDERS");
    std::string name = "ALT";
    EXPECT_TRUE(AskForWrite(name, ".ZKS")) << c.why;
    // The stem drops the typed extension, so VORH.ZKS is expected back as VORH.
    EXPECT_EQ(name, c.asksAgain ? "ANDERS" : fs::path(c.typed).stem().string()) << c.why;
  }
}

TEST_F(FileQuestions, AskForWriteWantsAFileName) {
  std::string name = "ALT";
  // One Backspace empties the whole offered name. No extra Enter is queued after the two refused
  // answers, so the question must return without a message that waits for a key.
  script->keys({kBackspace, kEnter});  // an empty name
  answer("./");                        // a directory only
  answer("GUT");
  EXPECT_TRUE(AskForWrite(name, ".ZKS"));
  EXPECT_EQ(name, "GUT");
}

}  // namespace
}  // namespace zk::tui
