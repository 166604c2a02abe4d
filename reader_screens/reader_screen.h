// What the raw-data readers draw while they work: running text in a window of the screen, the
// record map with the echo of each raw record and the count of valid cases, status lines, and a
// saved copy of the screen to put back. Draws straight into the platform's text cells; the
// loads with their screens (pair_load, dbase_load, table_load, coordinates_screen) and the
// Kennwerte view call only this file for output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk::input {

// Attribute bytes the readers use.
constexpr std::uint8_t kColourText = 7;
constexpr std::uint8_t kColourHeading = 135;
constexpr std::uint8_t kColourMapTitle = 113;
constexpr std::uint8_t kColourMapLine = 23;
constexpr std::uint8_t kColourMapField = 135;
constexpr std::uint8_t kColourStatusTitle = 143;

// The line the readers write their "Variablenzahl:" summary to, whatever the screen height.
constexpr int kSummaryLine = 25;

// "Variablenzahl:" + varCount + " ValidN:" + n at the start of the summary line.
void WriteSummary(int varCount, long long validCases);

// The box text for the file `what` + path that changed while it was read (" Dbase-Fehler: ",
// " Rohdatendatei "): the name on a line of its own, so that the reason keeps its words.
std::string ChangedWhileReadText(std::string_view what, std::string_view path);

// v right-aligned in `width` columns (wider when it needs more), as Pascal's Str(v:width).
std::string rightAligned(long long v, int width);
std::string rightAligned(std::string_view text, int width);

// Running text: a cursor in a window of whole lines (1-based), writing in one colour.
class ReaderScreen {
 public:
  int lines() const;
  void clear();  // the whole screen blank in colour 7, full window, cursor at the top left
  void setWindow(int top, int bottom);
  void fullWindow() { setWindow(1, lines()); }
  void setColour(std::uint8_t attr) { colour_ = attr; }
  void write(std::string_view text);      // at the cursor; text beyond column 80 is dropped
  void writeLine(std::string_view text);  // write, then a new line (scrolls the window at its end)
  void newLine();
  void gotoLine(int line);  // column 1 of a screen line, which must lie in the window
  // Absolute output that leaves the cursor alone: text in a colour, or characters only.
  static void writeAt(int col, int line, std::string_view text, std::uint8_t attr);
  static void writeCharsAt(int col, int line, std::string_view text);
  static void fillLine(int line, std::uint8_t attr);

 private:
  int top_ = 1, bottom_ = 25;
  int line_ = 1, col_ = 1;
  std::uint8_t colour_ = kColourText;
};

// A copy of the whole screen and its cursor, put back by restore().
class ScreenSnapshot {
 public:
  ScreenSnapshot();
  void restore() const;

 private:
  std::vector<std::uint16_t> cells_;
  int lines_ = 0, cursorRow_ = 0, cursorCol_ = 0;
  bool cursorVisible_ = false;
};

// The record map of a pair load: a title line "Case-Dokumentation:" and one line per record of a
// case on which the fields of the variables stand out; each raw record read is echoed over its
// line, and the title line carries the running count of valid cases.
class RecordMap {
 public:
  struct Field {
    int record, startCol, width;
  };
  // Drawn over the last recordsPerCase + 1 lines when the screen has more lines than records;
  // otherwise the map stays hidden and echoes do nothing.
  void open(int recordsPerCase, const std::vector<Field>& fields);
  bool shown() const { return shown_; }
  // The first 80 characters of the record, padded with ░ (0xB0); colours stay.
  void echoRecord(int record, std::string_view line) const;
  void markMissing(int record, int col) const;
  void showCount(long long valid, long long read) const;

 private:
  bool shown_ = false;
  int firstLine_ = 0;  // the title line
};

}  // namespace zk::input
