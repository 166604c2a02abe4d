// Simulation-file records; the layout is documented in sim_reader.h, the key tokens in
// key_tokens.*.
#include "keysim/sim_reader.h"

#include <algorithm>

#include "platform/files.h"

namespace zk::keysim {

// Steps through a file held whole in memory: pos_ marks the next unread line and current_ holds
// the line being examined. next() classifies current_ and takes a key from it; while pending_ is
// set, it examines current_ again instead of reading on. A caller that receives a PanelText record
// passes its line to readPanel, which reads on from the same position and leaves the line that
// ended the block pending for next().
SimRecordKind simRecordKind(std::string_view line) {
  if (line.empty()) return SimRecordKind::Blank;
  switch (line[0]) {
    case ';': return SimRecordKind::Comment;
    case ':': return SimRecordKind::Keys;
    case '|': return SimRecordKind::Interval;
    case 'Q':
    case 'q': return SimRecordKind::Quiet;
    case '"': return SimRecordKind::PanelText;
    case '-': return SimRecordKind::PanelEnd;
    default: return SimRecordKind::Other;
  }
}

bool parseIntervalRecord(std::string_view line, std::uint16_t& intervalMs) {
  if (line.empty()) return false;
  std::string_view number = line.substr(1);
  number = number.substr(0, number.find(' '));
  if (number.empty()) return false;
  std::uint32_t value = 0;
  for (char c : number) {
    if (c < '0' || c > '9') return false;
    // Capping after each digit keeps the product within 32 bits however long the number is:
    // "70000" reaches 7000, then 70000, and is stored as 65535.
    value = std::min<std::uint32_t>(value * 10 + static_cast<std::uint32_t>(c - '0'), 65535);
  }
  intervalMs = static_cast<std::uint16_t>(value);
  return true;
}

bool quietRecordSwitchesOn(std::string_view line) { return line.size() >= 2 && line[1] == '+'; }

int panelPlacement(char code) {
  if (code == '1') return 1;
  if (code == '2') return 2;
  return 3;
}

int panelTextLinesFor(int screenLines) {
  // Screens of up to 4 lines still give one text line; from 31 lines on the result stays at 28.
  return std::clamp(screenLines - 3, 1, kMaxPanelTextLines);
}

namespace {

std::string panelText(std::string_view text) { return std::string(text.substr(0, kPanelTextWidth)); }

}  // namespace

bool SimReader::open(std::string_view path) {
  close();
  auto bytes = platform::readWholeFile(path);
  if (!bytes) return false;
  openText(std::move(*bytes));
  return true;
}

void SimReader::openText(std::string bytes) {
  data_ = std::move(bytes);
  pos_ = 0;
  current_.clear();
  pending_ = false;
  open_ = true;
}

void SimReader::close() {
  data_.clear();
  data_.shrink_to_fit();
  pos_ = 0;
  current_.clear();
  pending_ = false;
  open_ = false;
}

bool SimReader::atEnd() const { return !open_ || (!pending_ && pos_ >= data_.size()); }

bool SimReader::readLine(std::string& line) {
  if (!open_ || pos_ >= data_.size()) return false;
  std::size_t end = data_.find('\n', pos_);
  const std::size_t next = end == std::string::npos ? data_.size() : end + 1;
  if (end == std::string::npos) end = data_.size();
  // The test against pos_ keeps an empty line from looking at a byte before its own start.
  if (end > pos_ && data_[end - 1] == '\r') --end;
  // Only the copy is cut; pos_ still moves past the whole line, so the tail of an overlong line is
  // never read as another record.
  line.assign(data_, pos_, std::min(end - pos_, kMaxLineLength));
  pos_ = next;
  return true;
}

bool SimReader::next(SimRecord& record) {
  if (pending_) {
    pending_ = false;
  } else if (!readLine(current_)) {
    return false;
  }
  record.kind = simRecordKind(current_);
  record.line = current_;
  record.key = 0;
  // A pending key line comes through here again for its next key, so it must still begin with ':'
  // then.
  if (record.kind == SimRecordKind::Keys) record.key = decodeKeyToken(current_, pending_);
  return true;
}

SimPanel SimReader::readPanel(std::string_view firstLine, int maxTextLines) {
  SimPanel panel;
  panel.horizontal = panelPlacement(firstLine.size() > 1 ? firstLine[1] : ' ');
  panel.vertical = panelPlacement(firstLine.size() > 2 ? firstLine[2] : ' ');
  // Pushed even when empty, so a panel has at least one line and this one counts towards
  // maxTextLines.
  panel.lines.push_back(panelText(firstLine.size() > 3 ? firstLine.substr(3) : std::string_view()));
  std::string line;
  while (readLine(line)) {
    if (line.empty()) continue;
    if (line[0] != '"') {
      current_ = line;
      pending_ = true;
      break;
    }
    // Tested after the check for the block's end, so surplus text lines are used up here and don't
    // come back from next() as new panels.
    if (static_cast<int>(panel.lines.size()) >= maxTextLines) continue;
    std::string_view text = std::string_view(line).substr(1);
    // For a text of spaces only, find_last_not_of gives npos and adding 1 wraps to 0, leaving it
    // empty; a single space is then stored.
    text = text.substr(0, text.find_last_not_of(' ') + 1);
    panel.lines.push_back(text.empty() ? std::string(" ") : panelText(text));
  }
  return panel;
}

std::string simFilePath(std::string_view base) {
  return platform::resolveCase(std::string(base) + ".SIM");
}

}  // namespace zk::keysim
