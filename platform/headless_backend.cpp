// Headless backend; the key-file format is documented in headless_backend.h.
#include "platform/headless_backend.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/window_backend.h"

namespace zk::platform {

// Replays scripted input against a clock that moves only by arithmetic, so a run never really
// sleeps. The constructor opens the key file, and each wait() takes one item through nextItem()
// and parseLine(), or, once the script is used up, adds the timeout to the clock and to the idle
// total that ends the program. present() keeps just the newest cells, and shutdown() turns them
// into text and writes the graphics snapshot.
HeadlessBackend::HeadlessBackend(std::string keyFile, std::string screenFile, int lines, std::string graphicsFile)
    : keyFile_(std::move(keyFile)),
      screenFile_(std::move(screenFile)),
      graphicsFile_(std::move(graphicsFile)),
      lines_(lines < 25 ? 25 : lines) {
  if (!keyFile_.empty()) {
    auto f = std::make_unique<std::ifstream>(keyFile_, std::ios::binary);
    if (*f) {
      in_ = std::move(f);
    } else {
      std::fprintf(stderr, "ZK_KEYS: %s kann nicht gelesen werden\n", keyFile_.c_str());
    }
  }
  // Without a readable key file the script counts as used up from the start, which keeps
  // nextItem() from dereferencing a null in_.
  if (!in_) exhausted_ = true;
}

std::string HeadlessBackend::screenText(const TextScreen& screen) {
  return cellsText(screen.cells(), screen.lines());
}

std::string HeadlessBackend::cellsText(const std::uint16_t* cells, int lines) {
  std::string out;
  std::string line(TextScreen::kColumns, ' ');
  for (int r = 0; r < lines; ++r) {
    for (int c = 0; c < TextScreen::kColumns; ++c)
      line[static_cast<std::size_t>(c)] = static_cast<char>(cells[r * TextScreen::kColumns + c] & 0xFF);
    out += toUtf8(line, true);
    out += '\n';
  }
  return out;
}

// Only the cells are kept here (one copy into a buffer that keeps its size); the text is made
// once, when the program ends, so a measured headless run costs what a real one does.
void HeadlessBackend::present(const TextScreen& screen) {
  if (screenFile_.empty()) return;
  lastCells_.assign(screen.cells(), screen.cells() + static_cast<std::size_t>(screen.lines()) * TextScreen::kColumns);
  lastLines_ = screen.lines();
}

// Input is handed out by wait() alone, so polling never uses up script lines.
void HeadlessBackend::poll(std::deque<InputEvent>& /*out*/) {}

// True means that item holds at least one event; on false nextItem() goes on to the next line.
bool HeadlessBackend::parseLine(const std::string& raw, Item& item) {
  std::string line = raw;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty()) return false;
  if (line[0] == ':' || line[0] == '!') {
    const KeyLineDecoder& decode = keyLineDecoder();
    if (!decode) return false;
    for (KeyCode k : decode(std::string_view(line).substr(1))) {
      InputEvent e;
      e.kind = InputEvent::Kind::Key;
      e.key = k;
      item.events.push_back(e);
    }
    // For a line giving keys A, B and C, item keeps A while B and C go to pendingKeys_ for the
    // next two waits.
    if (line[0] == ':' && item.events.size() > 1) {
      // One key per idle wait: the first now, the rest later.
      for (std::size_t i = 1; i < item.events.size(); ++i) pendingKeys_.push_back(item.events[i]);
      item.events.resize(1);
    }
    return !item.events.empty();
  }
  if (line[0] == '@') {
    int col = 0, row = 0, buttons = 0;
    // The button field may be missing: "@10,5" gives column 9, row 4 with no buttons held.
    if (std::sscanf(line.c_str() + 1, "%d,%d,%d", &col, &row, &buttons) < 2) return false;
    InputEvent e;
    e.kind = InputEvent::Kind::Mouse;
    e.col = col - 1;
    e.row = row - 1;
    e.buttons = buttons;
    item.events.push_back(e);
    return true;
  }
  return false;
}

bool HeadlessBackend::nextItem(Item& item) {
  item.events.clear();
  // Queued keys go first, so a ":" line is finished before the next line is read.
  if (!pendingKeys_.empty()) {
    item.events.push_back(pendingKeys_.front());
    pendingKeys_.pop_front();
    return true;
  }
  if (exhausted_) return false;
  std::string line;
  while (std::getline(*in_, line)) {
    if (parseLine(line, item)) return true;
  }
  exhausted_ = true;
  return false;
}

bool HeadlessBackend::wait(int timeoutMs, std::deque<InputEvent>& out) {
  Item item;
  if (nextItem(item)) {
    for (const auto& e : item.events) out.push_back(e);
    clockMs_ += 1;  // a key takes a moment to type
    return true;
  }
  // A wait without limit (negative timeout) counts as the whole idle allowance and ends the run at
  // once; with timeouts of 1000 ms it takes 600 waits.
  const std::uint64_t waited = timeoutMs < 0 ? kIdleEndMs : static_cast<std::uint64_t>(timeoutMs);
  clockMs_ += waited;
  idleAfterEndMs_ += waited;
  if (idleAfterEndMs_ >= kIdleEndMs) endProgram(0);
  return false;
}

bool HeadlessBackend::openGraphicsDisplay(std::unique_ptr<GraphicsDisplay>& display, std::string& error) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::string_view(driver) == "offscreen") {
    display = makeSdlGraphicsWindow(true, error);
    return display != nullptr;
  }
  display.reset();  // memory only
  return true;
}

void HeadlessBackend::shutdown() {
  // The flag is set before any writing, so a repeated call does not write the files again.
  if (shutDown_) return;
  shutDown_ = true;
  // This must come before the screenFile_ test below, which returns early and would skip the
  // picture.
  if (!graphicsFile_.empty() && graphicsUsed()) {
    std::string error;
    // The name comes from the environment (UTF-8); files take CP437 names.
    if (!writeGraphicsSnapshot(cp(graphicsFile_), &error))
      std::fprintf(stderr, "ZK_GRAPHICS: %s: %s\n", graphicsFile_.c_str(), toUtf8(error).c_str());
  }
  if (screenFile_.empty()) return;
  std::ofstream out(screenFile_, std::ios::binary | std::ios::trunc);
  // If nothing was presented, lastLines_ is 0 and the file ends up empty.
  out << cellsText(lastCells_.data(), lastLines_);
}

std::unique_ptr<Backend> makeHeadlessBackend() {
  const char* keys = std::getenv("ZK_KEYS");
  const char* scr = std::getenv("ZK_SCREEN");
  const char* lines = std::getenv("ZK_LINES");
  const char* graphicsFile = std::getenv("ZK_GRAPHICS");
  // Text that is no number gives 0 here, which the constructor raises to 25.
  int n = lines ? std::atoi(lines) : 25;
  return std::make_unique<HeadlessBackend>(keys ? keys : "", scr ? scr : "", n, graphicsFile ? graphicsFile : "");
}

}  // namespace zk::platform
