// Key decoding of the terminal backend: byte sequences as terminals send them, turned into PC
// KeyCodes and mouse events. The tables of term_keys.h are read back here row by row.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "keysim/key_tokens.h"
#include "platform/cp437.h"
#include "platform/term_keys.h"

namespace zk::platform {
namespace {

// Failure messages compare these strings, so a mismatch reads as 4800 and not as 18432.
std::string hex(KeyCode k) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", k);
  return buf;
}

// Bytes with ESC and controls made visible, for failure messages.
std::string visible(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1B) out += "\\e";
    else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else out += static_cast<char>(c);
  }
  return out;
}

// Decodes all of `bytes` (flushing at the end, as after the Esc timeout) into its keys.
std::vector<KeyCode> keysOf(std::string_view bytes, DecoderState state = {}) {
  std::vector<KeyCode> keys;
  while (!bytes.empty()) {
    // The first call leaves open that more bytes may follow; only when the decoder asks for them
    // is the same input decoded again as final. A lone ESC takes both calls, while "\x1B[A" is
    // settled by the first.
    DecodeStep s = decodeTerminalInput(bytes, state, false);
    if (s.status == DecodeStatus::NeedMore) s = decodeTerminalInput(bytes, state, true);
    EXPECT_NE(s.status, DecodeStatus::NeedMore);
    // Without this stop a step of length 0 would leave the input as it is and the loop would not
    // end.
    if (s.length == 0) break;
    // Mouse reports, replies and dropped sequences are used up here without leaving a trace in the
    // result.
    if (s.status == DecodeStatus::Accepted && s.input.kind == TermInput::Kind::Key) keys.push_back(s.input.key);
    bytes.remove_prefix(s.length);
  }
  return keys;
}

KeyCode oneKey(std::string_view bytes) {
  const auto keys = keysOf(bytes);
  // No key and several keys both turn into 0xDEAD, a code that no test row expects, so a sequence
  // that falls apart into pieces fails the comparison.
  return keys.size() == 1 ? keys[0] : 0xDEAD;
}

struct SequenceCase {
  std::string bytes;
  KeyCode key;
  const char* what;
};

TEST(TerminalKeys, SequencesAsTerminalsSendThem) {
  // A KeyCode holds the scan code in the high byte and the character in the low byte: 0x1E61 is
  // scan code 1E with 'a' (0x61), and keys without a character, such as Up (0x4800), have 0 there.
  // The modifier number in a sequence is 1 plus a bit sum of Shift 1, Alt 2 and Ctrl 4, so 5 means
  // Ctrl and 3 means Alt. Literals such as "\x1B" "a" are split because a hex escape would
  // otherwise swallow the following hex digit.
  const SequenceCase cases[] = {
      {"\r", 0x1C0D, "Enter"},
      {"\x1B", 0x011B, "Esc alone, after the timeout"},
      {"\x7F", 0x0E08, "Backspace"},
      {"\t", 0x0F09, "Tab"},
      {"\x1B[Z", 0x0F00, "Shift+Tab"},
      {"\x01", 0x1E01, "Ctrl+A: character 1, scan code of A"},
      {"\x1A", 0x151A, "Ctrl+Z: Z sits where the US keyboard has Y"},
      {"\x19", 0x2C19, "Ctrl+Y"},
      {"\x03", 0x2E03, "Ctrl+C arrives as a key"},
      {"\x11", 0x1011, "Ctrl+Q"},
      {"\x13", 0x1F13, "Ctrl+S"},
      {"\x10", 0x1910, "Ctrl+P"},
      {"\x08", 0x2308, "Ctrl+H where the terminal's Backspace is DEL"},
      {"\x0A", 0x240A, "Ctrl+J"},
      {"\x1B[27;5;109~", 0x320D, "Ctrl+M through modifyOtherKeys"},
      {"\x1B[27;5;105~", 0x1709, "Ctrl+I through modifyOtherKeys"},
      {"\x1B[109;5u", 0x320D, "Ctrl+M through the kitty protocol"},
      {"\x1B[105;5u", 0x1709, "Ctrl+I through the kitty protocol"},
      {"\x1B[27u", 0x011B, "Esc through the kitty protocol"},
      {"\x1B[13;5u", 0x1C0A, "Ctrl+Enter"},
      {"\x1B[97;3u", 0x1E00, "Alt+A through the kitty protocol"},
      {"\x1B[27;3;100~", 0x2000, "Alt+D through modifyOtherKeys"},
      {"\x1B" "a", 0x1E00, "Alt+A as ESC prefix"},
      {"\x1B" "D", 0x2000, "Alt+Shift+D is Alt+D"},
      {"\x1By", 0x2C00, "Alt+Y"},
      {"\x1B\xC3\xA4", 0x2800, "Alt+ä"},
      {"\x1B" "1", 0x7800, "Alt+1"},
      {"\x1B" "0", 0x8100, "Alt+0"},
      {"\x1B\r", 0x1C00, "Alt+Enter"},
      {"a", 0x1E61, "a"},
      {"A", 0x1E41, "A (Shift+a)"},
      {"z", 0x157A, "z"},
      {"1", 0x0231, "1"},
      {" ", 0x0020, "space: not in the layout table, scan code 0"},
      {"\\", 0x005C, "backslash"},
      {"-", 0x352D, "minus"},
      {"\xC3\xA4", 0x2884, "ä"},
      {"\xC3\x96", 0x2799, "Ö"},
      {"\xC3\xBC", 0x1A81, "ü"},
      {"\xC3\x9F", 0x0CE1, "ß"},
      {"~", 0x007E, "tilde: the ~ places of the table are keys without a character"},
      {"\x1B[A", 0x4800, "Up"},
      {"\x1BOA", 0x4800, "Up in cursor-key application mode"},
      {"\x1B[1;5A", 0x8D00, "Ctrl+Up"},
      {"\x1B[1;5D", 0x7300, "Ctrl+Left"},
      {"\x1B[1;5C", 0x7400, "Ctrl+Right"},
      {"\x1B[1;3B", 0xA000, "Alt+Down"},
      {"\x1B[1;2A", 0x4800, "Shift+Up"},
      {"\x1B[H", 0x4700, "Home as CSI H"},
      {"\x1B[1~", 0x4700, "Home as CSI 1~"},
      {"\x1B[7~", 0x4700, "Home, rxvt"},
      {"\x1B[F", 0x4F00, "End as CSI F"},
      {"\x1B[4~", 0x4F00, "End as CSI 4~"},
      {"\x1B[1;5H", 0x7700, "Ctrl+Home"},
      {"\x1B[4;5~", 0x7500, "Ctrl+End"},
      {"\x1B[5~", 0x4900, "PgUp"},
      {"\x1B[6;5~", 0x7600, "Ctrl+PgDn"},
      {"\x1B[2~", 0x5200, "Ins"},
      {"\x1B[3~", 0x5300, "Del"},
      {"\x1BOP", 0x3B00, "F1"},
      {"\x1B[11~", 0x3B00, "F1, old xterm"},
      {"\x1B[[A", 0x3B00, "F1, Linux console"},
      {"\x1B[[E", 0x3F00, "F5, Linux console"},
      {"\x1B[1;2P", 0x5400, "Shift+F1"},
      {"\x1B[15~", 0x3F00, "F5"},
      {"\x1B[21~", 0x4400, "F10"},
      {"\x1B[21;5~", 0x6700, "Ctrl+F10"},
      {"\x1B[24~", 0x8600, "F12"},
      {"\x1BOu", 0x4C35, "keypad 5 with NumLock, application keypad"},
      {"\x1BOM", 0x1C0D, "keypad Enter"},
      {"\x1BOn", 0x532C, "keypad decimal comma"},
      {"\x1B[57399u", 0x5230, "kitty keypad 0"},
      {"\x1B[57417u", 0x4B00, "kitty keypad Left (NumLock off)"},
      {"\x1B[57423;5u", 0x7700, "kitty keypad Ctrl+Home"},
      {"\x1B[E", 0x4C00, "keypad 5 without NumLock"},
      {"\x1B\x1BOu", 0x0005, "Alt + keypad 5 (ESC, then keypad 5): code 5, the screen dump"},
      {"\x1B[57404;3u", 0x0005, "kitty Alt + keypad 5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hex(oneKey(c.bytes)), hex(c.key)) << c.what << ": " << visible(c.bytes);
}

// Every row of the escape-sequence table, in each form the row allows, with each modifier.
TEST(TerminalKeys, EverySpecialKeyInEveryForm) {
  // Pairs the modifier number sent in a sequence with the column of the table that holds the
  // expected code, so that k.*mod.code picks the right one below.
  struct Mod {
    int m;
    KeyCode SpecialKey::*code;
  } mods[] = {{1, &SpecialKey::plain}, {2, &SpecialKey::shift}, {5, &SpecialKey::ctrl}, {3, &SpecialKey::alt}};
  for (const SpecialKey& k : specialKeys()) {
    std::vector<std::pair<std::string, KeyCode>> forms;
    for (const Mod& mod : mods) {
      const std::string m = std::to_string(mod.m);
      if (k.final) {
        // The std::string is needed: adding a char to a bare literal would move the pointer
        // instead of appending the character.
        if (mod.m == 1) forms.emplace_back(std::string("\x1B[") + k.final, k.plain);
        // Modifier 1 is sent explicitly here too: "\x1B[1;1A" has to give the same code as the
        // short "\x1B[A".
        forms.emplace_back("\x1B[1;" + m + k.final, k.*mod.code);
      }
      for (int n : {k.number, k.number2}) {
        // A 0 marks a number the row does not use; a key can have two numbers, one or none.
        if (n == 0) continue;
        if (mod.m == 1) forms.emplace_back("\x1B[" + std::to_string(n) + "~", k.plain);
        forms.emplace_back("\x1B[" + std::to_string(n) + ";" + m + "~", k.*mod.code);
      }
    }
    // The ESC O form carries no modifier, so only the plain code is expected. 'Z' is left out
    // because back-tab is known only as ESC [ Z.
    if (k.final && k.final != 'Z') forms.emplace_back(std::string("\x1BO") + k.final, k.plain);
    // A row with neither a final letter nor a number would otherwise pass without being tested.
    ASSERT_FALSE(forms.empty()) << k.name;
    for (const auto& [bytes, key] : forms) EXPECT_EQ(hex(oneKey(bytes)), hex(key)) << k.name << ": " << visible(bytes);
  }
}

TEST(TerminalKeys, EveryKeypadKey) {
  for (const KeypadKey& k : keypadKeys()) {
    const std::string bytes = std::string("\x1BO") + k.final;
    EXPECT_EQ(hex(oneKey(bytes)), hex(k.key)) << k.name;
  }
}

// Typed characters and Ctrl/Alt letters give the KeyCodes the simulation file gives the same
// keys, so a recorded or scripted session and a typed one are the same to the program.
TEST(TerminalKeys, AgreesWithTheSimulationFileOnEveryKey) {
  for (int c = 0x20; c < 0x100; ++c) {
    if (c == 0x7F || c == '~' || c == 0xFA || c == 0xFB || c == '^') continue;  // token kinds, not plain keys
    // The loop runs over code page bytes, but a terminal sends UTF-8: byte 0x84 goes to the
    // decoder as C3 A4 and has to come back as the key for ä.
    std::string utf8 = toUtf8(std::string(1, static_cast<char>(c)), true);
    EXPECT_EQ(hex(oneKey(utf8)), hex(keysim::tokenKeyCode(static_cast<char>(c), '.'))) << "character " << c;
  }
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    // Ctrl plus a letter is the letter's place in the alphabet: 'c' gives 3.
    const std::string ctrl(1, static_cast<char>(letter - 'a' + 1));
    if (letter == 'h' || letter == 'i' || letter == 'm') continue;  // Backspace, Tab, Enter
    EXPECT_EQ(hex(oneKey(ctrl)), hex(keysim::tokenKeyCode('^', letter))) << "Ctrl+" << letter;
    EXPECT_EQ(hex(oneKey(std::string("\x1B") + letter)), hex(keysim::tokenKeyCode('\xFB', letter)))
        << "Alt+" << letter;
  }
  // The three letters left out above share their control byte with Backspace, Tab and Enter, so
  // they are checked through sequences that name the letter itself: 104 is h, 105 is i and 109 is
  // m.
  EXPECT_EQ(hex(oneKey("\x1B[27;5;104~")), hex(keysim::tokenKeyCode('^', 'h')));
  EXPECT_EQ(hex(oneKey("\x1B[105;5u")), hex(keysim::tokenKeyCode('^', 'i')));
  EXPECT_EQ(hex(oneKey("\x1B[27;5;109~")), hex(keysim::tokenKeyCode('^', 'm')));
}

TEST(TerminalKeys, BackspaceFollowsTheTerminalsEraseCharacter) {
  DecoderState hState;
  // With this erase byte 0x08 means Backspace, where the default state reads it as Ctrl+H
  // (0x2308). DEL stays Backspace in both states.
  hState.eraseByte = 0x08;
  EXPECT_EQ(hex(keysOf("\x08", hState).at(0)), "0E08");
  EXPECT_EQ(hex(keysOf("\x7F", hState).at(0)), "0E08");
}

TEST(TerminalKeys, IncompleteInputWaitsUnlessFlushed) {
  DecoderState st;
  // Every entry is the start of something longer: an escape or mouse sequence, or a two-byte
  // character. Without the flush it must not be taken for a key yet; with the flush it must be
  // settled one way or another, or the input would hang.
  for (std::string_view partial : {"\x1B", "\x1B[", "\x1B[1;5", "\x1BO", "\xC3", "\x1B[<0;10", "\x1B\x1B", "\x1B\x1BO"}) {
    EXPECT_EQ(decodeTerminalInput(partial, st, false).status, DecodeStatus::NeedMore) << visible(partial);
    EXPECT_NE(decodeTerminalInput(partial, st, true).status, DecodeStatus::NeedMore) << visible(partial);
  }
  // An ESC that is followed by a whole sequence is not Esc.
  EXPECT_EQ(keysOf("\x1B[A\x1B").size(), 2u);
  // The second ESC is left alone at the end, so keysOf flushes it and it becomes the Esc key.
  EXPECT_EQ(hex(keysOf("\x1B[A\x1B")[1]), "011B");
  // Esc, then Esc + [A would be Alt+[ ...: two Escs in a row are two Esc keys.
  EXPECT_EQ(keysOf("\x1B\x1B").size(), 2u);
  // ESC and keypad 5 after the Esc timeout: Esc, then keypad 5; ESC ESC [A: Esc, then Alt+[ ...
  EXPECT_EQ(hex(decodeTerminalInput("\x1B\x1BO", st, true).input.key), "011B");
  EXPECT_EQ(hex(keysOf("\x1B\x1B[A").at(0)), "011B");
  // Here the first ESC stands for itself and the rest, ESC O A, is Up. Only some keys take the
  // extra ESC as Alt: ESC ESC O u is Alt + keypad 5 in the table above.
  EXPECT_EQ(hex(keysOf("\x1B\x1BOA").at(1)), "4800");
}

TEST(TerminalKeys, RunsOfKeysSplitCorrectly) {
  // Characters of one and two bytes, a control byte and escape sequences follow each other without
  // gaps, so a step that reports a wrong length would spoil the keys after it.
  const auto keys = keysOf("ab\x1B[A\r\xC3\xBC\x1B[21~");
  std::vector<std::string> got;
  for (KeyCode k : keys) got.push_back(hex(k));
  EXPECT_EQ(got, (std::vector<std::string>{"1E61", "3062", "4800", "1C0D", "1A81", "4400"}));
}

TEST(TerminalKeys, UnknownAndUnwantedInputIsDropped) {
  // Unknown sequences, key releases, wheel turns, glyphs outside code page 437, bad UTF-8.
  for (std::string_view bytes : {"\x1B[99~", "\x1B[97;1:3u", "\x1B[<64;5;5M", "\xE2\x82\xAC", "\xFF", "\x1B[200~",
                                 "\xE2\x98\xBA"}) {
    // In the kitty protocol ":3" marks a release, mouse button 64 is the wheel, and 200~ opens a
    // bracketed paste. The last entry, ☺, is the code page 437 picture of byte 1, yet it gives no
    // key either.
    EXPECT_TRUE(keysOf(bytes).empty()) << visible(bytes);
  }
}

TEST(TerminalKeys, RepliesToQueriesAreNotKeys) {
  DecoderState st;
  // The "?" after ESC [ sets a reply apart from a key: "\x1B[27u" is Esc, but "\x1B[?0u" reports
  // the keyboard flags.
  DecodeStep kitty = decodeTerminalInput("\x1B[?0u", st, false);
  EXPECT_EQ(kitty.input.kind, TermInput::Kind::KittyFlagsReply);
  DecodeStep da = decodeTerminalInput("\x1B[?62;22c", st, false);
  EXPECT_EQ(da.input.kind, TermInput::Kind::DeviceAttributesReply);
  EXPECT_EQ(da.length, 9u);
}

// Position and buttons as the program sees them: cells count from 0, and buttons is a bit sum of
// left 1, right 2 and middle 4.
struct MouseCase {
  std::string bytes;
  int col, row, buttons;
  const char* what;
};

TEST(TerminalKeys, SgrMouseReportsInCells) {
  // The rows share this state and depend on their order. A report names one button, and the
  // decoder adds it to those already held: left gives 1, right then makes 3, releasing left leaves
  // 2 and releasing right leaves 0.
  DecoderState st;
  // In the first number 32 is added for motion: 34 is motion with the right button, 35 motion with
  // none. The old X10 form sends each value as one byte plus 32, so '!' (33) is column 1, shown as
  // cell 0, and '#' (35) is value 3, a release.
  const MouseCase cases[] = {
      {"\x1B[<0;10;5M", 9, 4, 1, "left press at column 10, line 5"},
      {"\x1B[<2;10;5M", 9, 4, 3, "right press while left is held"},
      {"\x1B[<34;12;6M", 11, 5, 3, "motion with both held"},
      {"\x1B[<0;12;6m", 11, 5, 2, "left released"},
      {"\x1B[<2;12;6m", 11, 5, 0, "right released"},
      {"\x1B[<35;80;25M", 79, 24, 0, "motion without buttons"},
      {"\x1B[<1;1;1M", 0, 0, 4, "middle press"},
      {"\x1B[<1;1;1m", 0, 0, 0, "middle released"},
      {"\x1B[M !!", 0, 0, 1, "old X10 report, left press"},
      {"\x1B[M#!!", 0, 0, 0, "old X10 report, release"},
  };
  for (const auto& c : cases) {
    const DecodeStep s = decodeTerminalInput(c.bytes, st, false);
    ASSERT_EQ(s.status, DecodeStatus::Accepted) << c.what;
    // The report has to be used up whole, or its remaining digits would arrive as typed keys.
    EXPECT_EQ(s.length, c.bytes.size()) << c.what;
    EXPECT_EQ(s.input.kind, TermInput::Kind::Mouse) << c.what;
    EXPECT_EQ(s.input.col, c.col) << c.what;
    EXPECT_EQ(s.input.row, c.row) << c.what;
    EXPECT_EQ(s.input.buttons, c.buttons) << c.what;
  }
}

// Whatever arrives, the decoder always makes progress and never reads past the buffer.
TEST(TerminalKeys, ArbitraryBytesAlwaysMakeProgress) {
  // The fixed seed makes the same 2000 inputs on every run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after a short period, so the byte is taken from bits
    // 16 to 23.
    return static_cast<unsigned char>(seed >> 16);
  };
  const std::string alphabet = "\x1B[O;<0123456789~uMmAZ\xC3\xA4\x7F\r";
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const int n = 1 + next() % 12;
    // About half the bytes come from the alphabet of sequence characters; purely random bytes
    // would seldom get past the first ESC.
    for (int i = 0; i < n; ++i) bytes += (next() & 1) ? alphabet[next() % alphabet.size()] : static_cast<char>(next());
    DecoderState st;
    std::string_view rest = bytes;
    while (!rest.empty()) {
      const DecodeStep s = decodeTerminalInput(rest, st, true);
      ASSERT_NE(s.status, DecodeStatus::NeedMore) << visible(bytes);
      // A length of 0 would keep this loop running for ever, and one beyond the rest would make
      // remove_prefix undefined.
      ASSERT_GE(s.length, 1u) << visible(bytes);
      ASSERT_LE(s.length, rest.size()) << visible(bytes);
      rest.remove_prefix(s.length);
    }
  }
}

}  // namespace
}  // namespace zk::platform
