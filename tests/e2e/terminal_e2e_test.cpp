// zelkoran in a real terminal (tmux): keys and mouse clicks on the bar, a menu and the table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/e2e/run_program.h"

namespace zk::e2e {
namespace {

class Tmux {
 public:
  explicit Tmux(const std::string& command) : server_("zk-e2e-" + std::to_string(::getpid())) {
    run("new-session -d -x 80 -y 25 " + quote(command));
  }
  ~Tmux() { run("kill-server"); }
  void keys(const std::string& k) { run("send-keys " + k); }
  void raw(const std::string& bytes) { run("send-keys -l " + quote(bytes)); }
  std::string screen() { return capture("capture-pane -p"); }
  // Waits until the screen contains text (or the time is up); returns the screen.
  std::string waitFor(const std::string& text) {
    std::string s;
    for (int i = 0; i < 100; ++i) {
      s = screen();
      if (s.find(text) != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return s;
  }
  static bool available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

 private:
  static std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }
  void run(const std::string& args) {
    const std::string cmd = "tmux -L " + server_ + " -f /dev/null " + args + " >/dev/null 2>&1";
    (void)std::system(cmd.c_str());
  }
  std::string capture(const std::string& args) {
    std::string out;
    FILE* p = ::popen(("tmux -L " + server_ + " -f /dev/null " + args).c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    ::pclose(p);
    return out;
  }
  std::string server_;
};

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
  const std::string pos = std::to_string(x) + ";" + std::to_string(y);
  return "\x1b[<0;" + pos + "M\x1b[<0;" + pos + "m";
}

TEST(Terminal, BarMenuAndTableAnswerKeysAndClicks) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  const std::string dir = scratchDir("tmux");
  for (const char* name : {"HOLZ9.DEF", "HOLZ9.RAW"})
    std::system(("cp " + sourcePath(std::string("data/") + name) + " " + dir).c_str());
  Tmux t("cd " + dir + " && env -u ZK_DISPLAY TERM=xterm-256color " + programPath("zelkoran") + " ,HOLZ9");
  t.waitFor("Rohdaten sind eingelesen");
  t.keys("Enter");
  t.waitFor("Meldung");
  t.keys("Enter");
  std::string s = t.waitFor("Faktor:");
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

TEST(Terminal, AltAndKeypadFiveWriteTheScreenDump) {
  if (!Tmux::available()) GTEST_SKIP() << "tmux is not installed";
  const std::string dir = scratchDir("tmux-dump");
  Tmux t("cd " + dir + " && env -u ZK_DISPLAY TERM=xterm-256color " + programPath("zelkoran"));
  std::string s = t.waitFor("Version");  // the start-up note waits for any key
  ASSERT_NE(s.find("Meldung"), std::string::npos) << s;
  t.keys("M-KP5");  // tmux sends ESC and then keypad 5 in application mode
  std::string dump;
  for (int i = 0; i < 100 && dump.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    dump = readFile(dir + "#scrndmp.asc");
  }
  EXPECT_NE(dump.find("Version"), std::string::npos) << "no screen dump";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  s = t.screen();
  EXPECT_NE(s.find("Meldung"), std::string::npos) << s;  // no Esc or keypad 5 closed the note
}

}  // namespace
}  // namespace zk::e2e
