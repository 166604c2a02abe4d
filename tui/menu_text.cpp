// Compiling menu texts into MenuRecords: line splitting, hot-key tables and the drawn image.
// Placing the image on the screen is menu_place.cpp.
#include "tui/menu_text.h"

#include <algorithm>

#include "platform/cp437.h"
#include "tui/colours.h"

namespace zk::tui {

namespace {

constexpr char kLineBreak = '\\';
constexpr char kHotMark = '#';

// One line of a text with its "#" marks removed; hot positions are 1-based in `text`.
struct ParsedLine {
  std::string text;
  std::vector<int> hotPositions;
};

// splitLines takes only lines that end in a break, so one is added after the cut to the maximum
// length; otherwise the last line would be lost. An empty text becomes one empty line.
std::string joinPieces(std::string_view p1, std::string_view p2, std::string_view p3) {
  std::string text;
  text.reserve(p1.size() + p2.size() + p3.size() + 1);
  text.append(p1).append(p2).append(p3);
  if (text.size() > kMaxMenuTextLength) text.resize(kMaxMenuTextLength);
  if (text.empty() || text.back() != kLineBreak) text += kLineBreak;
  return text;
}

// "#" makes the next character the hot key; the character itself is kept as written. Between
// verbatim marks every character stands for itself.
ParsedLine parseLine(std::string_view raw) {
  ParsedLine line;
  bool verbatim = false;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == kVerbatimMark) {
      verbatim = !verbatim;
    } else if (verbatim) {
      line.text += raw[i];
    } else if (raw[i] == kHotMark) {
      if (i + 1 < raw.size()) {
        line.text += raw[i + 1];
        // Taken after the character is appended, so the size is its position from 1: "E#xit" gives
        // "Exit" and 2.
        line.hotPositions.push_back(static_cast<int>(line.text.size()));
        // Skips the character just taken, so "##" makes "#" itself the hot key.
        ++i;
      }
    } else {
      line.text += raw[i];
    }
  }
  return line;
}

std::vector<ParsedLine> splitLines(const std::string& text) {
  std::vector<ParsedLine> lines;
  std::size_t start = 0;
  bool verbatim = false;
  for (std::size_t i = 0; i < text.size() && static_cast<int>(lines.size()) < kMaxMenuLines; ++i) {
    // A break between verbatim marks does not end the line. Lines therefore end only outside them,
    // and parseLine can start each one with the marks off.
    if (text[i] == kVerbatimMark) verbatim = !verbatim;
    if (verbatim || text[i] != kLineBreak) continue;
    lines.push_back(parseLine(std::string_view(text).substr(start, i - start)));
    start = i + 1;
  }
  return lines;
}

bool isSeparator(const std::string& text) {
  return !text.empty() && (text[0] == '-' || static_cast<unsigned char>(text[0]) == frame::kRule);
}

int optionMarkPosition(const std::string& text) {
  const auto at = text.find(static_cast<char>(kOptionMark));
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

// The attribute sits in the high byte; its low byte must be 0, or the sum would change the
// character.
std::uint16_t makeCell(std::uint16_t attr, unsigned char ch) {
  return static_cast<std::uint16_t>(attr + ch);
}

void drawTitleLine(MenuRecord& m, const std::string& title, std::uint16_t attr) {
  const int d = m.width - static_cast<int>(title.size());
  // Width 20 and a title of 6 give d = 14 and 6 cells before it: title in columns 8 to 13, 6 more
  // cells, corner in 20. The longest line gives d = 2 and fills all between the corners.
  const int before = std::max(0, d / 2 - 1);
  int c = 1;
  m.cell(1, c++) = makeCell(attr, frame::kTopLeft);
  for (int i = 0; i < before; ++i) m.cell(1, c++) = makeCell(attr, frame::kDouble);
  for (char ch : title) m.cell(1, c++) = makeCell(attr, static_cast<unsigned char>(ch));
  while (c < m.width) m.cell(1, c++) = makeCell(attr, frame::kDouble);
  m.cell(1, m.width) = makeCell(attr, frame::kTopRight);
}

void drawTextLine(MenuRecord& m, int r, const std::string& text, std::uint16_t attr) {
  // A separator changes only the side cells and the fill; its own text is drawn as written.
  const bool rule = isSeparator(text);
  m.cell(r, 1) = makeCell(attr, rule ? frame::kRuleLeft : frame::kSide);
  int c = 2;
  for (char ch : text) m.cell(r, c++) = makeCell(attr, static_cast<unsigned char>(ch));
  while (c < m.width) m.cell(r, c++) = makeCell(attr, rule ? frame::kRule : ' ');
  m.cell(r, m.width) = makeCell(attr, rule ? frame::kRuleRight : frame::kSide);
}

void drawBottomLine(MenuRecord& m, std::uint16_t attr) {
  m.cell(m.height, 1) = makeCell(attr, frame::kBottomLeft);
  for (int c = 2; c < m.width; ++c) m.cell(m.height, c) = makeCell(attr, frame::kDouble);
  m.cell(m.height, m.width) = makeCell(attr, frame::kBottomRight);
}

// Keys, lines and columns grow together, so one index serves all three. Marks beyond kMaxHotKeys
// are dropped, though their text is still drawn.
void addHotKey(MenuRecord& m, const ParsedLine& line, int lineIndex, int position) {
  if (m.itemCount() >= kMaxHotKeys) return;
  m.hotKeys += germanUpCase(line.text[position - 1]);
  m.hotLines.push_back(lineIndex);
  m.hotColumns.push_back(position);
}

void compileFramed(MenuRef& ref, MenuKind kind, std::string_view p1, std::string_view p2,
                   std::string_view p3) {
  const std::vector<ParsedLine> lines = splitLines(joinPieces(p1, p2, p3));
  const ColourWords& words = colourWords();
  auto m = std::make_unique<MenuRecord>();
  m->kind = kind;
  std::size_t longest = 0;
  for (const auto& l : lines) longest = std::max(longest, l.text.size());
  m->width = static_cast<int>(longest) + 2;
  // The title shares the top frame line, so only the bottom line is added: 4 lines of text give
  // height 5.
  m->height = static_cast<int>(lines.size()) + 1;
  m->cells.assign(static_cast<std::size_t>(m->width) * m->height, 0);

  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const ParsedLine& line = lines[i];
    // Stored for every line, the title included, so the index in spans equals the line index; 0
    // means no option mark.
    m->spans.push_back(optionMarkPosition(line.text));
    if (i == 0) {
      drawTitleLine(*m, line.text, words.menuAttr);
      continue;
    }
    drawTextLine(*m, i + 1, line.text, words.menuAttr);
    if (line.hotPositions.empty()) continue;
    if (kind == MenuKind::Grid) {
      for (int pos : line.hotPositions) addHotKey(*m, line, i, pos);
    } else {
      // A vertical menu has one item per line, and the last mark on the line decides its key.
      addHotKey(*m, line, i, line.hotPositions.back());
    }
  }
  // Runs after the lines are drawn, because drawing overwrites whole cells. Both + 1 lead to box
  // cells: line index 2 and text position 3 are cell (3, 4), past the left frame.
  for (int k = 0; k < m->itemCount(); ++k)
    m->cell(m->hotLines[k] + 1, m->hotColumns[k] + 1) -= words.hotKeyDelta;
  drawBottomLine(*m, words.menuAttr);
  ref = std::move(m);
}

}  // namespace

void CompileMenu(MenuRef& ref, std::string_view p1, std::string_view p2, std::string_view p3) {
  compileFramed(ref, MenuKind::Vertical, p1, p2, p3);
}

void CompileGrid(MenuRef& ref, std::string_view p1, std::string_view p2, std::string_view p3) {
  compileFramed(ref, MenuKind::Grid, p1, p2, p3);
}

void CompileBar(MenuRef& ref, std::string_view text) {
  const ColourWords& words = colourWords();
  auto m = std::make_unique<MenuRecord>();
  m->kind = MenuKind::Bar;
  m->height = 1;
  m->width = 80;
  m->cells.assign(80, makeCell(words.menuAttr, ' '));

  std::vector<int> firsts, lasts;
  int col = 1;
  int afterLastItem = 1;
  std::size_t start = 0;
  const std::string_view all = text.substr(0, std::min(text.size(), kMaxMenuTextLength));
  // Going one step past the end closes the last item without a break after it.
  for (std::size_t i = 0; i <= all.size(); ++i) {
    if (i < all.size() && all[i] != kLineBreak) continue;
    const ParsedLine item = parseLine(all.substr(start, i - start));
    start = i + 1;
    const int first = col;
    for (char ch : item.text) {
      if (col <= 80) m->cell(1, col) = makeCell(words.menuAttr, static_cast<unsigned char>(ch));
      // Counts on past column 80, where nothing is drawn, so later items keep their true columns.
      ++col;
    }
    // A piece without a hot key is drawn and takes up columns but is no item, so it can serve as a
    // gap.
    if (item.hotPositions.empty() || m->itemCount() >= kMaxHotKeys) continue;
    const int hot = first + item.hotPositions.back() - 1;
    m->hotKeys += germanUpCase(item.text[item.hotPositions.back() - 1]);
    m->hotLines.push_back(hot);
    firsts.push_back(first);
    lasts.push_back(col - 1);
    afterLastItem = col;
  }
  // One entry more than there are items: the column after the last item, or 1 when there is none.
  m->hotLines.push_back(afterLastItem);
  // RunBar expects all first columns, then all last ones. The items "#File " and "#Edit" give
  // spans 1, 7, 6, 11 and hotLines 1, 7, 12.
  m->spans = firsts;
  m->spans.insert(m->spans.end(), lasts.begin(), lasts.end());
  for (int k = 0; k < m->itemCount(); ++k)
    if (m->hotLines[k] <= 80) m->cell(1, m->hotLines[k]) -= words.hotKeyDelta;
  ref = std::move(m);
}

void FreeMenu(MenuRef& ref) { ref.reset(); }

}  // namespace zk::tui
