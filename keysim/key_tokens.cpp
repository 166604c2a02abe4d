// Decoding of key tokens into KeyCodes (the table half of the simulation-file format; the record
// half is sim_reader.*). tastgen_keys.* writes the tokens decoded here.
#include "keysim/key_tokens.h"

#include "platform/cp437.h"

namespace zk::keysim {

const std::string& altScanTable() {
  static const std::string table = cp("QWERTZUIOPÜ+~~ASDFGHJKLÖÄ^~#YXCVBNM,.-><");
  return table;
}

const std::string& ctrlCharTable() {
  static const std::string table = cp("ABCDEFGHIJKLMNOPQRSTUVWXYZ[^#><");
  return table;
}

const std::string& plainScanTable() {
  static const std::string table = "\x1B" + cp("1234567890ß'~~QWERTZUIOPÜ+~~ASDFGHJKLÖÄ^~#YXCVBNM,.-");
  return table;
}

std::size_t tablePosition(const std::string& table, char c) {
  const std::size_t at = table.find(c);
  return at == std::string::npos ? 0 : at + 1;
}

namespace {

KeyCode makeKey(unsigned scan, unsigned character) {
  return static_cast<KeyCode>(((scan & 0xFF) << 8) | (character & 0xFF));
}

unsigned altScanCode(char letter) {
  return static_cast<unsigned>(tablePosition(altScanTable(), germanUpCase(letter)) + 15);
}

// Ctrl + x: the control character comes from the Ctrl table (only a-z upper-cased), the scan
// code from the Alt table; five entries stand for keys of their own.
KeyCode ctrlKeyCode(char x) {
  const char upper = (x >= 'a' && x <= 'z') ? static_cast<char>(x - 32) : x;
  const std::size_t k = tablePosition(ctrlCharTable(), upper);
  switch (k) {
    case 27: return 0x011B;  // Esc
    case 28: return 0x291C;  // character 28 on the "^" key
    case 29: return 0x1C0D;  // Enter
    case 30: return 0x0F09;  // Tab
    case 31: return 0x0F00;  // Shift+Tab
    default: return makeKey(altScanCode(x), static_cast<unsigned>(k));
  }
}

}  // namespace

KeyCode tokenKeyCode(char first, char second) {
  if (first == '\0' || first == '~' || first == kExtendedMark)
    return makeKey(static_cast<unsigned char>(second), 0);
  if (first == kAltMark) return makeKey(altScanCode(second), 0);
  if (first == kCtrlMark) return ctrlKeyCode(second);
  const auto scan = static_cast<unsigned>(tablePosition(plainScanTable(), germanUpCase(first)));
  return makeKey(scan, static_cast<unsigned char>(first));
}

KeyCode decodeKeyToken(std::string& line, bool& morePending) {
  morePending = false;
  if (line.size() < 3) {
    line = ":";
    return 0;
  }
  const KeyCode key = tokenKeyCode(line[1], line[2]);
  line.erase(0, 3);
  if (!line.empty() && line[0] != ';') {
    line.insert(line.begin(), ':');
    morePending = true;
  } else {
    line = ":";
  }
  return key;
}

std::vector<KeyCode> decodeKeyLine(std::string_view tokens) {
  std::string line = ":";
  line += tokens.substr(0, kMaxLineLength - 1);
  std::vector<KeyCode> keys;
  bool more = true;
  while (more) keys.push_back(decodeKeyToken(line, more));
  return keys;
}

}  // namespace zk::keysim
