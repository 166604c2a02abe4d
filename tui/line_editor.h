// The line editor: edits one field in place on the cursor's screen line, with overwrite and
// insert mode, word moves, a 10-slot history shared by all inputs, literal keys (Ctrl+P) and
// the operating-system shell on Ctrl+D (a hook the shell registers at start-up). The boxes
// around it (InputFileName, InputValue) are messages.*.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/fixed_string.h"
#include "platform/keys.h"

namespace zk::tui {

// Set by the caller before each edit; insertMode is kept from edit to edit.
struct EditSettings {
  int maxLength = 80;
  // Off: the right screen edge limits the text too. On: the text may be longer than the field
  // (up to maxLength) and scrolls in it, so the cursor always stays in view.
  bool scrolls = false;
  bool offerText = false;    // whether initialText is offered
  std::string initialText;
  std::uint8_t fieldColour = 0x17;
  bool insertMode = false;   // off: typing overwrites
};
EditSettings& editSettings();

// The history: a ring of 10 slots; indices count 1..10. A slot holds a whole path.
struct EditHistory {
  static constexpr int kSlots = 10;
  using Slot = FixedString<platform::kMaxPathLength>;
  std::array<Slot, kSlots> slots;
  int writeIndex = 1;
  int browseIndex = 1;
  Slot& slot(int i) { return slots[static_cast<std::size_t>(i - 1)]; }
};
EditHistory& editHistory();
// Empties the history and puts the settings back to their start values.
void InitLineEditor();

struct EditResult {
  std::string text;  // valid when endKey is 13
  char endKey = key::kEsc;  // key::kEnter or key::kEsc
};

// Writes the prefix at the cursor, then edits the field after it until Enter or ESC. The
// screen line is put back as it was after the prefix had been written.
EditResult EditLine(std::string_view prefix);

// Ctrl+D: runs the user's shell; row and startColumn are where the field starts (1-based), for
// the failure note. Registered by the shell at start-up; without it Ctrl+D does nothing.
using ShellHook = std::function<void(int row, int startColumn)>;
void setShellHook(ShellHook hook);

}  // namespace zk::tui
