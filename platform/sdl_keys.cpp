// SDL key events to PC KeyCodes; see sdl_keys.h. The one table here maps key positions to PC
// scan codes; the characters on them, the escape-sequence keys and the keypad come from the
// tables of term_keys.*, so both backends give the same KeyCodes.
#include "platform/sdl_keys.h"

#include <SDL2/SDL_keyboard.h>

#include "platform/cp437.h"
#include "platform/term_keys.h"

namespace zk::platform {

namespace {

// One key position: its USB-HID scancode, its PC scan code, and for keys that are not
// characters the name of their row in specialKeys() (keypad: keypadKeys() with NumLock on,
// specialKeys() with NumLock off).
struct KeyPosition {
  int hid;
  std::uint8_t scan;
  const char* special;  // specialKeys() name, or nullptr
  const char* keypad;   // keypadKeys() name, or nullptr
};

constexpr KeyPosition kPositions[] = {
    // Letters, by their US names; the German layout swaps Y and Z through the scan code.
    {4, 0x1E, nullptr, nullptr},  {5, 0x30, nullptr, nullptr},  {6, 0x2E, nullptr, nullptr},
    {7, 0x20, nullptr, nullptr},  {8, 0x12, nullptr, nullptr},  {9, 0x21, nullptr, nullptr},
    {10, 0x22, nullptr, nullptr}, {11, 0x23, nullptr, nullptr}, {12, 0x17, nullptr, nullptr},
    {13, 0x24, nullptr, nullptr}, {14, 0x25, nullptr, nullptr}, {15, 0x26, nullptr, nullptr},
    {16, 0x32, nullptr, nullptr}, {17, 0x31, nullptr, nullptr}, {18, 0x18, nullptr, nullptr},
    {19, 0x19, nullptr, nullptr}, {20, 0x10, nullptr, nullptr}, {21, 0x13, nullptr, nullptr},
    {22, 0x1F, nullptr, nullptr}, {23, 0x14, nullptr, nullptr}, {24, 0x16, nullptr, nullptr},
    {25, 0x2F, nullptr, nullptr}, {26, 0x11, nullptr, nullptr}, {27, 0x2D, nullptr, nullptr},
    {28, 0x15, nullptr, nullptr}, {29, 0x2C, nullptr, nullptr},
    // Digit row 1 ... 9, 0.
    {30, 0x02, nullptr, nullptr}, {31, 0x03, nullptr, nullptr}, {32, 0x04, nullptr, nullptr},
    {33, 0x05, nullptr, nullptr}, {34, 0x06, nullptr, nullptr}, {35, 0x07, nullptr, nullptr},
    {36, 0x08, nullptr, nullptr}, {37, 0x09, nullptr, nullptr}, {38, 0x0A, nullptr, nullptr},
    {39, 0x0B, nullptr, nullptr},
    // Enter, Esc, Backspace, Tab, Space (handled by their characters).
    {40, 0x1C, nullptr, nullptr}, {41, 0x01, nullptr, nullptr}, {42, 0x0E, nullptr, nullptr},
    {43, 0x0F, nullptr, nullptr}, {44, 0x39, nullptr, nullptr},
    // Punctuation: US - = [ ] \ (ISO #) ; ' ` , . / and the ISO key beside left Shift.
    {45, 0x0C, nullptr, nullptr}, {46, 0x0D, nullptr, nullptr}, {47, 0x1A, nullptr, nullptr},
    {48, 0x1B, nullptr, nullptr}, {49, 0x2B, nullptr, nullptr}, {50, 0x2B, nullptr, nullptr},
    {51, 0x27, nullptr, nullptr}, {52, 0x28, nullptr, nullptr}, {53, 0x29, nullptr, nullptr},
    {54, 0x33, nullptr, nullptr}, {55, 0x34, nullptr, nullptr}, {56, 0x35, nullptr, nullptr},
    {100, 0x56, nullptr, nullptr},
    // Function keys.
    {58, 0x3B, "F1", nullptr},  {59, 0x3C, "F2", nullptr},  {60, 0x3D, "F3", nullptr},
    {61, 0x3E, "F4", nullptr},  {62, 0x3F, "F5", nullptr},  {63, 0x40, "F6", nullptr},
    {64, 0x41, "F7", nullptr},  {65, 0x42, "F8", nullptr},  {66, 0x43, "F9", nullptr},
    {67, 0x44, "F10", nullptr}, {68, 0x57, "F11", nullptr}, {69, 0x58, "F12", nullptr},
    // The block between the typewriter keys and the keypad.
    {73, 0x52, "Ins", nullptr},   {74, 0x47, "Home", nullptr}, {75, 0x49, "PgUp", nullptr},
    {76, 0x53, "Del", nullptr},   {77, 0x4F, "End", nullptr},  {78, 0x51, "PgDn", nullptr},
    {79, 0x4D, "Right", nullptr}, {80, 0x4B, "Left", nullptr}, {81, 0x50, "Down", nullptr},
    {82, 0x48, "Up", nullptr},
    // Keypad: operators and Enter whatever NumLock says, digits as navigation without it.
    {84, 0x35, nullptr, "KP /"},     {85, 0x37, nullptr, "KP *"},   {86, 0x4A, nullptr, "KP -"},
    {87, 0x4E, nullptr, "KP +"},     {88, 0x1C, nullptr, "KP Enter"},
    {89, 0x4F, "End", "KP 1"},       {90, 0x50, "Down", "KP 2"},    {91, 0x51, "PgDn", "KP 3"},
    {92, 0x4B, "Left", "KP 4"},      {93, 0x4C, "Keypad 5", "KP 5"}, {94, 0x4D, "Right", "KP 6"},
    {95, 0x47, "Home", "KP 7"},      {96, 0x48, "Up", "KP 8"},      {97, 0x49, "PgUp", "KP 9"},
    {98, 0x52, "Ins", "KP 0"},       {99, 0x53, "Del", "KP ,"},
};

const KeyPosition* position(int hid) {
  for (const auto& p : kPositions)
    if (p.hid == hid) return &p;
  return nullptr;
}

KeyCode specialKey(std::string_view name, unsigned mods) {
  for (const auto& k : specialKeys()) {
    if (name != k.name) continue;
    if (mods & kModAlt) return k.alt;
    if (mods & kModCtrl) return k.ctrl;
    if (mods & kModShift) return k.shift;
    return k.plain;
  }
  return 0;
}

KeyCode keypadKey(std::string_view name) {
  for (const auto& k : keypadKeys())
    if (name == k.name) return k.key;
  return 0;
}

// The German-layout character on the key with this PC scan code ('~' for keys without one).
unsigned char layoutCharacter(std::uint8_t scan) {
  const std::string_view table = plainLayoutTable();
  if (scan == 0 || scan > table.size()) return 0;
  const auto c = static_cast<unsigned char>(table[scan - 1]);
  return c == '~' ? 0 : c;
}

bool textModifiersHeld(unsigned mods) { return (mods & (kModCtrl | kModAlt)) != 0; }

}  // namespace

unsigned modsFromSdl(std::uint16_t sdlMod) {
  unsigned m = 0;
  if (sdlMod & KMOD_SHIFT) m |= kModShift;
  if (sdlMod & KMOD_CTRL) m |= kModCtrl;
  if (sdlMod & KMOD_LALT) m |= kModAlt;
  if (sdlMod & (KMOD_RALT | KMOD_MODE)) m |= kModAltGr;
  if (sdlMod & KMOD_NUM) m |= kModNumLock;
  // Ctrl + AltGr is how some systems send AltGr: that is text, not a Ctrl key.
  if ((m & kModAltGr) && (m & kModCtrl) && !(m & kModAlt)) m &= ~kModCtrl;
  return m;
}

std::uint8_t pcScanCode(int hid) {
  const KeyPosition* p = position(hid);
  return p ? p->scan : 0;
}

KeyCode sdlKeyDown(SdlKeyState& state, int hid, std::uint16_t sdlMod) {
  const unsigned mods = modsFromSdl(sdlMod);
  state.mods = mods;
  state.skipText = false;
  const KeyPosition* p = position(hid);
  if (!p) return 0;
  const unsigned keyMods = mods & (kModShift | kModAlt | kModCtrl);
  if (p->keypad) {
    const bool operatorKey = p->special == nullptr;
    if (hid == 88) return modifiedKey(13, static_cast<int>(keyMods));  // keypad Enter
    if (hid == 93 && (mods & kModAlt)) {  // Alt + keypad 5: the PC's Alt entry of code 5
      state.skipText = true;
      return 5;
    }
    if (operatorKey || (mods & kModNumLock)) {
      state.skipText = true;  // the keypad gives its character as text input too
      return keypadKey(p->keypad);
    }
    return specialKey(p->special, keyMods);
  }
  if (p->special) return specialKey(p->special, keyMods);
  switch (hid) {
    case 40: return modifiedKey(13, static_cast<int>(keyMods));
    case 41: return modifiedKey(27, static_cast<int>(keyMods));
    case 42: return modifiedKey(8, static_cast<int>(keyMods));
    case 43: return modifiedKey(9, static_cast<int>(keyMods));
    case 44: return textModifiersHeld(mods) ? modifiedKey(32, static_cast<int>(keyMods)) : 0;
    default: break;
  }
  // A character key: plain, its character comes as text input; with Ctrl or Alt, the letter
  // of the German layout on that key decides.
  if (!textModifiersHeld(mods)) return 0;
  const unsigned char c = layoutCharacter(p->scan);
  if (c == 0) return 0;
  return modifiedKey(kCp437ToUnicode[c], static_cast<int>(keyMods));
}

void sdlKeyUp(SdlKeyState& state, std::uint16_t sdlMod) { state.mods = modsFromSdl(sdlMod); }

std::vector<KeyCode> sdlTextInput(SdlKeyState& state, std::string_view utf8) {
  std::vector<KeyCode> keys;
  const bool skip = state.skipText;
  state.skipText = false;
  if (skip || textModifiersHeld(state.mods)) return keys;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
    char32_t cp = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t k = 1; k < n && i + k < utf8.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += n;
    const unsigned char c = cp < 0x80 ? static_cast<unsigned char>(cp) : unicodeToCp437(cp, 0);
    if (c < 0x20 || c == 0x7F) continue;  // no CP437 glyph, or a control character
    keys.push_back(characterKey(c));
  }
  return keys;
}

}  // namespace zk::platform
