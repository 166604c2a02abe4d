// Terminal input decoding; see term_keys.h. The tables below are the whole key map: the layout
// strings give the scan codes of characters, specialKeys() the escape-sequence keys, keypadKeys()
// the application-keypad keys. terminal_backend.cpp reads the terminal and calls the decoder.
#include "platform/term_keys.h"

#include <array>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace zk::platform {

namespace {

const std::string& plainTable() {
  static const std::string table = "\x1B" + cp("1234567890ß'~~QWERTZUIOPÜ+~~ASDFGHJKLÖÄ^~#YXCVBNM,.-");
  return table;
}

const std::string& altTable() {
  static const std::string table = cp("QWERTZUIOPÜ+~~ASDFGHJKLÖÄ^~#YXCVBNM,.-><");
  return table;
}

std::size_t positionIn(const std::string& table, unsigned char c) {
  if (c == '~') return 0;
  const std::size_t at = table.find(static_cast<char>(germanUpCase(static_cast<char>(c))));
  return at == std::string::npos ? 0 : at + 1;
}

// BIOS codes of the keys below, each plain / Shift / Ctrl / Alt.
constexpr SpecialKey kSpecialKeys[] = {
    {"Up", 'A', 0, 0, 0x4800, 0x4800, 0x8D00, 0x9800},
    {"Down", 'B', 0, 0, 0x5000, 0x5000, 0x9100, 0xA000},
    {"Right", 'C', 0, 0, 0x4D00, 0x4D00, 0x7400, 0x9D00},
    {"Left", 'D', 0, 0, 0x4B00, 0x4B00, 0x7300, 0x9B00},
    {"Keypad 5", 'E', 0, 0, 0x4C00, 0x4C00, 0x8F00, 0x4C00},
    {"Home", 'H', 1, 7, 0x4700, 0x4700, 0x7700, 0x9700},
    {"End", 'F', 4, 8, 0x4F00, 0x4F00, 0x7500, 0x9F00},
    {"Ins", 0, 2, 0, 0x5200, 0x5200, 0x9200, 0xA200},
    {"Del", 0, 3, 0, 0x5300, 0x5300, 0x9300, 0xA300},
    {"PgUp", 0, 5, 0, 0x4900, 0x4900, 0x8400, 0x9900},
    {"PgDn", 0, 6, 0, 0x5100, 0x5100, 0x7600, 0xA100},
    {"F1", 'P', 11, 0, 0x3B00, 0x5400, 0x5E00, 0x6800},
    {"F2", 'Q', 12, 0, 0x3C00, 0x5500, 0x5F00, 0x6900},
    {"F3", 'R', 13, 0, 0x3D00, 0x5600, 0x6000, 0x6A00},
    {"F4", 'S', 14, 0, 0x3E00, 0x5700, 0x6100, 0x6B00},
    {"F5", 0, 15, 0, 0x3F00, 0x5800, 0x6200, 0x6C00},
    {"F6", 0, 17, 0, 0x4000, 0x5900, 0x6300, 0x6D00},
    {"F7", 0, 18, 0, 0x4100, 0x5A00, 0x6400, 0x6E00},
    {"F8", 0, 19, 0, 0x4200, 0x5B00, 0x6500, 0x6F00},
    {"F9", 0, 20, 0, 0x4300, 0x5C00, 0x6600, 0x7000},
    {"F10", 0, 21, 0, 0x4400, 0x5D00, 0x6700, 0x7100},
    {"F11", 0, 23, 0, 0x8500, 0x8700, 0x8900, 0x8B00},
    {"F12", 0, 24, 0, 0x8600, 0x8800, 0x8A00, 0x8C00},
    {"Shift+Tab", 'Z', 0, 0, 0x0F00, 0x0F00, 0x9400, 0xA500},
};

// Keypad with NumLock (application keypad mode), as the BIOS read gives them; the German
// keypad has a decimal comma.
constexpr KeypadKey kKeypadKeys[] = {
    {"KP 0", 'p', 0x5230}, {"KP 1", 'q', 0x4F31}, {"KP 2", 'r', 0x5032}, {"KP 3", 's', 0x5133},
    {"KP 4", 't', 0x4B34}, {"KP 5", 'u', 0x4C35}, {"KP 6", 'v', 0x4D36}, {"KP 7", 'w', 0x4737},
    {"KP 8", 'x', 0x4838}, {"KP 9", 'y', 0x4939}, {"KP ,", 'n', 0x532C}, {"KP Enter", 'M', 0x1C0D},
    {"KP *", 'j', 0x372A}, {"KP +", 'k', 0x4E2B}, {"KP -", 'm', 0x4A2D}, {"KP /", 'o', 0x352F},
};

const SpecialKey* specialByFinal(char final) {
  for (const auto& k : kSpecialKeys)
    if (k.final == final) return &k;
  return nullptr;
}

const SpecialKey* specialByNumber(int n) {
  for (const auto& k : kSpecialKeys)
    if (n != 0 && (k.number == n || k.number2 == n)) return &k;
  return nullptr;
}

const SpecialKey* specialByName(std::string_view name) {
  for (const auto& k : kSpecialKeys)
    if (name == k.name) return &k;
  return nullptr;
}

KeyCode withModifiers(const SpecialKey& k, int mods) {
  if (mods & 2) return k.alt;
  if (mods & 4) return k.ctrl;
  if (mods & 1) return k.shift;
  return k.plain;
}

// Kitty's own numbers for the keypad (57399 = KP_0 ...) and what they are here.
KeyCode kittyFunctionalKey(std::uint32_t code, int mods) {
  if (code == 57404 && (mods & 2)) return 5;  // Alt + KP_5: the PC's Alt + keypad entry of code 5
  if (code >= 57399 && code <= 57408) return kKeypadKeys[code - 57399].key;
  auto special = [&](const char* name) { return withModifiers(*specialByName(name), mods); };
  switch (code) {
    case 57409: return 0x532C;  // KP_DECIMAL
    case 57410: return 0x352F;  // KP_DIVIDE
    case 57411: return 0x372A;  // KP_MULTIPLY
    case 57412: return 0x4A2D;  // KP_SUBTRACT
    case 57413: return 0x4E2B;  // KP_ADD
    case 57414: return 0x1C0D;  // KP_ENTER
    case 57415: return characterKey('=');
    case 57416: return characterKey(',');
    case 57417: return special("Left");
    case 57418: return special("Right");
    case 57419: return special("Up");
    case 57420: return special("Down");
    case 57421: return special("PgUp");
    case 57422: return special("PgDn");
    case 57423: return special("Home");
    case 57424: return special("End");
    case 57425: return special("Ins");
    case 57426: return special("Del");
    case 57427: return special("Keypad 5");
    default: return 0;  // modifier keys, lock keys, media keys
  }
}

DecodeStep accepted(std::size_t length, KeyCode key) {
  DecodeStep s;
  s.status = DecodeStatus::Accepted;
  s.length = length;
  s.input.kind = TermInput::Kind::Key;
  s.input.key = key;
  return s;
}

DecodeStep rejected(std::size_t length) {
  DecodeStep s;
  s.status = DecodeStatus::Rejected;
  s.length = length;
  return s;
}

DecodeStep needMore() {
  DecodeStep s;
  s.status = DecodeStatus::NeedMore;
  return s;
}

DecodeStep escKey() { return accepted(1, 0x011B); }

// Length of the UTF-8 sequence starting with b, 0 for a byte that cannot start one.
std::size_t utf8Length(unsigned char b) {
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

// Decodes the UTF-8 character at the start of s. status NeedMore when cut, Rejected when bad.
DecodeStatus decodeUtf8At(std::string_view s, std::uint32_t& cp, std::size_t& length) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  length = utf8Length(b0);
  if (length == 0) {
    length = 1;
    return DecodeStatus::Rejected;
  }
  if (length == 1) {
    cp = b0;
    return DecodeStatus::Accepted;
  }
  if (s.size() < length) {
    for (std::size_t i = 1; i < s.size(); ++i)
      if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
        length = i;
        return DecodeStatus::Rejected;
      }
    return DecodeStatus::NeedMore;
  }
  cp = b0 & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) {
      length = i;
      return DecodeStatus::Rejected;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  return DecodeStatus::Accepted;
}

// Parameters of a CSI sequence: numbers separated by ";", each with optional ":" sub-numbers
// (kitty sends "mods:event-type"). Missing numbers are 0.
struct CsiParams {
  char privateMark = 0;  // '?', '>', '<' or '=' before the numbers
  std::vector<int> values;
  std::vector<int> subValues;  // the first ":" number of each value, 0 when none
  char intermediate = 0;
  char final = 0;
  int value(std::size_t i, int fallback) const { return i < values.size() && values[i] != 0 ? values[i] : fallback; }
};

constexpr std::size_t kMaxSequence = 64;

// Scans "ESC [" params intermediates final. Returns NeedMore, Rejected (with length) or
// Accepted (with length and the parsed parameters).
DecodeStatus scanCsi(std::string_view s, CsiParams& p, std::size_t& length) {
  std::size_t i = 2;
  if (i < s.size() && (s[i] == '?' || s[i] == '>' || s[i] == '<' || s[i] == '=')) p.privateMark = s[i++];
  int current = 0, sub = 0;
  bool inSub = false, any = false;
  for (; i < s.size() && i < kMaxSequence; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= '0' && c <= '9') {
      int& target = inSub ? sub : current;
      if (target < 1000000) target = target * 10 + (c - '0');
      any = true;
    } else if (c == ';') {
      p.values.push_back(current);
      p.subValues.push_back(sub);
      current = sub = 0;
      inSub = false;
      any = true;
    } else if (c == ':') {
      if (inSub) sub = 0;  // only the first sub-number is kept
      inSub = true;
    } else if (c >= 0x20 && c <= 0x2F) {
      p.intermediate = static_cast<char>(c);
    } else if (c >= 0x40 && c <= 0x7E) {
      if (any) {
        p.values.push_back(current);
        p.subValues.push_back(sub);
      }
      p.final = static_cast<char>(c);
      length = i + 1;
      return DecodeStatus::Accepted;
    } else {
      length = i;  // a byte that cannot be part of a sequence: drop what came before it
      return DecodeStatus::Rejected;
    }
  }
  if (i >= kMaxSequence) {
    length = i;
    return DecodeStatus::Rejected;
  }
  return DecodeStatus::NeedMore;
}

// SGR mouse report "ESC [ < b ; x ; y M" (press, motion) or "... m" (release), 1-based cells.
DecodeStep decodeSgrMouse(const CsiParams& p, std::size_t length, DecoderState& state) {
  if ((p.final != 'M' && p.final != 'm') || p.values.size() < 3) return rejected(length);
  const int b = p.values[0];
  if (b & 64) return rejected(length);  // wheel
  static constexpr int kButtonBits[4] = {1, 4, 2, 0};
  const int bit = kButtonBits[b & 3];
  if (!(b & 32)) {
    if (p.final == 'M') state.mouseButtons |= bit;
    else state.mouseButtons &= ~bit;
  }
  DecodeStep s;
  s.status = DecodeStatus::Accepted;
  s.length = length;
  s.input.kind = TermInput::Kind::Mouse;
  s.input.col = p.values[1] > 0 ? p.values[1] - 1 : 0;
  s.input.row = p.values[2] > 0 ? p.values[2] - 1 : 0;
  s.input.buttons = state.mouseButtons;
  return s;
}

// Old X10 report "ESC [ M" followed by three bytes (button + 32, column + 32, row + 32).
DecodeStep decodeX10Mouse(std::string_view s, DecoderState& state) {
  if (s.size() < 6) return needMore();
  const int b = static_cast<unsigned char>(s[3]) - 32;
  if (b & 64) return rejected(6);
  static constexpr int kButtonBits[4] = {1, 4, 2, 0};
  if (!(b & 32)) state.mouseButtons = (b & 3) == 3 ? 0 : (state.mouseButtons | kButtonBits[b & 3]);
  DecodeStep step;
  step.status = DecodeStatus::Accepted;
  step.length = 6;
  step.input.kind = TermInput::Kind::Mouse;
  step.input.col = static_cast<unsigned char>(s[4]) >= 33 ? static_cast<unsigned char>(s[4]) - 33 : 0;
  step.input.row = static_cast<unsigned char>(s[5]) >= 33 ? static_cast<unsigned char>(s[5]) - 33 : 0;
  step.input.buttons = state.mouseButtons;
  return step;
}

DecodeStep decodeCsi(std::string_view s, DecoderState& state, bool flush) {
  if (s.size() >= 3 && s[2] == '[') {  // Linux console F1-F5: ESC [ [ A .. E
    if (s.size() < 4) return flush ? escKey() : needMore();
    const char c = s[3];
    if (c >= 'A' && c <= 'E') return accepted(4, static_cast<KeyCode>((0x3B + (c - 'A')) << 8));
    return rejected(4);
  }
  if (s.size() >= 3 && s[2] == 'M') return flush && s.size() < 6 ? escKey() : decodeX10Mouse(s, state);
  CsiParams p;
  std::size_t length = 0;
  const DecodeStatus st = scanCsi(s, p, length);
  if (st == DecodeStatus::NeedMore) return flush ? escKey() : needMore();
  if (st == DecodeStatus::Rejected) return rejected(length);

  if (p.privateMark == '<') return decodeSgrMouse(p, length, state);
  if (p.privateMark == '?') {
    DecodeStep r = rejected(length);
    if (p.final == 'u' || p.final == 'c') {
      r.status = DecodeStatus::Accepted;
      r.input.kind = p.final == 'u' ? TermInput::Kind::KittyFlagsReply : TermInput::Kind::DeviceAttributesReply;
    }
    return r;
  }
  if (p.privateMark != 0 || p.intermediate != 0) return rejected(length);

  const int mods = p.value(1, 1) - 1;
  if (p.final == '~') {
    const int n = p.value(0, 0);
    if (n == 27 && p.values.size() >= 3) {  // modifyOtherKeys: CSI 27 ; m ; k ~
      const KeyCode k = modifiedKey(static_cast<std::uint32_t>(p.values[2]), mods);
      return k ? accepted(length, k) : rejected(length);
    }
    if (const SpecialKey* key = specialByNumber(n)) return accepted(length, withModifiers(*key, mods));
    return rejected(length);
  }
  if (p.final == 'u') {  // kitty: CSI code ; mods[:event] u
    if (p.subValues.size() >= 2 && p.subValues[1] == 3) return rejected(length);  // key release
    const auto code = static_cast<std::uint32_t>(p.value(0, 0));
    const KeyCode k = code >= 57344 ? kittyFunctionalKey(code, mods) : modifiedKey(code, mods);
    return k ? accepted(length, k) : rejected(length);
  }
  if (const SpecialKey* key = specialByFinal(p.final)) return accepted(length, withModifiers(*key, mods));
  return rejected(length);
}

DecodeStep decodeSs3(std::string_view s, bool flush) {
  if (s.size() < 3) return flush ? accepted(2, modifiedKey('O', 2)) : needMore();
  const char c = s[2];
  for (const auto& k : kKeypadKeys)
    if (k.final == c) return accepted(3, k.key);
  if (const SpecialKey* key = specialByFinal(c); key && c != 'Z') return accepted(3, key->plain);
  return rejected(3);
}

// ESC followed by something that is not a sequence: Alt + that key.
DecodeStep decodeAlt(std::string_view s, bool flush) {
  const auto b1 = static_cast<unsigned char>(s[1]);
  if (b1 < 0x20 || b1 == 0x7F) {
    switch (b1) {
      case 0x0D: return accepted(2, 0x1C00);
      case 0x09: return accepted(2, 0xA500);
      case 0x08:
      case 0x7F: return accepted(2, 0x0E00);
      default: return escKey();
    }
  }
  std::uint32_t cp = 0;
  std::size_t len = 0;
  const DecodeStatus st = decodeUtf8At(s.substr(1), cp, len);
  if (st == DecodeStatus::NeedMore) return flush ? escKey() : needMore();
  if (st == DecodeStatus::Rejected) return escKey();
  const KeyCode k = modifiedKey(cp, 2);
  return k ? accepted(1 + len, k) : escKey();
}

// Alt held while keypad 5 is typed: a terminal sends ESC and then the keypad's "SS3 u" (tmux does
// so for M-KP5; typing ESC and keypad 5 within the Esc timeout gives the same bytes). That is the
// key code 5 of the PC's Alt + keypad entry, the screen dump. Any other ESC ESC is two Escs.
constexpr std::string_view kAltKeypad5 = "\x1B\x1BOu";
constexpr KeyCode kAltKeypad5Code = 5;

DecodeStep decodeEscEsc(std::string_view s, bool flush) {
  const std::size_t n = s.size() < kAltKeypad5.size() ? s.size() : kAltKeypad5.size();
  if (s.substr(0, n) != kAltKeypad5.substr(0, n)) return escKey();
  if (n == kAltKeypad5.size()) return accepted(n, kAltKeypad5Code);
  return flush ? escKey() : needMore();
}

DecodeStep decodeEscape(std::string_view s, DecoderState& state, bool flush) {
  if (s.size() == 1) return flush ? escKey() : needMore();
  switch (s[1]) {
    case '[': return decodeCsi(s, state, flush);
    case 'O': return decodeSs3(s, flush);
    case '\x1B': return decodeEscEsc(s, flush);
    default: return decodeAlt(s, flush);
  }
}

}  // namespace

std::string_view plainLayoutTable() { return plainTable(); }

std::uint8_t plainScanCode(unsigned char c) { return static_cast<std::uint8_t>(positionIn(plainTable(), c)); }

std::uint8_t letterScanCode(unsigned char c) {
  const std::size_t pos = positionIn(altTable(), c);
  return pos == 0 ? 0 : static_cast<std::uint8_t>(pos + 15);
}

std::span<const SpecialKey> specialKeys() { return kSpecialKeys; }
std::span<const KeypadKey> keypadKeys() { return kKeypadKeys; }

KeyCode characterKey(unsigned char c) { return makeKeyCode(plainScanCode(c), c); }

KeyCode controlByteKey(unsigned char b, unsigned char eraseByte) {
  switch (b) {
    case 0x00: return 0x0300;  // Ctrl+Space, Ctrl+@
    case 0x08: return eraseByte == 0x08 ? 0x0E08 : makeKeyCode(letterScanCode('H'), 0x08);
    case 0x09: return 0x0F09;  // Tab (Ctrl+I looks the same without a keyboard protocol)
    case 0x0D: return 0x1C0D;  // Enter (and Ctrl+M, likewise)
    case 0x1B: return 0x011B;
    case 0x1C: return 0x291C;  // character 28 on the "^" key
    case 0x1D: return 0x1B1D;
    case 0x1E: return 0x071E;
    case 0x1F: return 0x0C1F;
    case 0x7F: return 0x0E08;  // Backspace
    default: return makeKeyCode(letterScanCode(static_cast<unsigned char>('A' + b - 1)), b);
  }
}

KeyCode modifiedKey(std::uint32_t codepoint, int mods) {
  mods &= 7;
  const bool shift = mods & 1, alt = mods & 2, ctrl = mods & 4;
  switch (codepoint) {
    case 13: return alt ? 0x1C00 : ctrl ? 0x1C0A : 0x1C0D;
    case 9: return alt ? 0xA500 : ctrl ? 0x9400 : shift ? 0x0F00 : 0x0F09;
    case 27: return alt ? 0x0100 : 0x011B;
    case 8:
    case 127: return alt ? 0x0E00 : ctrl ? 0x0E7F : 0x0E08;
    case 32: return alt ? 0x3900 : 0x0020;
    default: break;
  }
  if (codepoint < 0x20 || codepoint == 0x7F) return 0;
  unsigned char c = unicodeToCp437(codepoint, 0);
  if (c < 0x20 || c == 0x7F) return 0;  // no glyph, or a glyph of the control range
  if (c >= 'a' && c <= 'z' && shift && !ctrl && !alt) c = static_cast<unsigned char>(c - 32);
  const unsigned char upper = static_cast<unsigned char>(germanUpCase(static_cast<char>(c)));
  if (alt) {
    if (const std::uint8_t scan = letterScanCode(c); scan != 0) return makeKeyCode(scan, 0);
    const std::uint8_t top = plainScanCode(c);  // digits, ß and ': Alt gives 0x78 + ...
    if (top >= 2 && top <= 13) return makeKeyCode(0x76 + top, 0);
    return 0;
  }
  if (ctrl) {
    if (upper >= 'A' && upper <= 'Z') return makeKeyCode(letterScanCode(upper), upper - 'A' + 1);
    switch (c) {
      case '[': return 0x011B;
      case '2':
      case '@': return 0x0300;
      case '6': return 0x071E;
      case '-':
      case '_': return 0x0C1F;
      default: break;
    }
  }
  return characterKey(c);
}

DecodeStep decodeTerminalInput(std::string_view bytes, DecoderState& state, bool flush) {
  if (bytes.empty()) return needMore();
  const auto b0 = static_cast<unsigned char>(bytes[0]);
  if (b0 == 0x1B) return decodeEscape(bytes, state, flush);
  if (b0 < 0x20 || b0 == 0x7F) return accepted(1, controlByteKey(b0, state.eraseByte));
  std::uint32_t cp = 0;
  std::size_t len = 0;
  const DecodeStatus st = decodeUtf8At(bytes, cp, len);
  if (st == DecodeStatus::NeedMore) return flush ? rejected(bytes.size()) : needMore();
  if (st == DecodeStatus::Rejected) return rejected(len);
  const unsigned char c = cp < 0x80 ? static_cast<unsigned char>(cp) : unicodeToCp437(cp, 0);
  if (c < 0x20 || c == 0x7F) return rejected(len);  // no CP437 glyph, or one of the control range
  return accepted(len, characterKey(c));
}

}  // namespace zk::platform
