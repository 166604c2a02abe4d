// Names with umlauts at the file-system boundary, symbolic links and special files as write
// targets, appends that are whole or not at all, and the German texts of failed calls.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/cp437.h"
#include "platform/error_text.h"
#include "platform/files.h"

namespace zk::platform {
namespace {

// A folder of its own for every test (native name, ending in "/").
class FileNames : public ::testing::Test {
 protected:
  // mkdtemp fills in the XXXXXX in place, so it needs a writable buffer, and the slash can only be
  // added once the folder exists. A failed ASSERT here makes gtest skip the test body.
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "zk_names_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern + "/";
  }
  // rm deletes symbolic links themselves and does not follow them, so the tests' links into /dev
  // leave the devices alone.
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  // Native (UTF-8) file contents, "" when missing.
  std::string contents(const std::string& nativeName) const {
    std::ifstream in(dir_ + nativeName, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The temporary stream is closed at the end of the statement, so the bytes are in the file
  // before the next line of a test looks at it. Parent folders are not created.
  void put(const std::string& nativeName, const std::string& text) const {
    std::ofstream(dir_ + nativeName, std::ios::binary) << text;
  }
  // The folder as the program names it (CP437).
  std::string cpDir() const { return cp(dir_); }

  std::string dir_;
};

TEST_F(FileNames, UmlautsAreFoundWhateverTheirCaseAndWrittenAsUtf8) {
  put("Müller.ZKS", "m");
  EXPECT_TRUE(fileExists(cpDir() + cp("Müller.ZKS")));
  EXPECT_TRUE(fileExists(cpDir() + cp("MÜLLER.zks")));
  // The result carries the spelling found on disk, still in CP437, not the spelling asked for.
  EXPECT_EQ(resolveCase(cpDir() + cp("mÜller.ZKS")), cpDir() + cp("Müller.ZKS"));
  EXPECT_EQ(readWholeFile(cpDir() + cp("müller.zks")).value_or(""), "m");

  ASSERT_TRUE(writeFileAtomic(cpDir() + cp("Größe.ZKS"), "g"));
  // Written under a CP437 name but read back under the UTF-8 one, which shows that the name was
  // converted on its way to the disk.
  EXPECT_EQ(contents("Größe.ZKS"), "g");
  const std::vector<std::string> names = listMatching(cpDir(), "*.ZKS");
  // Müller.ZKS was created first, yet Größe.ZKS is expected first: the list is ordered by name,
  // not by creation.
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], cp("Größe.ZKS"));
  EXPECT_EQ(names[1], cp("Müller.ZKS"));
  std::FILE* f = openForReading(cpDir() + cp("GRÖßE.zks"));
  ASSERT_NE(f, nullptr);
  std::fclose(f);
}

TEST_F(FileNames, ANameWrittenInCodePage437OnDiskIsStillFound) {
  // The literal is split before the "e" because a hex escape takes every hex digit that follows,
  // so "\xE1e" would be one escape too large for a char.
  put("Gr\x94\xE1" "e.ZKS", "alt");  // bytes an older program wrote: no UTF-8
  EXPECT_EQ(readWholeFile(cpDir() + cp("GRÖßE.zks")).value_or(""), "alt");
  EXPECT_EQ(listMatching(cpDir(), "*.ZKS"), std::vector<std::string>{cp("Größe.ZKS")});
}

TEST_F(FileNames, AWriteThroughALinkReplacesTheTargetAndKeepsItsMode) {
  ASSERT_EQ(::mkdir((dir_ + "real").c_str(), 0755), 0);
  put("real/daten.ZKS", "old");
  // 0640 differs from the 0644 a new file gets under the common umask 022, so a replacement that
  // forgot to carry the mode over would show.
  ASSERT_EQ(::chmod((dir_ + "real/daten.ZKS").c_str(), 0640), 0);
  ASSERT_EQ(::symlink("real/daten.ZKS", (dir_ + "link.ZKS").c_str()), 0);

  ASSERT_TRUE(writeFileAtomic(cpDir() + "LINK.zks", "new"));
  struct stat st{};
  // lstat describes the link itself, stat what it points to; both are needed to tell a kept link
  // from one replaced by a regular file.
  ASSERT_EQ(::lstat((dir_ + "link.ZKS").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
  ASSERT_EQ(::stat((dir_ + "real/daten.ZKS").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(contents("real/daten.ZKS"), "new");

  ASSERT_TRUE(appendToFile(cpDir() + "link.ZKS", "+"));
  EXPECT_EQ(contents("real/daten.ZKS"), "new+");
  ASSERT_EQ(::lstat((dir_ + "link.ZKS").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(FileNames, ADanglingLinkCreatesItsTarget) {
  // The relative target is resolved from the link's own folder, and neu.TXT does not exist yet.
  ASSERT_EQ(::symlink("neu.TXT", (dir_ + "zeiger.TXT").c_str()), 0);
  ASSERT_TRUE(writeFileAtomic(cpDir() + "zeiger.TXT", "x"));
  EXPECT_EQ(contents("neu.TXT"), "x");
}

TEST_F(FileNames, ANameThatIsNoRegularFileIsRefused) {
  // Writes to /dev/full fail with ENOSPC while /dev/null accepts everything, so the second case
  // would pass as a success if the kind of file were not checked.
  ASSERT_EQ(::symlink("/dev/full", (dir_ + "voll.LAD").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/null", (dir_ + "leer.TXT").c_str()), 0);
  struct Case {
    std::string name;
    bool append;
  } cases[] = {{"voll.LAD", false}, {"leer.TXT", true}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(c.append ? appendToFile(cpDir() + c.name, "x", &error) : writeFileAtomic(cpDir() + c.name, "x", &error))
        << c.name;
    EXPECT_EQ(error, cp("ist ein Gerät")) << c.name << ": the error says what the name is";
    struct stat st{};
    ASSERT_EQ(::lstat((dir_ + c.name).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << c.name;
  }
  struct stat st{};
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(FileNames, AnAppendThatCannotBeWrittenWholeLeavesTheFileAsItWas) {
  put("#scrndmp.asc", "alt\n");
  const std::string path = cpDir() + "#scrndmp.asc";
  // A child whose files may not grow beyond 64 bytes stands in for a full disk.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The size limit stays with the child, so the parent can append again below. With SIGXFSZ
  // ignored, a write beyond the limit returns an error instead of killing the child. The file
  // holds 4 bytes, so only 60 of the 1000 could fit, and a partial append would have to be undone.
  // _exit leaves without running the parent's gtest and fixture cleanup a second time.
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::_exit(appendToFile(path, std::string(1000, 'x')) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // Tells a reported failure from a child killed by a signal, which has no exit code.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "the append is reported as failed";
  EXPECT_EQ(contents("#scrndmp.asc"), "alt\n");
  ASSERT_TRUE(appendToFile(path, "neu\n"));
  EXPECT_EQ(contents("#scrndmp.asc"), "alt\nneu\n");
}

TEST_F(FileNames, FailuresSayWhatWentWrongInGerman) {
  ASSERT_EQ(::mkdir((dir_ + "ordner").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((dir_ + "zu").c_str(), 0555), 0);
  // A link to itself, so resolving it never ends and the system gives ELOOP.
  ASSERT_EQ(::symlink("schleife.TXT", (dir_ + "schleife.TXT").c_str()), 0);
  std::ofstream(dir_ + "datei.TXT") << "x";
  struct Case {
    std::string name;
    std::string text;
  } cases[] = {
      {"fehlt/x.TXT", cp("Datei oder Verzeichnis nicht gefunden")},
      {"ordner", cp("ist ein Verzeichnis")},
      {std::string(300, 'n') + ".TXT", cp("Name zu lang")},
      {"schleife.TXT", cp("Schleife symbolischer Verknüpfungen")},
      {"datei.TXT/x.TXT", cp("ein Teil des Pfades ist kein Verzeichnis")},
  };
  // The cases run into ENOENT, EISDIR, ENAMETOOLONG (304 bytes where common file systems allow
  // 255), ELOOP and ENOTDIR, in that order.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(writeFileAtomic(cpDir() + c.name, "x", &error)) << c.name;
    EXPECT_EQ(error, c.text) << c.name;
  }
  if (::geteuid() != 0) {  // root may write anywhere
    std::string error;
    EXPECT_FALSE(writeFileAtomic(cpDir() + "zu/x.TXT", "x", &error));
    EXPECT_EQ(error, cp("keine Zugriffsberechtigung"));
  }
  struct Errno {
    int value;
    const char* text;
  } table[] = {{ENOSPC, "Datenträger voll"}, {EROFS, "Datenträger ist schreibgeschützt"}, {EACCES, "keine Zugriffsberechtigung"}};
  for (const Errno& e : table) EXPECT_EQ(systemErrorText(e.value), cp(e.text)) << e.value;
  // The expected wording is that of glibc without a translated locale.
  EXPECT_EQ(systemErrorText(EXDEV), "Invalid cross-device link") << "the rare rest keeps the system's text";
}

}  // namespace
}  // namespace zk::platform
