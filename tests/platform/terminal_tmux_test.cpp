// The terminal backend in a real terminal: the probe program (terminal_probe.cpp) runs in a
// private tmux server; the screen is read back with colours (capture-pane -e) and compared with
// the cells the probe drew; keys sent with send-keys must arrive as the right KeyCodes; the
// terminal must come back in its normal state however the program ends. Skipped without tmux.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal_output.h"
#include "terminal_probe_pattern.h"

// POSIX leaves this declaration to the program. It is passed on so that the spawned program gets
// the test's environment.
extern char** environ;

namespace zk::platform {
namespace {

// Runs a program with arguments (no shell) and returns its standard output; ok=false when it
// could not be started or failed.
std::string run(const std::vector<std::string>& args, bool* ok = nullptr) {
  int fds[2];
  // When there is no pipe, *ok stays as it was, so callers have to start it as false.
  if (::pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the child in this order: the pipe must become standard output before its
  // original descriptors are closed.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::vector<char*> argv;
  // argv needs writable strings, so the arguments are copied. The copy must outlive the spawn and
  // must not grow once the pointers are taken.
  std::vector<std::string> store = args;
  for (auto& a : store) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  std::string out;
  char buf[4096];
  // Reading comes before waitpid, since a child with more output than the pipe holds would
  // otherwise block for ever. The loop ends when no write end is open, which is why the parent has
  // closed its own.
  for (ssize_t n; rc == 0 && (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 1;
  if (rc == 0) ::waitpid(pid, &status, 0);
  // A program ended by a signal counts as failed, like one with an exit code other than 0.
  if (ok) *ok = rc == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return out;
}

bool tmuxAvailable() {
  bool ok = false;
  run({"tmux", "-V"}, &ok);
  return ok;
}

std::string shellQuote(const std::string& s) {
  std::string out = "'";
  // A quote cannot be escaped inside single quotes, so the string is closed, an escaped quote
  // added and the string opened again: it's becomes 'it'\''s'.
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// One private tmux server with one 80-column window.
class Tmux {
 public:
  Tmux() {
    static int counter = 0;
    // The process id keeps test programs running in parallel apart, the counter the servers within
    // one program.
    socket_ = "zk-term-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    ::unsetenv("TMUX");
  }
  // Also ends whatever still runs in the window, such as the "sleep 60" some tests leave behind.
  ~Tmux() { tmux({"kill-server"}); }

  bool start(const std::string& shellCommand, int lines) {
    bool ok = false;
    // The empty configuration keeps the user's tmux settings out. A true result means that the
    // session was created; it says nothing about the command inside it.
    run({"tmux", "-L", socket_, "-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", std::to_string(lines),
         shellCommand},
        &ok);
    return ok;
  }
  std::string tmux(std::vector<std::string> args) {
    args.insert(args.begin(), {"tmux", "-L", socket_});
    return run(args);
  }
  std::string screen(bool colours = false) {
    // -N keeps trailing spaces, which count as cells when the pattern is compared; -e adds the
    // colour sequences.
    if (colours) return tmux({"capture-pane", "-p", "-e", "-N"});
    return tmux({"capture-pane", "-p", "-N"});
  }
  std::string line(int row) {
    // Takes a new capture on every call, so two calls can see different states of the screen.
    std::istringstream in(screen());
    std::string l;
    for (int r = 0; r <= row && std::getline(in, l); ++r) {
    }
    return l;
  }
  std::string format(const std::string& f) {
    std::string s = tmux({"display-message", "-p", f});
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  void keys(const std::string& k) { tmux({"send-keys", k}); }
  // With -l tmux does not look for key names, so raw escape sequences reach the program byte for
  // byte.
  void literal(const std::string& bytes) { tmux({"send-keys", "-l", bytes}); }

  // Polls the screen until `done` holds (the probe runs in another process at its own pace).
  bool waitFor(const std::function<bool(const std::string&)>& done, int timeoutMs = 5000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
      if (done(screen())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One more look after the deadline catches a change that came during the last sleep.
    return done(screen());
  }
  bool waitForText(const std::string& text, int timeoutMs = 5000) {
    return waitFor([&](const std::string& s) { return s.find(text) != std::string::npos; }, timeoutMs);
  }

 private:
  std::string socket_;
};

std::string probeCommand(const std::string& env, const std::string& args = "") {
  // env is either an assignment or an option such as "-u COLORTERM", which removes the variable.
  // Both it and args go in unquoted, so the shell splits them into words.
  return "env " + env + " ZK_DISPLAY=terminal " + shellQuote(ZK_TERM_PROBE) + (args.empty() ? "" : " " + args);
}

// The pid the probe shows on its status line.
int probePid(Tmux& t) {
  const std::string l = t.line(probe::kStatusLine);
  const auto at = l.find("pid=");
  // Call this only once READY is on the screen: without a pid the result is 0, and kill would take
  // that as the caller's whole process group.
  return at == std::string::npos ? 0 : std::atoi(l.c_str() + at + 4);
}

// A cell as capture-pane -e shows it: code point and colours. Colours are ANSI numbers 0-15
// (-1 default) or 0x1000000 + RGB.
struct ShownCell {
  char32_t cp = U' ';
  int fg = -1, bg = -1;
};

// Parses capture-pane -e output. tmux writes an attribute only when it changes, also across
// line ends, so the SGR state runs on from line to line.
std::vector<std::vector<ShownCell>> parseCapture(const std::string& text) {
  // Starts with one row, and each newline opens another, so text that ends in a newline leaves an
  // empty row at the end.
  std::vector<std::vector<ShownCell>> rows(1);
  int fg = -1, bg = -1;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      rows.emplace_back();
      ++i;
      continue;
    }
    if (c == 0x1B && i + 1 < text.size() && text[i + 1] == '[') {
      std::size_t j = i + 2;
      std::vector<int> p;
      int cur = 0;
      while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == ';')) {
        if (text[j] == ';') {
          p.push_back(cur);
          cur = 0;
        } else {
          cur = cur * 10 + (text[j] - '0');
        }
        ++j;
      }
      // The last number has no ";" after it and is stored here. An empty sequence, ESC [ m,
      // thereby becomes the single value 0, a reset.
      p.push_back(cur);
      // Only sequences ending in 'm' change colours; others are stepped over.
      if (j < text.size() && text[j] == 'm') {
        for (std::size_t k = 0; k < p.size(); ++k) {
          const int v = p[k];
          if (v == 0) fg = bg = -1;
          else if (v >= 30 && v <= 37) fg = v - 30;
          else if (v >= 90 && v <= 97) fg = v - 90 + 8;
          else if (v == 39) fg = -1;
          else if (v >= 40 && v <= 47) bg = v - 40;
          else if (v >= 100 && v <= 107) bg = v - 100 + 8;
          else if (v == 49) bg = -1;
          else if ((v == 38 || v == 48) && k + 1 < p.size()) {
            // 38 and 48 take their colour from the numbers that follow: "5;n" is a palette number,
            // "2;r;g;b" a direct colour. k moves past them so that they are not read as codes of
            // their own.
            int colour = -1;
            if (p[k + 1] == 5 && k + 2 < p.size()) {
              colour = p[k + 2];
              k += 2;
            } else if (p[k + 1] == 2 && k + 4 < p.size()) {
              // The extra bit keeps RGB black (0x1000000) apart from ANSI colour 0.
              colour = 0x1000000 | (p[k + 2] << 16) | (p[k + 3] << 8) | p[k + 4];
              k += 4;
            }
            (v == 38 ? fg : bg) = colour;
          }
        }
      }
      i = j + 1;
      continue;
    }
    // One UTF-8 character.
    std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // The mask keeps the payload bits of the first byte. For █, E2 96 88, len is 3 and the mask
    // 0x0F: 2 remains, and the next two bytes add six bits each, giving U+2588.
    char32_t cp = len == 1 ? c : (c & (0x7F >> len));
    for (std::size_t k = 1; k < len && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
    rows.back().push_back({cp, fg, bg});
    i += len;
  }
  return rows;
}

// PC and ANSI number the eight base colours differently, red being 4 on the PC and 1 in ANSI,
// while the bright bit 8 is the same. PC 12, light red, becomes 9.
int ansiOf(int pc) { return (pc & 8) + kPcToAnsi[pc & 7]; }
int rgbOf(const Rgb6& c) {
  // Must match the form parseCapture gives RGB colours. The changed palette entry {63, 32, 0}
  // becomes 255, 130, 0, so 0x1FF8200.
  return 0x1000000 | (paletteTo8Bit(c.r) << 16) | (paletteTo8Bit(c.g) << 8) | paletteTo8Bit(c.b);
}

class TerminalInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }
  // Starts the probe (followed by the shell commands `after`) and waits until it is drawn.
  void startProbe(const std::string& env, const std::string& args = "", int lines = 25,
                  const std::string& after = "") {
    std::string cmd = probeCommand(env, args);
    // The semicolon makes the shell go on with these commands however the probe ended.
    if (!after.empty()) cmd += "; " + after;
    ASSERT_TRUE(tmux.start(cmd, lines));
    // A smaller terminal does not get as far as READY, so such a test has to wait for its own
    // text.
    if (lines >= 25) {
      ASSERT_TRUE(tmux.waitForText("READY")) << tmux.screen();
    }
  }
  // Checks every cell of the pattern; `colourOf` gives the expected colour of a PC colour.
  void expectPattern(const std::function<int(int)>& colourOf) {
    const auto rows = parseCapture(tmux.screen(true));
    // A short capture must stop the check here, since the loop below indexes the rows directly.
    ASSERT_GE(rows.size(), 25u);
    int mismatches = 0;
    for (int r = 0; r < 21; ++r) {
      ASSERT_GE(rows[r].size(), 80u) << "line " << r;
      for (int c = 0; c < 80; ++c) {
        if (!probe::inPattern(r, c)) continue;
        const std::uint16_t cell = probe::patternCell(r, c);
        const unsigned char ch = cell & 0xFF;
        const int attr = cell >> 8;
        const ShownCell& got = rows[r][c];
        const char32_t want = ch == 0 ? U' ' : kCp437ToUnicode[ch];
        // The probe turns blinking off, so all four upper bits of the attribute are background
        // colour and 8 to 15 are expected as bright backgrounds.
        if (got.cp != want || got.fg != colourOf(attr & 15) || got.bg != colourOf(attr >> 4)) {
          // A wrong colour mapping can spoil hundreds of cells: ten are described, but all are
          // counted.
          if (++mismatches <= 10)
            ADD_FAILURE() << "line " << r << " column " << c << ": char " << int(ch) << " attr " << attr
                          << " shown as U+" << std::hex << int(got.cp) << " fg " << got.fg << " bg " << got.bg;
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
  }

  // Made anew for each test, so every test has its own server, which ends with the fixture.
  Tmux tmux;
};

TEST_F(TerminalInTmux, ScreenShowsTheCellsWithTheirColours) {
  startProbe("-u COLORTERM");
  expectPattern(ansiOf);
  // The cursor is where the probe put it, and visible.
  EXPECT_EQ(tmux.format("#{cursor_x},#{cursor_y},#{cursor_flag}"), "70,22,1");
  // The program's modes are on: alternate screen, mouse with SGR reports, application keypad.
  EXPECT_EQ(tmux.format("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}#{keypad_flag}"), "1111");
}

TEST_F(TerminalInTmux, TruecolourShowsThePalette) {
  startProbe("COLORTERM=truecolor", "palette");
  // Repeats the change the probe makes for its "palette" argument; the expected colours come from
  // the same constants.
  auto palette = TextScreen::defaultPalette();
  palette[probe::kChangedPaletteEntry] = probe::kChangedPaletteValue;
  expectPattern([&](int pc) { return rgbOf(palette[pc]); });
}

struct KeyCase {
  std::string tmuxKey;  // a send-keys key name; "-l:" + bytes sends the bytes literally
  const char* keyCode;
};

TEST_F(TerminalInTmux, KeysArriveAsKeyCodes) {
  startProbe("-u COLORTERM");
  const KeyCase cases[] = {
      {"Up", "4800"},     {"Down", "5000"},     {"Left", "4B00"},     {"Right", "4D00"},   {"Home", "4700"},
      {"End", "4F00"},    {"PPage", "4900"},    {"NPage", "5100"},    {"IC", "5200"},      {"DC", "5300"},
      {"F1", "3B00"},     {"F2", "3C00"},       {"F5", "3F00"},       {"F9", "4300"},      {"S-F1", "5400"},
      {"C-Up", "8D00"},   {"C-Right", "7400"},  {"C-Home", "7700"},   {"C-End", "7500"},   {"C-PPage", "8400"},
      {"M-Up", "9800"},   {"Enter", "1C0D"},    {"Escape", "011B"},   {"Tab", "0F09"},     {"BTab", "0F00"},
      {"BSpace", "0E08"}, {"C-a", "1E01"},      {"C-c", "2E03"},      {"C-z", "151A"},     {"C-s", "1F13"},
      {"C-q", "1011"},    {"C-p", "1910"},      {"M-a", "1E00"},      {"M-x", "2D00"},     {"a", "1E61"},
      {"Z", "155A"},      {"-l:ä", "2884"},     {"-l:ß", "0CE1"},     {"1", "0231"},       {"Space", "0020"},
      {"KP5", "4C35"},    {"KPEnter", "1C0D"},  {"KP*", "372A"},      {"-l:\x1B[27;5;109~", "320D"},
  };
  int n = 0;
  for (const auto& c : cases) {
    if (c.tmuxKey.rfind("-l:", 0) == 0) {
      tmux.literal(c.tmuxKey.substr(3));
    } else {
      tmux.keys(c.tmuxKey);
    }
    // The count shows that this very key has arrived, even when two keys in a row give the same
    // code. The space after it keeps "n=1" from matching "n=10".
    const std::string expect = "KEYS n=" + std::to_string(++n) + " ";
    ASSERT_TRUE(tmux.waitForText(expect)) << c.tmuxKey << "\n" << tmux.screen();
    // Nine more characters: "last=" and four hex digits.
    EXPECT_EQ(tmux.line(probe::kKeyLine).substr(0, expect.size() + 9), expect + "last=" + c.keyCode) << c.tmuxKey;
  }
}

TEST_F(TerminalInTmux, MouseClickArrivesInCells) {
  startProbe("-u COLORTERM");
  tmux.literal("\x1B[<0;10;5M\x1B[<0;10;5m");
  // Press and release are two changes. By then the button is up again, so the press is checked
  // through the position the probe keeps from the last report with a button down.
  ASSERT_TRUE(tmux.waitForText("MOUSE n=2 ")) << tmux.screen();
  EXPECT_NE(tmux.line(probe::kMouseLine).find("press=9,4,1 now=9,4,0"), std::string::npos)
      << tmux.line(probe::kMouseLine);
}

struct EndCase {
  // Becomes part of the test name, where gtest allows only letters, digits and underscores, and of
  // the stty file name.
  const char* name;
  int signal;  // 0: the program ends by itself (F10)
};

class TerminalRestored : public TerminalInTmux, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TerminalRestored, OnEveryWayOut) {
  const std::string sttyFile = ::testing::TempDir() + "zk-stty-" + std::to_string(getpid()) + GetParam().name;
  std::remove(sttyFile.c_str());
  // stty runs in the same terminal right after the probe and records the settings it left. ENDED
  // comes after it, so the file is complete once the word shows; the sleep keeps the window open
  // for the queries.
  startProbe("-u COLORTERM", "", 25, "stty -a > " + shellQuote(sttyFile) + "; echo ENDED; sleep 60");
  if (GetParam().signal == 0) tmux.keys("F10");
  else ::kill(probePid(tmux), GetParam().signal);
  ASSERT_TRUE(tmux.waitForText("ENDED")) << tmux.screen();
  // Alternate screen, mouse and keypad mode are off and the cursor is visible again.
  EXPECT_EQ(tmux.format("#{alternate_on}#{mouse_any_flag}#{keypad_flag}#{cursor_flag}"), "0001");
  std::ifstream in(sttyFile);
  std::set<std::string> settings;
  for (std::string word; in >> word;) settings.insert(word);
  // stty writes a switched-off flag with a minus, such as "-icanon". The set holds whole words, so
  // that does not count as the flag.
  for (const char* flag : {"icanon", "isig", "ixon", "echo", "icrnl", "iexten"})
    EXPECT_TRUE(settings.count(flag)) << flag << " is off after the program ended";
  std::remove(sttyFile.c_str());
}

INSTANTIATE_TEST_SUITE_P(Ends, TerminalRestored,
                         ::testing::Values(EndCase{"F10", 0}, EndCase{"SIGTERM", SIGTERM}, EndCase{"SIGINT", SIGINT},
                                           EndCase{"SIGHUP", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TerminalInTmux, StopHandsTheTerminalBackAndContinueRedraws) {
  bool haveBash = false;
  run({"bash", "-c", "true"}, &haveBash);
  if (!haveBash) GTEST_SKIP() << "bash is needed for job control";
  // A shell with job control, as the user has: the probe stops; "fg" (after Enter) resumes it.
  const std::string cmd = "bash -c " + shellQuote("set -m; " + probeCommand("-u COLORTERM") +
                                                  "; echo STOPPED; read x; fg; echo ENDED; sleep 60");
  ASSERT_TRUE(tmux.start(cmd, 25));
  ASSERT_TRUE(tmux.waitForText("READY")) << tmux.screen();
  ::kill(probePid(tmux), SIGTSTP);
  ASSERT_TRUE(tmux.waitForText("STOPPED")) << tmux.screen();
  EXPECT_EQ(tmux.format("#{alternate_on}#{mouse_any_flag}#{keypad_flag}"), "000");
  // This Enter ends the shell's read and does not reach the probe, so the Up below is still key
  // number 1.
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.waitForText("READY")) << tmux.screen();
  EXPECT_EQ(tmux.format("#{alternate_on}#{mouse_any_flag}#{keypad_flag}"), "111");
  expectPattern(ansiOf);
  tmux.keys("Up");
  EXPECT_TRUE(tmux.waitForText("KEYS n=1 last=4800")) << tmux.screen();
  tmux.keys("F10");
  EXPECT_TRUE(tmux.waitForText("ENDED")) << tmux.screen();
}

TEST_F(TerminalInTmux, ChildProgramGetsTheTerminalInItsNormalState) {
  startProbe("-u COLORTERM");
  tmux.keys("F8");
  // The child sees a cooked terminal on the main screen, and Ctrl+C there is the child's.
  ASSERT_TRUE(tmux.waitForText("CHILD RUNS\nicanon")) << tmux.screen();
  EXPECT_EQ(tmux.format("#{alternate_on}#{mouse_any_flag}"), "00");
  // The child is waiting in read, and a cooked terminal turns Ctrl+C into SIGINT for it. The shell
  // convention of 128 plus the signal number 2 gives the 130 below.
  tmux.keys("C-c");
  ASSERT_TRUE(tmux.waitForText("CHILD ENDED code=130")) << tmux.screen();
  EXPECT_EQ(tmux.format("#{alternate_on}#{mouse_any_flag}"), "11");
  expectPattern(ansiOf);
  tmux.keys("Up");
  // F8 was key 1 and Up is key 2: the Ctrl+C meant for the child was not counted.
  EXPECT_TRUE(tmux.waitForText("KEYS n=2 last=4800")) << tmux.screen();
}

TEST_F(TerminalInTmux, TooSmallTerminalWaitsForALargerOne) {
  // With 20 lines startProbe returns without waiting for READY.
  startProbe("-u COLORTERM", "", 20);
  ASSERT_TRUE(tmux.waitForText("zu klein")) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("READY"), std::string::npos);
  tmux.tmux({"resize-window", "-x", "80", "-y", "30"});
  ASSERT_TRUE(tmux.waitForText("READY")) << tmux.screen();
  // The probe was not restarted: it goes on after the resize and takes the new height of 30, not
  // the minimum of 25.
  EXPECT_NE(tmux.line(probe::kStatusLine).find("lines=30"), std::string::npos);
  expectPattern(ansiOf);
}

}  // namespace
}  // namespace zk::platform
