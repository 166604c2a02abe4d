// The screen model of the toolkit: VideoInfo, cells addressed by line and column from 1 as in
// video memory, the current text attribute and cursor, text output at the cursor, the key line,
// video switches (blinking, cursor, font) and the start-up and exit actions. The save/restore
// stacks are stacks.*, the mouse is mouse.*, the screen dump screen_dump.*.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zk::tui {

inline constexpr int kScreenColumns = 80;
inline constexpr int kColourTextMode = 3;
inline constexpr int kMonochromeTextMode = 7;

struct VideoInfo {
  int screenLines = 25;              // the height of the cell grid (at least 25)
  int videoMode = kColourTextMode;   // a colour text screen; 7 would be monochrome
  int windowColumns = kScreenColumns;
  int windowLines = 25;              // the text window: WindowLines() below
  std::string programDir;            // the running program's directory (ends in "/"), name and
  std::string programName;           // extension, for the help viewer's default header
  std::string programExt;
};

VideoInfo& videoInfo();
// The number of text lines now.
int screenLines();
// The text window, lines 1..WindowLines(): what the matrix table, the matrix view's status line
// and their clicks use. The whole screen, unless a display keeps the lines below it for itself
// (the Kennwerte display keeps line 25 for its title) with LimitWindowLines; 0 gives the whole
// screen back. The limit holds through resizes.
int WindowLines();
void LimitWindowLines(int lines);

// Start-up step 1: fills VideoInfo from the platform's screen and the program path, and keeps
// it up to date when the terminal is resized (then `onResize` of SetScreenResizeHook runs).
void InitVideoInfo();
// Called after a resize with the new number of lines, once VideoInfo is refreshed.
void SetScreenResizeHook(std::function<void(int lines)> hook);

// Cells: character in the low byte, attribute in the high byte; line 1..screenLines, column
// 1..80. Reads outside the screen give a blank, writes outside are dropped.
std::uint16_t GetCell(int line, int column);
void PutCell(int line, int column, std::uint16_t cell);
// Direct access like video memory: the first cell of a line (80 cells follow).
std::uint16_t* LineCells(int line);

// The text attribute in force for WriteText, ClrEol and ClrScr.
std::uint8_t TextAttr();
void SetTextAttr(std::uint8_t attr);

// The cursor, column and line from 1 (positions off the screen are pulled onto it).
void GotoXY(int column, int line);
int WhereX();
int WhereY();

// Writes CP437 text at the cursor in the text attribute and moves the cursor on. CR goes to
// column 1, LF one line down; at column 80 the text goes on in the next line; below the last
// line nothing more is written.
void WriteText(std::string_view text);
// Writes text at a place in an attribute without moving the cursor; cut at column 80.
void WriteAt(int column, int line, std::string_view text, std::uint8_t attr);
// Blanks from the cursor to the end of its line / the whole screen (cursor to 1,1), in TextAttr.
void ClrEol();
void ClrScr();

// The text padded with blanks to 80 characters (only the first 80 used), written as 80 cells of
// keyLineAttr + character into the line.
void WriteKeyLine(int line, std::string_view text);

// Video mode: there is one text mode here; setting a mode refreshes VideoInfo.
int GetVideoMode();
void SetVideoMode(int mode);
// Background intensity on: 16 background colours, no blinking. Off: blinking on.
void SetBackgroundIntensity(bool on);
// The hardware cursor (shown with start line 2, end line 4 of the cell).
void HideCursor();
void ShowCursor();
bool CursorHidden();

// Start-up step 5: default colour words (the monochrome set in mode 7), 16 background colours,
// cursor hidden, and the exit action registered that undoes it.
void InitToolkit();
// The exit action: cursor shown, blinking on, the text attribute of the start back.
void ToolkitExitAction();

}  // namespace zk::tui
