// SDL key events to PC KeyCodes: one row per key, as SDL reports it (USB-HID scancode and
// modifiers), with the KeyCode the terminal backend gives for the same key. Text input, keypad
// and the keys SDL tells apart that terminals often do not (Enter / Ctrl+M, Tab / Ctrl+I).
#include <gtest/gtest.h>

#include <SDL2/SDL_keyboard.h>

#include "platform/cp437.h"
#include "platform/sdl_keys.h"

namespace zk::platform {
namespace {

// Checks how SDL key presses and text input become PC KeyCodes. sdlKeyDown returns a code when the
// key press itself decides it, and 0 when the character is left to sdlTextInput. One SdlKeyState
// links these calls: text that follows a Ctrl press or a keypad digit is dropped because of what
// the state remembers, and sdlKeyUp updates it. The order of calls on one state therefore matters.
// The last test checks the scan codes that pcScanCode gives for the letter positions.
struct KeyCase {
  const char* name;
  SDL_Scancode scancode;
  std::uint16_t mod;
  KeyCode expected;  // 0: nothing now (the character comes as text input)
};

TEST(SdlKeys, KeyPressesGiveTheirPcKeyCodes) {
  // The high byte of an expected code is the PC scan code, the low byte the character. Enter is
  // 0x1C0D and Ctrl+M is 0x320D: both carry 0x0D, and only the scan code tells them apart.
  const KeyCase cases[] = {
      {"Enter", SDL_SCANCODE_RETURN, 0, 0x1C0D},
      {"Ctrl+M", SDL_SCANCODE_M, KMOD_LCTRL, 0x320D},
      {"Ctrl+Enter", SDL_SCANCODE_RETURN, KMOD_RCTRL, 0x1C0A},
      {"Tab", SDL_SCANCODE_TAB, 0, 0x0F09},
      {"Ctrl+I", SDL_SCANCODE_I, KMOD_LCTRL, 0x1709},
      {"Shift+Tab", SDL_SCANCODE_TAB, KMOD_LSHIFT, 0x0F00},
      {"Esc", SDL_SCANCODE_ESCAPE, 0, 0x011B},
      {"Backspace", SDL_SCANCODE_BACKSPACE, 0, 0x0E08},
      {"Alt+letter has the letter's scan code", SDL_SCANCODE_F, KMOD_LALT, 0x2100},
      {"German layout: the key right of T is Z", SDL_SCANCODE_Y, KMOD_LCTRL, 0x151A},
      {"German layout: the key left of X is Y", SDL_SCANCODE_Z, KMOD_LALT, 0x2C00},
      {"Alt+digit", SDL_SCANCODE_1, KMOD_LALT, 0x7800},
      {"Ctrl+C", SDL_SCANCODE_C, KMOD_LCTRL, 0x2E03},
      {"plain letter: text follows", SDL_SCANCODE_A, 0, 0},
      {"Shift+letter: text follows", SDL_SCANCODE_A, KMOD_LSHIFT, 0},
      {"AltGr+Q is text (@)", SDL_SCANCODE_Q, KMOD_RALT, 0},
      {"Ctrl+AltGr is AltGr", SDL_SCANCODE_Q, KMOD_LCTRL | KMOD_RALT, 0},
      {"Up", SDL_SCANCODE_UP, 0, 0x4800},
      {"Ctrl+Left", SDL_SCANCODE_LEFT, KMOD_LCTRL, 0x7300},
      {"Insert", SDL_SCANCODE_INSERT, 0, 0x5200},
      {"Delete", SDL_SCANCODE_DELETE, 0, 0x5300},
      {"Home", SDL_SCANCODE_HOME, 0, 0x4700},
      {"PgDn", SDL_SCANCODE_PAGEDOWN, 0, 0x5100},
      {"F1", SDL_SCANCODE_F1, 0, 0x3B00},
      {"Shift+F1", SDL_SCANCODE_F1, KMOD_LSHIFT, 0x5400},
      {"Alt+F10", SDL_SCANCODE_F10, KMOD_LALT, 0x7100},
      {"F12", SDL_SCANCODE_F12, 0, 0x8600},
      {"keypad 1 with NumLock", SDL_SCANCODE_KP_1, KMOD_NUM, 0x4F31},
      {"keypad 1 without NumLock is End", SDL_SCANCODE_KP_1, 0, 0x4F00},
      {"keypad 5 without NumLock", SDL_SCANCODE_KP_5, 0, 0x4C00},
      {"Alt + keypad 5 is code 5 (the screen dump)", SDL_SCANCODE_KP_5, KMOD_LALT | KMOD_NUM, 0x0005},
      {"Alt + keypad 5 without NumLock too", SDL_SCANCODE_KP_5, KMOD_LALT, 0x0005},
      {"keypad comma with NumLock", SDL_SCANCODE_KP_PERIOD, KMOD_NUM, 0x532C},
      {"keypad plus either way", SDL_SCANCODE_KP_PLUS, 0, 0x4E2B},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_NUM, 0x1C0D},
      {"Alt+Space", SDL_SCANCODE_SPACE, KMOD_LALT, 0x3900},
      {"plain Space: text follows", SDL_SCANCODE_SPACE, 0, 0},
      {"a modifier alone", SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, 0},
  };
  for (const auto& c : cases) {
    // A new state for each row, so that a Ctrl or keypad press in one row cannot affect the next.
    SdlKeyState state;
    EXPECT_EQ(sdlKeyDown(state, c.scancode, c.mod), c.expected) << c.name;
  }
}

TEST(SdlKeys, TextInputGivesCharactersWithTheirScanCodes) {
  SdlKeyState state;
  sdlKeyDown(state, SDL_SCANCODE_A, KMOD_LSHIFT);
  EXPECT_EQ(sdlTextInput(state, "A"), (std::vector<KeyCode>{0x1E41}));
  EXPECT_EQ(sdlTextInput(state, "ä"), (std::vector<KeyCode>{0x2884}));  // CP437 ä on its German key
  // The scan code follows the character, not the last key pressed: A went down last, yet z gets
  // 0x15, its German place right of T.
  EXPECT_EQ(sdlTextInput(state, "z"), (std::vector<KeyCode>{0x157A}));
  EXPECT_EQ(sdlTextInput(state, "€"), (std::vector<KeyCode>{}));  // no CP437 glyph
  // One text event can hold several characters; each becomes a code of its own, in text order.
  EXPECT_EQ(sdlTextInput(state, "ab"), (std::vector<KeyCode>{0x1E61, 0x3062}));
}

TEST(SdlKeys, TextWhileCtrlOrAltIsHeldAndTheKeypadsOwnTextAreDropped) {
  SdlKeyState state;
  EXPECT_EQ(sdlKeyDown(state, SDL_SCANCODE_C, KMOD_LCTRL), 0x2E03);
  EXPECT_TRUE(sdlTextInput(state, "c").empty());
  // Modifiers 0 mean that Ctrl is no longer held, which lets text through again.
  sdlKeyUp(state, 0);
  EXPECT_EQ(sdlTextInput(state, "c").size(), 1u);
  // This code already carries the digit (0x37 is "7"), so the text SDL sends for the same press
  // would enter it twice.
  EXPECT_EQ(sdlKeyDown(state, SDL_SCANCODE_KP_7, KMOD_NUM), 0x4737);
  EXPECT_TRUE(sdlTextInput(state, "7").empty());
  EXPECT_EQ(sdlTextInput(state, "7").size(), 1u);  // only the one that belongs to the keypad
  // AltGr text passes: "@" on the German Q key.
  sdlKeyDown(state, SDL_SCANCODE_Q, KMOD_RALT);
  EXPECT_EQ(sdlTextInput(state, "@"), (std::vector<KeyCode>{0x0040}));
}

TEST(SdlKeys, EveryLetterPositionHasADistinctPcScanCode) {
  std::vector<int> seen(256, 0);
  for (int hid = SDL_SCANCODE_A; hid <= SDL_SCANCODE_Z; ++hid) {
    const std::uint8_t scan = pcScanCode(hid);
    ASSERT_NE(scan, 0) << hid;
    // Compares the count before the increment: a second letter with the same scan code finds 1 and
    // fails.
    EXPECT_EQ(seen[scan]++, 0) << hid;
  }
  // Fixed values too, since a table with two letters swapped would still pass the loop above.
  EXPECT_EQ(pcScanCode(SDL_SCANCODE_Q), 0x10);
  EXPECT_EQ(pcScanCode(SDL_SCANCODE_M), 0x32);
  EXPECT_EQ(pcScanCode(SDL_SCANCODE_NONUSBACKSLASH), 0x56);
  EXPECT_EQ(pcScanCode(SDL_SCANCODE_APPLICATION), 0);
}

}  // namespace
}  // namespace zk::platform
