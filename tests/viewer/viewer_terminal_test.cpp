// zk(anim) in a real terminal (a private tmux server) where no display is to be had: the
// graphics cannot start, so the viewer ends with "Grafikfehler:" and SDL's own reason, visible
// in the terminal once it is handed back. Skipped without tmux.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/run_program.h"

namespace zk::viewer {
namespace {

std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[1024];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  ::pclose(pipe);
  return out;
}

class Tmux {
 public:
  Tmux() : socket_("zk-view-" + std::to_string(::getpid())) {}
  ~Tmux() { std::system(("tmux -L " + socket_ + " kill-server >/dev/null 2>&1").c_str()); }
  bool start(const std::string& command) {
    return std::system(("env -u TMUX tmux -L " + socket_ + " -f /dev/null new-session -d -x 80 -y 25 " + quoted(command))
                           .c_str()) == 0;
  }
  std::string screen() { return output("tmux -L " + socket_ + " capture-pane -p 2>/dev/null"); }
  // Polls the pane until the text shows (the program runs at its own pace).
  bool waitForText(const std::string& text) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

 private:
  std::string socket_;
};

TEST(ViewerTerminal, WithoutADisplayTheGraphicsErrorCarriesSdlsReason) {
  if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  const std::string dir = e2e::scratchDir("terminal");
  std::ifstream in(e2e::sourcePath("tests/viewer/fixtures/rechnen.LAD"), std::ios::binary);
  std::ofstream(dir + "rechnen.LAD", std::ios::binary) << in.rdbuf();
  Tmux tmux;
  const std::string command = "cd " + quoted(dir) +
                              " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u ZK_KEYS ZK_DISPLAY=terminal " +
                              quoted(e2e::programPath("zk(anim)")) + " rechnen.LAD /q; echo \"EXIT=$?\"; sleep 60";
  ASSERT_TRUE(tmux.start(command));
  ASSERT_TRUE(tmux.waitForText("EXIT=")) << tmux.screen();
  const std::string screen = tmux.screen();
  EXPECT_NE(screen.find("Grafikfehler:x11 not available"), std::string::npos) << screen;
  EXPECT_NE(screen.find("EXIT=1"), std::string::npos) << screen;
}

}  // namespace
}  // namespace zk::viewer
