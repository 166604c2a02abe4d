// The write guard's classification: what a write of a name would meet, for every way a name can
// lead to the data set's own file, a folder, a pipe, a device or out of the folder; and the
// temporary files of writes committed as one unit or cut off by a signal.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/write_target.h"

namespace zk::platform {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh temporary tree: a data folder with a subfolder, and a sibling folder
// that counts as outside. The tests fill it with real files, links, a FIFO and directories, then
// either ask ClassifyWriteTarget about a name or write through AtomicFileWriter and compare what
// is on disk afterwards. A count of leftover temporary files shows whether a commit, a refused
// commit or a signal cleaned up. The whole tree is removed after each test.
class WriteGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X in place, so the string must be writable and holds the real
    // path afterwards.
    std::string pattern = ::testing::TempDir() + "zk_guard_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern + "/";
    dir_ = root_ + "daten/";
    fs::create_directories(dir_ + "unter");
    fs::create_directories(root_ + "anderswo");
  }
  void TearDown() override { fs::remove_all(root_); }
  void put(const std::string& path, const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
  std::string contents(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Hidden temporary files left in the data folder.
  int leftovers() const {
    int n = 0;
    // rfind with position 0 can match only at the start, so this is a prefix test; each match adds
    // 1.
    for (const auto& e : fs::directory_iterator(dir_)) n += e.path().filename().string().rfind(".zktmp", 0) == 0;
    return n;
  }
  std::string root_, dir_;
};

TEST_F(WriteGuard, EveryWayANameCanLeadSomewhere) {
  put(dir_ + "survey.csv", "a,b\n1,2\n");
  put(dir_ + "survey.R", "# my own script\n");
  put(dir_ + "unter/alt.txt", "x");
  put(root_ + "anderswo/fremd.txt", "x");
  // A relative symlink target is resolved from the folder of the link, so the bare name suffices
  // here, while the hard link below needs the full path of the existing file.
  fs::create_symlink("survey.csv", dir_ + "a.csv");            // the input under another name
  fs::create_hard_link(dir_ + "survey.csv", dir_ + "hart.csv"); // and as a second entry
  fs::create_symlink("unter/alt.txt", dir_ + "innen.txt");
  fs::create_symlink("../anderswo/fremd.txt", dir_ + "aussen.txt");
  fs::create_symlink("../anderswo/neu.txt", dir_ + "aussen_neu.txt");
  fs::create_symlink("unter/neu.txt", dir_ + "innen_neu.txt");
  // The two links name each other, so following either one never reaches a file. The first dangles
  // until the second exists, which symlinks allow.
  fs::create_symlink("kreis2", dir_ + "kreis1");
  fs::create_symlink("kreis1", dir_ + "kreis2");
  fs::create_directory(dir_ + "ordner.R");
  ASSERT_EQ(::mkfifo((dir_ + "rohr.csv").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", dir_ + "geraet.txt");
  // Only the link's name is listed, yet survey.csv and hart.csv must also come out as SourceFile,
  // so comparing names as strings would not pass.
  const std::vector<std::string> source = {cp(dir_) + "a.csv"};  // loaded through the link

  struct Case {
    const char* name;
    WriteTargetKind kind;
    const char* reason;  // "" when none; "*" for the link's target
    const char* why;
  } cases[] = {
      {"neu.R", WriteTargetKind::Absent, "", "nothing there"},
      {"survey.R", WriteTargetKind::Exists, "", "the user's own script beside the data"},
      {"SURVEY.r", WriteTargetKind::Exists, "", "found whatever its case"},
      {"survey.csv", WriteTargetKind::SourceFile, "aus dieser Datei wurde der Datensatz gelesen", "the file the link led to"},
      {"a.csv", WriteTargetKind::SourceFile, "aus dieser Datei wurde der Datensatz gelesen", "the name it was loaded by"},
      {"hart.csv", WriteTargetKind::SourceFile, "aus dieser Datei wurde der Datensatz gelesen", "a hard link: same inode"},
      {"innen.txt", WriteTargetKind::Exists, "", "a link into a subfolder stays inside"},
      {"innen_neu.txt", WriteTargetKind::Absent, "", "a dangling link inside creates its target"},
      {"aussen.txt", WriteTargetKind::LinkOutside, "*", "a link out of the folder asks first"},
      {"aussen_neu.txt", WriteTargetKind::LinkOutside, "*", "even when its target is not there yet"},
      {"ordner.R", WriteTargetKind::NotAFile, "ist ein Verzeichnis", "a folder of that name"},
      {"rohr.csv", WriteTargetKind::NotAFile, "ist eine benannte Pipe (FIFO)", "a FIFO"},
      {"geraet.txt", WriteTargetKind::NotAFile, "ist ein Gerät", "a link to a device"},
      {"kreis1", WriteTargetKind::NotAFile, "*loop", "a loop of links"},
  };
  for (const Case& c : cases) {
    const WriteTarget t = ClassifyWriteTarget(cp(dir_) + c.name, source);
    EXPECT_EQ(t.kind, c.kind) << c.name << ": " << c.why;
    // The path stays the name as asked for, even for SURVEY.r or a link; where a link leads is
    // reported in target.
    EXPECT_EQ(t.path, cp(dir_) + c.name) << c.name;
    const std::string reason = c.reason;
    if (reason == "*") EXPECT_EQ(t.reason, t.target) << c.name;
    else if (reason != "*loop") EXPECT_EQ(t.reason, cp(reason)) << c.name << ": " << c.why;
    else EXPECT_FALSE(t.reason.empty()) << c.name;
  }
  // The same file is an ordinary existing one when the source list is empty.
  EXPECT_EQ(ClassifyWriteTarget(cp(dir_) + "survey.csv", {}).kind, WriteTargetKind::Exists) << "no data set loaded";
}

TEST_F(WriteGuard, ASetIsCommittedWholeOrNotAtAll) {
  put(dir_ + "NAME_daten.csv", "alt");
  // A directory under the script's name cannot be replaced by a file. It blocks the second member
  // of the set, so a commit replacing files one by one would already have overwritten the first.
  fs::create_directory(dir_ + "NAME.R");
  {
    AtomicFileWriter cases(cp(dir_) + "NAME_daten.csv"), script(cp(dir_) + "NAME.R");
    cases.write("neu");
    script.write("neu");
    // 99 is no index in a set of two, so the 1 expected below must have been written by commitAll.
    std::size_t failed = 99;
    std::string error;
    EXPECT_FALSE(commitAll({&cases, &script}, &failed, &error));
    EXPECT_EQ(failed, 1u);
    EXPECT_EQ(error, cp("ist ein Verzeichnis"));
  }
  EXPECT_EQ(contents(dir_ + "NAME_daten.csv"), "alt") << "the first file of the set is not replaced";
  EXPECT_EQ(leftovers(), 0);

  fs::remove(dir_ + "NAME.R");
  AtomicFileWriter cases(cp(dir_) + "NAME_daten.csv"), script(cp(dir_) + "NAME.R");
  cases.write("neu");
  script.write("skript");
  EXPECT_TRUE(commitAll({&cases, &script}));
  EXPECT_EQ(contents(dir_ + "NAME_daten.csv"), "neu");
  EXPECT_EQ(contents(dir_ + "NAME.R"), "skript");
  // Both writers are still alive here, so the count does not depend on their destructors.
  EXPECT_EQ(leftovers(), 0);
}

// A signal that ends the program in the middle of a write takes the temporary file with it.
TEST_F(WriteGuard, ASignalDuringAWriteLeavesNoTemporaryFile) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      // This writer is never committed, and its destructor never runs because the child ends by
      // the signal.
      AtomicFileWriter w(cp(dir_) + "gross.csv");
      w.write(std::string(1 << 20, 'x'));
      (void)!::write(ready[1], "r", 1);
      // Keeps the child from returning into the test runner; only a signal ends it.
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char b = 0;
    // Blocks until the child has written its data. Should the child die first, read returns 0 and
    // the test fails instead of hanging.
    ASSERT_EQ(::read(ready[0], &b, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(leftovers(), 1) << "the write is under way";
    ::kill(child, sig);
    int status = 0;
    ::waitpid(child, &status, 0);
    // WIFSIGNALED is false for a normal exit, so cleaning up and then calling exit would not pass.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "the signal still ends the program";
    // The child has been reaped by now, so the folder is in its final state; the next pass also
    // relies on starting from zero.
    EXPECT_EQ(leftovers(), 0) << "signal " << sig;
    EXPECT_FALSE(fs::exists(dir_ + "gross.csv"));
  }
}

}  // namespace
}  // namespace zk::platform
