// The iteration window; see iteration_window.h. A menu text of the toolkit (tui/menu_text.h),
// compiled in black on cyan and placed like any menu. Its first line is empty, so the top of
// the frame is a plain rule and text line k of the list below lies on screen line Y + k:
//   1 the command title   2 " " (or the title's second line)   3 " Iteration :"
//   4 "   max. α  :"   5 "   akt. α  :"   6 a rule   7 " ( ) Kaiser-Norm."
//   8 " ( ) Rel.Länge (Cov)"   9 "       Abbruch: ESC"
#include "iteration/iteration_window.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "numerics/rotation_frame.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "tui/colours.h"
#include "tui/menu_place.h"
#include "tui/menu_text.h"
#include "tui/screen.h"
#include "tui/stacks.h"

namespace zk::iteration {

namespace {
constexpr std::uint16_t kFrameAttr = 0x3000;  // black on cyan, as an attribute word
constexpr std::uint8_t kCounterAttr = 0x8F;   // the running counters
constexpr int kPlaceRow = 10, kPlaceColumn = 30;

struct Window {
  tui::MenuRef menu;
  bool shown = false;
  bool kaiser = false, sdLength = false;
};

Window& window() {
  static Window w;
  return w;
}

bool isOpen() { return static_cast<bool>(window().menu); }

// The window's menu text for a title, "\" in it putting its second part on line 2.
std::string WindowText(std::string_view title) {
  const std::size_t cut = title.find('\\');
  std::string text = "\\";
  text += title.substr(0, cut);
  text += "\\";
  text += cut == std::string_view::npos ? std::string(" ") : std::string(title.substr(cut + 1));
  text += cp("\\ Iteration :             \\   max. α  :             \\   akt. α  :             \\");
  text += cp("─\\ ( ) Kaiser-Norm. \\ ( ) Rel.Länge (Cov)  \\       Abbruch: ESC    \\");
  return text;
}

void Place(Window& w) {
  int row = kPlaceRow, column = kPlaceColumn;
  tui::PlaceMenu(w.menu, row, column);
  const int x = w.menu->column, y = w.menu->row;
  const std::uint8_t frameColour = kFrameAttr >> 8;
  const char check = static_cast<char>(tui::kOptionMark);
  tui::WriteAt(x + 3, y + 7, std::string(1, w.kaiser ? check : '-'), frameColour);
  tui::WriteAt(x + 3, y + 8, std::string(1, w.sdLength ? check : '-'), frameColour);
  w.shown = true;
  platform::present();
}

// Writes a counter; the caller presents the screen once its counters are written.
void WriteCounter(int dx, int dy, std::string_view text) {
  Window& w = window();
  if (!isOpen() || !w.shown) return;
  tui::WriteAt(w.menu->column + dx, w.menu->row + dy, text, tui::TextAttr());
}
}  // namespace

std::string FormatFixed(double value, int width, int decimals) {
  double scale = 1.0;
  for (int d = 0; d < decimals; ++d) scale *= 10.0;
  const bool negative = std::signbit(value) && value == value;
  const double magnitude = std::fabs(value) * scale;
  if (!(magnitude < 1e15)) {
    char text[64];
    std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
    return text;
  }
  auto units = static_cast<unsigned long long>(std::llround(magnitude));
  char digits[32];
  int n = 0;
  for (int d = 0; d < decimals; ++d, units /= 10) digits[n++] = static_cast<char>('0' + units % 10);
  if (decimals > 0) digits[n++] = '.';
  do {
    digits[n++] = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units != 0);
  if (negative) digits[n++] = '-';
  std::string text(n < width ? static_cast<std::size_t>(width - n) : 0, ' ');
  while (n > 0) text += digits[--n];
  return text;
}

void OpenIterationWindow(std::string_view title, const AnalysisOptions& options) {
  if (isOpen()) CloseIterationWindow();
  Window& w = window();
  tui::PushPos();
  {
    tui::ColourWords& colours = tui::colourWords();
    const tui::ColourWords saved = colours;
    colours.menuAttr = kFrameAttr;
    tui::CompileMenu(w.menu, WindowText(title));
    colours = saved;
  }
  w.kaiser = options.rotKaiser;
  w.sdLength = options.rotSdLength;
  Place(w);
  tui::SetTextAttr(kCounterAttr);
}

void CloseIterationWindow() {
  Window& w = window();
  if (!isOpen()) return;
  if (w.shown) tui::CloseMenu();
  w.shown = false;
  tui::FreeMenu(w.menu);
  tui::PopPos();
  platform::present();
}

bool iterationWindowOpen() { return isOpen(); }

void HideIterationWindow() {
  Window& w = window();
  if (!isOpen() || !w.shown) return;
  tui::CloseMenu();
  w.shown = false;
}

void ShowIterationWindowAgain() {
  Window& w = window();
  if (!isOpen() || w.shown) return;
  Place(w);
}

void ShowIteration(int n) {
  if (!isOpen()) return;
  WriteCounter(13, 3, FormatFixed(n, 6, 0));
  platform::present();
}

void ShowAngles() {
  if (!isOpen()) return;
  const numerics::RotationState& st = numerics::rotationState();
  WriteCounter(11, 4, FormatFixed(st.sweepMax, 10, 4));
  WriteCounter(11, 5, FormatFixed(st.stepMax, 10, 4));
  platform::present();
}

void WriteCountField(std::string_view text) {
  WriteCounter(13, 3, text);
  platform::present();
}

int iterationWindowLeft() { return isOpen() ? window().menu->column : 0; }
int iterationWindowTop() { return isOpen() ? window().menu->row : 0; }
int iterationWindowWidth() { return isOpen() ? window().menu->width : 0; }
int iterationWindowHeight() { return isOpen() ? window().menu->height : 0; }

}  // namespace zk::iteration
