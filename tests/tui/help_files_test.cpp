// The help files shipped in data/: every name the program opens exists there (a fixed list
// and a scan of the sources), each file is in the viewer's format (header line, CR LF, limits,
// valid escapes, CP437 text), the build copied them next to the program, and each one pages
// through the viewer and gives the screen back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_paths.h"
#include "toolkit_fixture.h"
#include "tui/help_text.h"
#include "tui/help_viewer.h"

namespace zk::tui {
namespace {

using namespace zk::test;
namespace fs = std::filesystem;

// The help files the menus, dialogs and the matrix view open, as the program names them.
const char* const kProgramHelpFiles[] = {
    "F_Swtch.hlp",  "F_Plldn.hlp",  "F_UMGEB.HLP",  "F_SUBPRZ.HLP", "F_TABEL.HLP", "F_IO.HLP",
    "F_Achsen.hlp", "f_Vars.hlp",   "f_Mark.hlp",   "F_ROTAT.HLP",  "F_ROTEXP.HLP", "F_Anzeig.hlp",
    "F_Bedi.HLP",   "F_Menue.HLP",  "F_Meth.HLP",   "f_edit.hlp",
};

fs::path dataDir() { return fs::path(sourceDir()) / "data"; }

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool isHelpName(const std::string& name) {
  return name.size() > 4 && (name.ends_with(".hlp") || name.ends_with(".HLP"));
}

std::vector<fs::path> shippedHelpFiles() {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dataDir()))
    if (e.is_regular_file() && isHelpName(e.path().filename().string())) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(HelpFiles, EveryNameTheProgramUsesIsShipped) {
  for (const char* name : kProgramHelpFiles)
    EXPECT_TRUE(fs::is_regular_file(dataDir() / name)) << name << " is missing in data/ (case matters)";
}

TEST(HelpFiles, EveryHelpFileNamedInTheSourcesIsShipped) {
  // Help file names appear in the sources as string literals; a new one must come with its file.
  const std::regex literal("\"([A-Za-z0-9_$-]+\\.(hlp|HLP))\"");
  std::set<std::string> named;
  for (const char* dir : {"shell", "matrix", "tui", "output", "input", "plot", "keysim", "numerics"}) {
    const fs::path d = fs::path(sourceDir()) / dir;
    if (!fs::is_directory(d)) continue;
    for (const auto& e : fs::recursive_directory_iterator(d)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      const std::string text = readBytes(e.path());
      for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it)
        named.insert((*it)[1].str());
    }
  }
  EXPECT_GE(named.size(), 10u) << "the scan found the menus' help files";
  // The names in force before start-up sets the program directory are never opened.
  named.erase("MVSWB.HLP");
  named.erase("MVPDB.HLP");
  for (const std::string& name : named)
    EXPECT_TRUE(fs::is_regular_file(dataDir() / name)) << name << " is opened by the program but not in data/";
}

TEST(HelpFiles, TheOperatingNotesNameWhatWorks) {
  const std::string notes = readBytes(dataDir() / "F_Bedi.HLP");
  // The syntax help is "/?"; a lone "?" prints the help of the first parameter only.
  EXPECT_NE(notes.find("\"zelkoran /?\" zeigt die Syntax"), std::string::npos);
  EXPECT_EQ(notes.find("\"zelkoran ?\""), std::string::npos);
  // The screen dump: Alt + keypad 5, and how it reaches the program from a terminal.
  for (const char* file : {"F_Bedi.HLP", "F_Plldn.hlp"}) {
    const std::string text = readBytes(dataDir() / file);
    EXPECT_NE(text.find("#scrndmp.asc"), std::string::npos) << file;
    EXPECT_NE(text.find("Alt als ESC vor der Taste"), std::string::npos) << file;
  }
}

// Every line of a shipped file: at most 255 bytes, at most 79 columns shown, and every escape
// followed by a code the viewer knows (a typo would silently turn the text black).
void checkLines(const std::string& file, const HelpDoc& doc) {
  HelpColours colours;
  for (int k = 1; k <= doc.lineCount(); ++k) {
    const std::string_view line = doc.line(k);
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      const char c = line[i];
      if (c != doc.escapes.fg && c != doc.escapes.bg) continue;
      const char code = line[++i];
      const bool known = HelpColourDigit(code) > 0 || code == '<' || code == '!' || code == '>' ||
                         code == c || (c == doc.escapes.bg && code == doc.escapes.marker);
      EXPECT_TRUE(known) << file << " line " << k << ": escape code '" << code << "'";
    }
    int columns = 0;
    WalkHelpLine(line, doc.escapes, colours, doc.startAttr(k), [&](char, std::uint8_t) { ++columns; });
    EXPECT_LE(columns, kHelpShownColumns) << file << " line " << k;
  }
}

TEST(HelpFiles, EachIsInTheViewersFormat) {
  const auto files = shippedHelpFiles();
  ASSERT_GE(files.size(), std::size(kProgramHelpFiles));
  for (const fs::path& path : files) {
    const std::string file = path.filename().string();
    const std::string bytes = readBytes(path);
    ASSERT_FALSE(bytes.empty()) << file;
    EXPECT_EQ(bytes.substr(0, 7), "#\x01\x02" "D70\r") << file << ": header line with escapes and colours";
    EXPECT_TRUE(bytes.ends_with("\r\n")) << file;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\r') {
        EXPECT_EQ(bytes[i + 1], '\n') << file << " at byte " << i;
      }
      if (bytes[i] == '\n') {
        EXPECT_EQ(bytes[i - 1], '\r') << file << " at byte " << i;
      }
    }
    // CP437, not UTF-8: the umlauts are single bytes (ä 0x84, ü 0x81), no UTF-8 lead bytes.
    EXPECT_EQ(bytes.find("\xC3"), std::string::npos) << file << " holds UTF-8";
    EXPECT_NE(bytes.find_first_of("\x84\x94\x81\x8E\x99\x9A\xE1"), std::string::npos) << file;

    std::size_t lines = 0;
    for (char c : bytes) lines += c == '\n';
    EXPECT_LE(lines, static_cast<std::size_t>(kMaxHelpLines)) << file;

    HelpDoc doc;
    HelpColours colours;
    IndexHelpText(doc, bytes, colours);
    EXPECT_TRUE(doc.colourCodes) << file;
    EXPECT_EQ(doc.lineCount(), static_cast<int>(lines)) << file << ": no line cut";
    EXPECT_EQ(colours.defaultAttr(), 0x70) << file << ": black on light grey";
    int sections = 0;
    for (int k = 1; k <= doc.lineCount(); ++k) sections += doc.isSectionLine(k);
    EXPECT_GE(sections, 1) << file << ": Tab has somewhere to go";
    checkLines(file, doc);
  }
}

TEST(HelpFiles, TheBuildCopiesThemNextToTheProgram) {
  for (const fs::path& path : shippedHelpFiles()) {
    const fs::path copy = fs::path(binaryDir()) / path.filename();
    ASSERT_TRUE(fs::is_regular_file(copy)) << copy;
    EXPECT_EQ(readBytes(copy), readBytes(path)) << copy;
  }
}

class ShippedHelp : public ToolkitTest {};

TEST_F(ShippedHelp, EachPagesThroughTheViewerAndGivesTheScreenBack) {
  for (const fs::path& path : shippedHelpFiles()) {
    InitHelpViewer();
    const ScreenSnapshot before = snapshot();
    std::string title;
    script->onWait = [&] {
      if (title.empty()) title = screenText(3);
    };
    script->keys({kTab, kTab, 0x5100 /*PgDn*/, kEnd, kShiftTab, kHome, kEsc});
    ShowHelpFile(path.string());
    EXPECT_NE(title.find_first_not_of(' '), std::string::npos) << path.filename() << ": a title on top";
    EXPECT_EQ(snapshot(), before) << path.filename();
    EXPECT_TRUE(script->used());
  }
}

}  // namespace
}  // namespace zk::tui
