// Key tokens of the simulation file: two characters per key after the ":" of a key line, turned
// into KeyCodes by the three German-layout tables. tastgen writes these tokens (tastgen_keys.*);
// the player and the headless key file read them through decodeKeyToken / decodeKeyLine.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace zk::keysim {

using platform::KeyCode;

// A line of the simulation file holds at most this many characters; the rest is skipped.
inline constexpr std::size_t kMaxLineLength = 255;

// Token kinds chosen by the first character of a token (CP437 codes).
inline constexpr char kExtendedMark = static_cast<char>(0xFA);  // "·": scan code follows
inline constexpr char kAltMark = static_cast<char>(0xFB);       // "√": Alt + letter follows
inline constexpr char kCtrlMark = '^';                          // Ctrl + letter follows
inline constexpr char kPlainFiller = '.';                       // second character of a plain key

// The three tables (CP437). Positions count from 1; a character not found has position 0.
const std::string& altScanTable();    // position + 15 is the scan code of Alt + letter
const std::string& ctrlCharTable();   // position is the control character
const std::string& plainScanTable();  // position is the scan code of a plain character
std::size_t tablePosition(const std::string& table, char c);

// The KeyCode of one token (its two characters).
KeyCode tokenKeyCode(char first, char second);

// Takes the next key from a key line (character 1 is ":"). A line shorter than three characters
// gives KeyCode 0. Afterwards `line` holds ":" and the tokens still to come, and the result of
// `morePending` tells whether there are any (false once the rest is empty or starts with ";").
KeyCode decodeKeyToken(std::string& line, bool& morePending);

// All keys of one key line, given the tokens after its ":" (the line cut at 255 characters first).
// Example: "a.b.;comment" gives a, b; "ab" gives a; "abc" gives a and KeyCode 0; "" gives KeyCode 0.
std::vector<KeyCode> decodeKeyLine(std::string_view tokens);

}  // namespace zk::keysim
