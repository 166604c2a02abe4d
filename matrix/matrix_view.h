// The interactive matrix view: the table with a cursor cell, its direct keys, control keys,
// mouse clicks and status line, and the command texts that the menus send to it. The commands
// themselves are view_commands.*, mark_commands.*, axis_ops.*, variable_ops.*, sort_items.*,
// value_edit.*, calculator.* and complex_test.*.
//
// The menus the view opens (Ctrl+letter or Alt+letter) belong to the shell above this library.
// The shell fills a MatrixViewMenus table once at start-up with RegisterMatrixViewMenus; a
// menu left empty makes its key do nothing. Each entry opens its menu with the top-left corner
// at (row, column) on the live matrix, as the menu bar does; the Umgebung menu returns the last
// key chosen in it. Services of other subsystems that the view starts are registered the same
// way (MatrixViewServices).
#pragma once

#include <cstdint>
#include <string_view>

#include "dataset/matrix_store.h"

namespace zk {

using MatrixMenu = void (*)(int row, int column, LoadingMatrix& loadings);

struct MatrixViewMenus {
  char (*umgebung)(int row, int column, LoadingMatrix& loadings) = nullptr;  // Ctrl+U, (6, 20)
  MatrixMenu subprozess = nullptr;   // Ctrl+B, (6, 20)
  MatrixMenu markierung = nullptr;   // Ctrl+M, (6, 20)
  MatrixMenu achsen = nullptr;       // Ctrl+A, (6, 20); also a click on an axis heading
  MatrixMenu variablen = nullptr;    // Ctrl+V, (6, 20); also a click on a row heading
  MatrixMenu tabellen = nullptr;     // Ctrl+T, (6, 10)
  MatrixMenu rotationen = nullptr;   // Ctrl+R, (10, 10)
  MatrixMenu darstellung = nullptr;  // Ctrl+D, (10, 30)
  MatrixMenu io = nullptr;           // Ctrl+I, (10, 30)
};
void RegisterMatrixViewMenus(const MatrixViewMenus& menus);
const MatrixViewMenus& matrixViewMenus();

struct MatrixViewServices {
  // F1: the help viewer on a help file of the program directory (the name without directory).
  void (*showHelpFile)(std::string_view fileName) = nullptr;
  // F2: the colour settings (when empty, the toolkit's F2 hook of the menus).
  void (*chooseColours)() = nullptr;
  // Ctrl+G with at least two marked axes: the graphics mode (the text screen is saved around it).
  void (*graphicsMode)(LoadingMatrix& loadings) = nullptr;
  // Ctrl+P: the plain-text table appended to the table file.
  void (*quickAppend)(LoadingMatrix& loadings) = nullptr;
  // The mouse pop-up menu on a right click in a cell: returns a key for the view ("A" or "V"
  // invert the cursor axis or variable mark) or 0.
  char (*cellPopup)(int row, int column) = nullptr;
};
void RegisterMatrixViewServices(const MatrixViewServices& services);

// The view on the live set. With an empty commandText it runs until ESC, Ctrl+Q or a menu that
// ends it, and returns that key (27, 'Q'). A command text from a menu ("A" or "V" + command,
// "M" + mark code, or a control character such as 7 or 14) is executed as if typed, up to its
// ESC, and the view returns at once; while it runs the menu keys do nothing (that menu is
// still open behind the view).
char MatrixView(LoadingMatrix& loadings, std::string_view commandText);

// One key of the view without waiting: the same dispatch MatrixView uses (tests, command texts).
// Returns 0 while the view goes on, otherwise the key that ends it.
char MatrixViewKey(LoadingMatrix& loadings, std::uint16_t key, bool fromMenu);

}  // namespace zk
