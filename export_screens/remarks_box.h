// The explanation box of a report table: three remark lines of 66 characters typed in a window
// at the foot of the screen. The editing rules are a plain record (RemarksEditor) so that they
// can be driven key by key; RemarksBox draws the window and reads the keys. The table export
// that asks for the remarks is table_export.*.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zk::exports {

inline constexpr int kRemarkLength = 66;

struct RemarksEditor {
  std::array<std::string, 3> lines{std::string(kRemarkLength, ' '), std::string(kRemarkLength, ' '),
                                   std::string(kRemarkLength, ' ')};
  int line = 1;    // 1..3
  int column = 1;  // 1..66

  enum class Outcome { Editing, Accepted, Cancelled };
  // One key: a character (0 for extended keys) and its scan code.
  Outcome key(unsigned char character, std::uint8_t scanCode);
  // The three lines without their trailing blanks.
  std::array<std::string, 3> result() const;
};

// Opens the box for table `number` over the screen (restored afterwards) and edits until Enter
// on the third line (true, remarks filled) or ESC (false).
bool RemarksBox(int number, std::array<std::string, 3>& remarks);

}  // namespace zk::exports
