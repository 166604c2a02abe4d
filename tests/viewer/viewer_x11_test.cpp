// zk(anim) in a real X11 window: a private Xvfb server, the viewer started with the window
// backend, and the root window read back with xwd. Skipped when Xvfb or xwd is missing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/e2e/run_program.h"

namespace zk::e2e {
namespace {

bool have(const char* program) { return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0; }

std::uint32_t be32(const std::string& b, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

// Pixels of an XWD dump (ZPixmap, 3 or 4 bytes per pixel) that are not black.
long litPixels(const std::string& xwd) {
  if (xwd.size() < 100) return -1;
  const std::uint32_t headerSize = be32(xwd, 0), width = be32(xwd, 16), height = be32(xwd, 20);
  const std::uint32_t bytesPerLine = be32(xwd, 48), colours = be32(xwd, 76);
  if (width == 0) return -1;
  const std::uint32_t bytesPerPixel = bytesPerLine / width;  // 24-bit depth is stored in 4 bytes
  if (bytesPerPixel < 3) return -1;
  const std::size_t start = headerSize + static_cast<std::size_t>(colours) * 12;
  if (xwd.size() < start + static_cast<std::size_t>(bytesPerLine) * height) return -1;
  long lit = 0;
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t p = start + static_cast<std::size_t>(y) * bytesPerLine + x * bytesPerPixel;
      if ((xwd[p] | xwd[p + 1] | xwd[p + 2]) & 0xFF) ++lit;
    }
  return lit;
}

std::string readAll(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[65536];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  ::pclose(p);
  return out;
}

TEST(ViewerX11, ShowsItsFirstScreenInARealWindow) {
  if (!have("Xvfb") || !have("xwd")) GTEST_SKIP() << "Xvfb or xwd is not installed";
  // The server picks a free display and names it on the pipe, so runs side by side never meet
  // on one display (nor on its lock file in /tmp).
  int named[2];
  ASSERT_EQ(::pipe(named), 0);
  const pid_t server = ::fork();
  if (server == 0) {
    ::close(named[0]);
    const std::string fd = std::to_string(named[1]);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(named[1]);
  std::string number;
  char c = 0;
  while (::read(named[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(named[0]);
  const std::string display = ":" + number;
  std::string blank;
  for (int i = 0; i < 50 && blank.empty() && !number.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    blank = readAll("DISPLAY=" + display + " xwd -root -silent 2>/dev/null");
  }
  if (blank.empty()) {
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    GTEST_SKIP() << "Xvfb did not start";
  }
  EXPECT_EQ(litPixels(blank), 0) << "the screen is black before the viewer starts";

  const std::string dir = scratchDir("x11");
  std::system(("cp " + sourcePath("tests/viewer/fixtures/rechnen.LAD") + " " + dir).c_str());
  const std::string name = "rechnen.LAD";
  const pid_t viewer = ::fork();
  if (viewer == 0) {
    ::chdir(dir.c_str());
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("ZK_DISPLAY", "window", 1);
    ::unsetenv("SDL_VIDEODRIVER");
    ::execl(programPath("zkanim").c_str(), "zkanim", name.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  long lit = 0;
  for (int i = 0; i < 50 && lit <= 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string shot = readAll("DISPLAY=" + display + " xwd -root -silent 2>/dev/null");
    lit = litPixels(shot);
  }
  ::kill(viewer, SIGTERM);
  ::waitpid(viewer, nullptr, 0);
  ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);
  EXPECT_GT(lit, 500) << "the viewer's window shows its text";
}

}  // namespace
}  // namespace zk::e2e
