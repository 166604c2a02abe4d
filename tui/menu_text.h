// Menu texts and their compiled form: the MenuText grammar ("\" ends a line, "#" marks the hot
// key, text between two verbatim marks stands for itself) turned into a MenuRecord with its hot-key tables and finished screen image. Placing and
// running records is menu_place.* and menu_runners.*; option dialogs are option_dialog.*.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace zk::tui {

// Limits of one menu text.
inline constexpr std::size_t kMaxMenuTextLength = 2048;
inline constexpr int kMaxMenuLines = 50;
inline constexpr int kMaxHotKeys = 50;

enum class MenuKind { Vertical, Grid, Bar };

struct MenuRecord {
  MenuKind kind = MenuKind::Vertical;
  int row = 1, column = 1;  // top-left corner on the screen (1-based), set when placed
  int height = 0, width = 0;
  // Hot-key characters in text order, upper-cased with germanUpCase.
  std::string hotKeys;
  // Vertical menus and dialogs: the line number - 1 of each hot key (the title line is 0).
  // Bars: the screen column of each hot-key letter, then the first column after the last
  // selectable item.
  std::vector<int> hotLines;
  // Vertical menus and dialogs: position of each hot-key letter within its line text (1-based;
  // on the screen it lies one column further right, behind the frame).
  std::vector<int> hotColumns;
  // Vertical menus and dialogs: per line (index = line number - 1) the position of its "√"
  // within the line text, 0 when it has none. Bars: the first column of every selectable item,
  // then the last column of every selectable item.
  std::vector<int> spans;
  // The drawn image, height x width cells row after row, each character + attribute word.
  std::vector<std::uint16_t> cells;

  int itemCount() const { return static_cast<int>(hotKeys.size()); }
  // Cell of the image at record line r, column c (both 1-based).
  std::uint16_t& cell(int r, int c) { return cells[(r - 1) * width + (c - 1)]; }
  std::uint16_t cell(int r, int c) const { return cells[(r - 1) * width + (c - 1)]; }
};

// A reference to a compiled record; empty ("none") until compiled, again after FreeMenu.
using MenuRef = std::unique_ptr<MenuRecord>;

// Vertical menu or option dialog: at most one hot key per line (its last "#").
void CompileMenu(MenuRef& ref, std::string_view piece1, std::string_view piece2 = {},
                 std::string_view piece3 = {});
// Dialog with any number of items per line: every "#" makes one item.
void CompileGrid(MenuRef& ref, std::string_view piece1, std::string_view piece2 = {},
                 std::string_view piece3 = {});
// The 80-column menu bar: items separated by "\", hot keys marked by "#", no frame.
void CompileBar(MenuRef& ref, std::string_view text);
void FreeMenu(MenuRef& ref);

// Text from outside the program (file names, paths, system texts) goes into a menu text
// between two verbatim marks, so that its "#" and "\" show as themselves (platform/text.h).
using zk::kVerbatimMark;
using zk::Verbatim;
using zk::WithoutVerbatimMarks;

// The frame characters (CP437).
namespace frame {
inline constexpr unsigned char kTopLeft = 0xC9, kTopRight = 0xBB, kBottomLeft = 0xC8,
                               kBottomRight = 0xBC, kDouble = 0xCD, kSide = 0xBA,
                               kRuleLeft = 0xC7, kRuleRight = 0xB6, kRule = 0xC4;
}
inline constexpr unsigned char kOptionMark = 0xFB;  // "√": the alternative in force

}  // namespace zk::tui
