// zelkoran in a real terminal (tmux): keys and mouse clicks on the bar, a menu and the table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/run_program.h"

namespace zk::e2e {
namespace {

// Drives zelkoran inside a detached tmux session of 80 by 25 cells: keys and raw bytes go in
// through send-keys, and the pane's text comes back through capture-pane. A test skips without
// tmux, prepares a scratch directory, starts the program there and then alternates waiting for a
// text with sending the next key. The waits matter because tmux returns before the program has
// reacted. The server name holds only the process id, so one Tmux object must be destroyed before
// the next is built.
class Tmux {
 public:
  explicit Tmux(const std::string& command) : server_("zk-e2e-" + std::to_string(::getpid())) {
    run("new-session -d -x 80 -y 25 " + quote(command));
  }
  // Runs on an early return from a failed ASSERT too, so the session ends and the server name is
  // free for the next test or loop pass.
  ~Tmux() { run("kill-server"); }
  // The text goes to the shell unquoted and names keys as tmux knows them, such as Enter, C-d or
  // M-KP5.
  void keys(const std::string& k) { run("send-keys " + k); }
  // With -l tmux takes the bytes literally instead of looking for key names; the quotes keep the
  // shell from splitting a mouse sequence at its semicolons.
  void raw(const std::string& bytes) { run("send-keys -l " + quote(bytes)); }
  void resize(int columns, int lines) {
    run("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(lines));
  }
  std::string screen() { return capture("capture-pane -p"); }
  // Waits until the screen contains text (or the time is up); returns the screen.
  std::string waitFor(const std::string& text) {
    std::string s;
    // At most 100 looks, 50 ms apart, so about five seconds plus the time tmux takes. Running out
    // is no failure here: the last screen is returned, and the caller has to check it for the
    // text.
    for (int i = 0; i < 100; ++i) {
      s = screen();
      if (s.find(text) != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return s;
  }
  static bool available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

 private:
  // Inside single quotes the shell treats only the quote itself specially, so each one closes the
  // string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
  static std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }
  // The socket name given with -L keeps these commands away from a tmux the user has running, and
  // -f /dev/null keeps out the user's settings. The exit status is dropped, so a failed command
  // shows only as a text that never appears.
  void run(const std::string& args) {
    const std::string cmd = "tmux -L " + server_ + " -f /dev/null " + args + " >/dev/null 2>&1";
    (void)std::system(cmd.c_str());
  }
  std::string capture(const std::string& args) {
    std::string out;
    FILE* p = ::popen(("tmux -L " + server_ + " -f /dev/null " + args).c_str(), "r");
    // An empty result reads as a screen without the wanted text, so waitFor simply looks again.
    if (!p) return out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    ::pclose(p);
    return out;
  }
  std::string server_;
};

// A file that is not there gives "", the same as an empty one; the screen dump test polls on that.
std::string readFile(const std::string& path) {
  std::string out;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, f)) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}

// SGR mouse press and release at column x, line y (both from 1).
std::string click(int x, int y) {
  // click(46, 1) yields ESC[<0;46;1M and then ESC[<0;46;1m: button 0, column, line, with M for the
  // press and m for the release.
  const std::string pos = std::to_string(x) + ";" + std::to_string(y);
  return "\x1b[<0;" + pos + "M\x1b[<0;" + pos + "m";
}

TEST(Terminal, BarMenuAndTableAnswerKeysAndClicks) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  const std::string dir = scratchDir("tmux");
  for (const char* name : {"HOLZ9.DEF", "HOLZ9.RAW"})
    std::system(("cp " + sourcePath(std::string("data/") + name) + " " + dir).c_str());
  // The comma before HOLZ9 leaves the first position empty, so the name is taken as the raw-data
  // pair. Unsetting ZK_DISPLAY keeps a value from the test's own environment away from the
  // program.
  Tmux t("cd " + dir + " && env -u ZK_DISPLAY TERM=xterm-256color " + programPath("zelkoran") + " ,HOLZ9");
  t.waitFor("Rohdaten sind eingelesen");
  t.keys("Enter");
  t.waitFor("Meldung");
  t.keys("Enter");
  std::string s = t.waitFor("Faktor:");
  // ASSERT rather than EXPECT, since the clicks below use fixed cells and mean nothing on another
  // screen.
  ASSERT_NE(s.find("(1)  Matrix"), std::string::npos) << s;

  t.raw(click(46, 1));  // "Rotationen" on the bar
  s = t.waitFor("Rotationen (^R)");
  ASSERT_NE(s.find("Hauptkomponp."), std::string::npos) << s;
  t.raw(click(50, 5));  // "Hauptkomponp." in the menu: principal axes
  s = t.waitFor("3.22");
  EXPECT_NE(s.find("Kum.LQS     3.22"), std::string::npos) << s;
  t.keys("Escape");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  t.keys("Escape");  // the matrix view
  s = t.waitFor("F1-Hilfe");
  t.raw(click(20, 7));  // the cell of x3 on axis 2 moves the cursor there: its value in the status
  s = t.waitFor("[-3.29518E-01]");
  EXPECT_NE(s.find("[-3.29518E-01]"), std::string::npos) << s;
  t.keys("Escape");
  // A lone ESC is told from an Alt prefix by a short pause.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  t.keys("BSpace");
  s = t.waitFor("Wollen Sie wirklich");
  EXPECT_NE(s.find("Wollen Sie wirklich das Programm beenden?"), std::string::npos) << s;
  t.keys("j");
}

TEST(Terminal, AnimationWithoutADisplayShowsTheGraphicsFailure) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  const std::string dir = scratchDir("tmux-anim");
  for (const char* name : {"HOLZ9.DEF", "HOLZ9.RAW"})
    std::system(("cp " + sourcePath(std::string("data/") + name) + " " + dir).c_str());
  // With the X11 and Wayland displays and a preset SDL driver taken out of the environment, the
  // failure box is expected on a machine with a desktop too.
  Tmux t("cd " + dir + " && env -u ZK_DISPLAY -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TERM=xterm-256color " +
         programPath("zelkoran") + " ,HOLZ9");
  t.waitFor("Rohdaten sind eingelesen");
  t.keys("Enter");
  t.waitFor("Meldung");
  t.keys("Enter");
  t.waitFor("Faktor:");
  t.keys("d");  // Darstellung
  t.waitFor("Animation");
  t.keys("a");
  const std::string s = t.waitFor("Grafikfehler");
  EXPECT_NE(s.find("!!! Grafikfehler !!!"), std::string::npos) << s;
  EXPECT_NE(s.find("(1)  Matrix"), std::string::npos) << "the program's own screen, not the handed-back terminal";
  t.keys("Enter");
}

TEST(Terminal, AltAndKeypadFiveWriteTheScreenDump) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  const std::string dir = scratchDir("tmux-dump");
  Tmux t("cd " + dir + " && env -u ZK_DISPLAY TERM=xterm-256color " + programPath("zelkoran"));
  std::string s = t.waitFor("Version");  // the start-up note waits for any key
  ASSERT_NE(s.find("Meldung"), std::string::npos) << s;
  t.keys("M-KP5");  // tmux sends ESC and then keypad 5 in application mode
  std::string dump;
  // The file appears some time after the key, so it is read up to 100 times until it has contents.
  for (int i = 0; i < 100 && dump.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    dump = readFile(dir + "#scrndmp.asc");
  }
  EXPECT_NE(dump.find("Version"), std::string::npos) << "no screen dump";
  // The note must stay, so there is no new text to wait for; a fixed pause gives a wrongly handled
  // key time to close it.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  s = t.screen();
  EXPECT_NE(s.find("Meldung"), std::string::npos) << s;  // no Esc or keypad 5 closed the note
}

TEST(Terminal, KeysTypedWhileTheTerminalIsTooSmallShowWhenItIsBigEnough) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  const std::string dir = scratchDir("tmux-small");
  Tmux t("cd " + dir + " && env -u ZK_DISPLAY TERM=xterm-256color " + programPath("zelkoran"));
  t.waitFor("Version");
  for (const char* key : {"Enter", "u", "d", "l"}) {  // the info box; Systemfile lesen asks for a name
    t.keys(key);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  std::string s = t.waitFor("Dateiname eingeben");
  ASSERT_NE(s.find("Dateiname eingeben"), std::string::npos) << s;
  t.resize(70, 25);
  t.waitFor("zu klein");
  t.raw("ABC");
  // Lets the program take ABC while the window is still 70 columns wide. If the resize came first,
  // the test would show only ordinary typing.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  t.resize(80, 25);
  s = t.waitFor("►ABC");  // no further key
  EXPECT_NE(s.find("►ABC"), std::string::npos) << s;
}

// zelkoran on the sample pair in tmux, past the load message and the info box: the bar waits.
void startOnSample(Tmux& t) {
  t.waitFor("Rohdaten sind eingelesen");
  t.keys("Enter");
  t.waitFor("Meldung");
  t.keys("Enter");
  t.waitFor("Faktor:");
}

std::string copySampleTo(const std::string& name) {
  const std::string dir = scratchDir(name);
  for (const char* file : {"HOLZ9.DEF", "HOLZ9.RAW"})
    std::system(("cp " + sourcePath(std::string("data/") + file) + " " + dir).c_str());
  return dir;
}

// Only text closed by a line feed counts: "a\nb" gives just "a". capture-pane ends every row with
// one, so a pane of 25 rows gives 25 entries.
std::vector<std::string> linesOf(const std::string& screen) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t nl; (nl = screen.find('\n', from)) != std::string::npos; from = nl + 1)
    lines.push_back(screen.substr(from, nl - from));
  return lines;
}

TEST(Terminal, AfterTheTerminalGrowsTheStatusLineIsOnItsNewLastLine) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* args;
    const char* status;
  };
  for (const Case& c : {Case{" ,HOLZ9", "Datei:HOLZ9"}, Case{"", "Datei: ───"}}) {
    Tmux t("cd " + copySampleTo("tmux-grow") + " && env -u ZK_DISPLAY TERM=xterm-256color " + programPath("zelkoran") +
           c.args);
    // With a data set two boxes come before the bar, the load message and the info box; without
    // one only the info box does.
    if (*c.args) {
      startOnSample(t);
    } else {
      t.waitFor("Version");
      t.keys("Enter");
      t.waitFor("Umgebung");
    }
    t.resize(80, 30);
    std::vector<std::string> lines;
    // waitFor would not do here, because the status text already stood on the old last line. The
    // loop asks for it at the start of row 30, index 29, for about three seconds.
    for (int i = 0; i < 60; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      lines = linesOf(t.screen());
      if (lines.size() >= 30 && lines[29].find(c.status) == 0) break;
    }
    ASSERT_GE(lines.size(), 30u) << c.status;
    EXPECT_EQ(lines[29].find(c.status), 0u) << t.screen();
    EXPECT_EQ(lines[24].find("Datei:"), std::string::npos) << "the old status line is gone\n" << t.screen();
  }
}

// 40 variables do not fit 25 lines: when the terminal grows to 45 lines, the new rows are drawn
// at once, and End in the matrix view puts the cursor on the last variable, drawn.
TEST(Terminal, AfterTheTerminalGrowsTheTableGrowsWithIt) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  const std::string dir = scratchDir("tmux-table-grow");
  if (FILE* f = std::fopen((dir + "forty.csv").c_str(), "w")) {
    for (int j = 1; j <= 40; ++j) std::fprintf(f, "%sw%d", j > 1 ? "," : "", j);
    std::fprintf(f, "\n");
    unsigned state = 7;
    for (int i = 0; i < 120; ++i) {
      for (int j = 1; j <= 40; ++j) {
        state = state * 1103515245u + 12345u;
        std::fprintf(f, "%s%u", j > 1 ? "," : "", (state >> 8) % 1000);
      }
      std::fprintf(f, "\n");
    }
    std::fclose(f);
  }
  Tmux t("cd " + dir + " && env -u ZK_DISPLAY TERM=xterm-256color " + programPath("zelkoran") + " forty.csv");
  t.waitFor("Meldung");
  t.keys("Enter");
  t.waitFor("Version");
  t.keys("Enter");
  std::string s = t.waitFor("Faktor:");
  ASSERT_NE(s.find("     w20 "), std::string::npos) << s;
  ASSERT_EQ(s.find("     w21 "), std::string::npos) << "20 rows fit 25 lines\n" << s;
  t.resize(80, 45);
  s = t.waitFor("     w40 ");
  EXPECT_NE(s.find("     w40 "), std::string::npos) << "the new rows are drawn\n" << s;
  t.keys("Escape");  // the matrix view
  t.waitFor("F1-Hilfe");
  t.keys("End");
  std::vector<std::string> lines;
  for (int i = 0; i < 60; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    lines = linesOf(t.screen());
    if (lines.size() >= 45 && lines[43].find("     w40 ") == 0 && lines[44].find("F1-Hilfe") == 0) break;
  }
  ASSERT_GE(lines.size(), 45u) << t.screen();
  EXPECT_EQ(lines[43].find("     w40 "), 0u) << t.screen();
  EXPECT_EQ(lines[4].find("      w1 "), 0u) << "no scrolling needed: all 40 fit\n" << t.screen();
}

// Without a display the scree plot writes its picture beside the data and names it, instead of
// the graphics failure; an existing picture is replaced only after the question.
TEST(Terminal, TheScreePlotWithoutADisplayWritesItsPicture) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  const std::string dir = copySampleTo("tmux-scree");
  Tmux t("cd " + dir + " && env -u ZK_DISPLAY -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TERM=xterm-256color " +
         programPath("zelkoran") + " ,HOLZ9");
  startOnSample(t);
  t.keys("t");
  t.waitFor("Screeplot");
  t.keys("s");
  std::string s = t.waitFor("HOLZ9_scree.png");
  EXPECT_NE(s.find("Keine Grafikanzeige"), std::string::npos) << s;
  EXPECT_NE(s.find("(640 x 480 Punkte, PNG)."), std::string::npos) << s;
  EXPECT_NE(s.find("9 Variablen, 301 Fälle"), std::string::npos) << s;
  EXPECT_EQ(s.find("Grafikfehler"), std::string::npos) << s;
  const std::string png = readFile(dir + "HOLZ9_scree.png");
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // Again over a file of the user's: "n" keeps it, "j" replaces it.
  if (FILE* f = std::fopen((dir + "HOLZ9_scree.png").c_str(), "w")) {
    std::fputs("mine", f);
    std::fclose(f);
  }
  t.keys("Enter");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  t.keys("s");
  s = t.waitFor("vorhanden");
  EXPECT_NE(s.find("Datei ist bereits vorhanden."), std::string::npos) << s;
  t.keys("n");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(readFile(dir + "HOLZ9_scree.png"), "mine");
  t.keys("s");
  t.waitFor("vorhanden");
  t.keys("j");
  t.waitFor("Keine Grafikanzeige");
  EXPECT_EQ(readFile(dir + "HOLZ9_scree.png").substr(1, 3), "PNG");
}

TEST(Terminal, AfterTheGraphicsFailureTheDisplayMenuIsWholeAndSoIsTheStatusLine) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  // Without a display the plot cannot open its window.
  Tmux t("cd " + copySampleTo("tmux-nographics") + " && env -u ZK_DISPLAY -u DISPLAY -u WAYLAND_DISPLAY " +
         "TERM=xterm-256color " + programPath("zelkoran") + " ,HOLZ9");
  startOnSample(t);
  t.keys("Escape");  // the matrix view
  std::string s = t.waitFor("F1-Hilfe");
  t.keys("C-d");  // Darstellung from the view: its bottom frame lies on the status line
  t.waitFor("Grafikmodus");
  t.keys("g");
  s = t.waitFor("Grafikfehler");
  ASSERT_NE(s.find("Grafikfehler"), std::string::npos) << s;
  t.keys("Enter");
  // Waits for a text to vanish, about two seconds at most. It starts from the s that still shows
  // the box, so the screen is read at least once after Enter.
  for (int i = 0; i < 40 && s.find("Grafikfehler") != std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    s = t.screen();
  }
  // The menu goes on, drawn whole over the table.
  EXPECT_NE(s.find("Darstellung (^D)"), std::string::npos) << s;
  EXPECT_NE(s.find("Grafikmodus"), std::string::npos) << s;
  t.keys("Escape");
  // The same wait for the menu to close; s still holds the screen with the menu, as checked just
  // above.
  for (int i = 0; i < 40 && s.find("Grafikmodus") != std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    s = t.screen();
  }
  const std::vector<std::string> lines = linesOf(s);
  ASSERT_EQ(lines.size(), 25u) << s;
  EXPECT_EQ(lines[24].find("F1-Hilfe  ESC-MENU"), 0u) << s;
  EXPECT_EQ(lines[24].find("═"), std::string::npos) << "no menu frame on the status line\n" << s;
}

}  // namespace
}  // namespace zk::e2e
