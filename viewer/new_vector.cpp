// Insert: a new vector with a name typed on the graphics screen; see view_modes.h.
#include <string>

#include "tui/key_input.h"
#include "platform/keys.h"
#include "viewer/experimental_methods.h"
#include "viewer/graphic_text.h"
#include "viewer/view_drawing.h"
#include "viewer/view_modes.h"

namespace zk::viewer {

namespace {

constexpr int kPromptX = 500, kPromptY = 14;
constexpr std::string_view kPrompt = "Neuer Name?";
constexpr int kRowChars = (640 - kPromptX) / kCharWidth;

// The prompt and as much of the end of the name as fits beside it.
void showPrompt(const std::string& name) {
  const std::size_t room = kRowChars - kPrompt.size();
  const std::string shown = name.size() > room ? name.substr(name.size() - room) : name;
  EraseText(kPromptX, kPromptY, kRowChars);
  OutPlain(kPromptX, kPromptY, std::string(kPrompt) + shown);
}

}  // namespace

std::string ReadVectorName() {
  std::string name;
  for (;;) {
    showPrompt(name);
    const KeyCode key = tui::readKeyCode();
    const unsigned char c = CharOf(key);
    if (c == key::kEnter) break;
    if (c == key::kEsc) name.clear();
    else if (c == key::kBackspace) {
      if (!name.empty()) name.pop_back();
    } else if (c >= 32 && c != 127 && name.size() < kNameLength) {
      name += static_cast<char>(c);
    }
  }
  EraseText(kPromptX, kPromptY, kRowChars);
  DrawNestingLevel();  // the prompt's row cuts through it
  return name;
}

void AddVector(ViewLevel& level) {
  if (level.n >= kMaxVectors) return;  // the matrices hold 20 vectors
  const int v = ++level.n;
  for (int i = 0; i <= kMaxVectors; ++i) level.work[v][i] = 0;  // the new axis row
  for (int a = 1; a <= kMaxVectors; ++a) level.work[a][v] = 0;
  level.work[1][v] = 1;
  const std::string name = ReadVectorName();
  level.names[v] = VectorName(name.empty() ? kComputedName : name);
  level.vectorColour[v] = v;
  level.drawOrder[v] = level.prevDrawOrder[v] = v;
  DrawLegendEntry(level, v);
  RedrawPictureAndTable(level);
}

}  // namespace zk::viewer
