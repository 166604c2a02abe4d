// The headless backend: nothing is shown; keys and mouse events come from the key file named by
// ZK_KEYS, the clock is virtual, and the screen is written as UTF-8 text to ZK_SCREEN at the end (only then converted).
// Graphics stays in memory; if graphics was used, its last picture is written as a PNG to the
// file named by ZK_GRAPHICS at the end. With SDL_VIDEODRIVER=offscreen the picture also goes
// through an invisible SDL window and the PNG is read back from that window.
//
// Key file lines (CR LF or LF):
//   ":" tokens   keys in the simulation-file token format; one key arrives per idle wait
//   "!" tokens   keys typed ahead: all of them arrive together at the next idle wait
//   "@" col,row,buttons
//                a mouse event: pointer at column col, line row (both counted from 1) with the
//                buttons held (bits: 1 left, 2 right, 4 middle); "@10,5,1" then "@10,5,0" is a
//                click on line 5, column 10. Each such line arrives at one idle wait.
//                While graphics is open, col and row are pixels (counted from 1 as well).
//   anything else is ignored (";" comments, blank lines).
// When the file is used up and the program waits idle for ten virtual minutes, it ends with
// exit code 0. ZK_LINES sets the number of screen lines (25 by default).
#pragma once

#include <cstdint>
#include <deque>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace zk::platform {

class HeadlessBackend : public Backend {
 public:
  // keyFile: path of the key file ("" for none); screenFile: where the final screen goes.
  HeadlessBackend(std::string keyFile, std::string screenFile, int lines, std::string graphicsFile = "");

  const char* name() const override { return "headless"; }
  int screenLines() override { return lines_; }
  void present(const TextScreen& screen) override;
  void poll(std::deque<InputEvent>& out) override;
  bool wait(int timeoutMs, std::deque<InputEvent>& out) override;
  std::uint64_t nowMs() override { return clockMs_; }
  void delayMs(int ms) override { clockMs_ += static_cast<std::uint64_t>(ms); }
  void shutdown() override;
  bool headless() const override { return true; }
  bool mousePresent() const override { return true; }
  bool openGraphicsDisplay(std::unique_ptr<GraphicsDisplay>& display, std::string& error) override;
  // A headless run (and the viewer it starts, headless too) always has its picture in memory.
  bool graphicsDisplayAvailable(std::string& /*error*/) override { return true; }

  // Idle time after the key file is used up that ends the program.
  static constexpr std::uint64_t kIdleEndMs = 10 * 60 * 1000;

  // Text of the last presented screen, one UTF-8 line of 80 characters per screen line.
  static std::string screenText(const TextScreen& screen);
  // The same for `lines` rows of 80 cells (character in the low byte).
  static std::string cellsText(const std::uint16_t* cells, int lines);

 private:
  struct Item {
    std::vector<InputEvent> events;  // one key, one mouse event, or a typed-ahead batch
  };
  bool nextItem(Item& item);
  bool parseLine(const std::string& line, Item& item);

  std::string keyFile_, screenFile_, graphicsFile_;
  int lines_;
  std::unique_ptr<std::istream> in_;
  std::deque<InputEvent> pendingKeys_;  // rest of a ":" line, one per idle wait
  std::uint64_t clockMs_ = 0;
  std::uint64_t idleAfterEndMs_ = 0;
  bool exhausted_ = false;
  std::vector<std::uint16_t> lastCells_;  // the last presented screen, written at the end
  int lastLines_ = 0;
  bool shutDown_ = false;
};

}  // namespace zk::platform
