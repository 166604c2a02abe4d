// Records of the simulation file: a line-by-line reader that classifies each line by its first
// character, takes keys from key lines (key_tokens.*), parses interval and quiet records and
// collects panel blocks. The player in zelkoran drives it; tastgen writes what it reads.
//
// Layout (CP437, CR LF or LF, each line cut at 255 characters):
//   ""            blank, ignored             ";..."   comment, ignored
//   ":a.b.^M"     keys, one per request      "|300"   interval of 300 ms before each key
//   "Q+" / "Q-"   quiet on / off             "-"      end of a panel block, ignored
//   "\"32text"    first panel line: horizontal 3 (centred), vertical 2 (bottom), then its text
//   "\"text"      further panel lines; the block ends at the first non-blank other line
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keysim/key_tokens.h"

namespace zk::keysim {

enum class SimRecordKind { Blank, Comment, Keys, Interval, Quiet, PanelText, PanelEnd, Other };

SimRecordKind simRecordKind(std::string_view line);

// "|300 ms" sets 300: the number runs from character 2 to the first space. Text that is no
// number leaves the interval unchanged (false); numbers above 65535 are taken as 65535.
bool parseIntervalRecord(std::string_view line, std::uint16_t& intervalMs);
// "Q+" (or "q+") switches quiet mode on, any other quiet record switches it off.
bool quietRecordSwitchesOn(std::string_view line);

// Panel placement codes: 1 left/top, 2 right/bottom, 3 centred (any other character).
int panelPlacement(char code);

inline constexpr std::size_t kPanelTextWidth = 78;  // the frame takes one column on each side
inline constexpr int kMaxPanelTextLines = 28;
// Text lines a panel may show on a screen of `screenLines` lines (22 on 25 lines).
int panelTextLinesFor(int screenLines);

struct SimPanel {
  int horizontal = 3, vertical = 3;
  std::vector<std::string> lines;  // texts without the double quote, each at most 78 characters
};

struct SimRecord {
  SimRecordKind kind = SimRecordKind::Blank;
  std::string line;  // the record as read, at most 255 characters
  KeyCode key = 0;   // Keys: the key taken from the line; further keys stay pending
};

// Reads a simulation file record by record. A key line with further keys and the line that
// ended a panel block stay pending and are examined before the next line is read.
class SimReader {
 public:
  // Opens the file, found whatever the case of its name; false when it cannot be read.
  bool open(std::string_view path);
  // Reads from bytes in memory instead (tests, the fuzzer).
  void openText(std::string bytes);
  void close();
  bool isOpen() const { return open_; }
  // True when nothing is pending and no line is left (also when closed).
  bool atEnd() const;

  // The next record; false at the end.
  bool next(SimRecord& record);
  // Collects the panel block whose first line is `firstLine`; at most `maxTextLines` lines are
  // kept, the rest of the block is read and skipped. The line that ended the block is pending.
  SimPanel readPanel(std::string_view firstLine, int maxTextLines);

 private:
  bool readLine(std::string& line);

  std::string data_;
  std::size_t pos_ = 0;
  std::string current_;
  bool pending_ = false;
  bool open_ = false;
};

// The simulation file for a base name as given on zelkoran's command line: base + ".SIM",
// spelled as it exists on disk when a file of that name is there in any case.
std::string simFilePath(std::string_view base);

}  // namespace zk::keysim
