// The report in RTF; see report_rtf.h.
#include "output/report_rtf.h"

#include <algorithm>

namespace zk::report {

namespace {

// Two lower-case hex digits of the low byte, so callers must keep code below 0x100; 0xE4 gives
// "e4".
std::string hex(char32_t code) {
  const char* digits = "0123456789abcdef";
  return {digits[(code >> 4) & 15], digits[code & 15]};
}

// UTF-8 text with RTF's specials escaped and non-ASCII characters as \uN? (N signed 16 bit).
std::string escape(const std::string& text) {
  // Decodes one UTF-8 sequence per pass. A lead byte whose sequence is cut off by the end of the
  // text, or a stray continuation byte, keeps length 1 and is written as its own byte value, so
  // the loop always advances.
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    char32_t code = c;
    int length = 1;
    if (c >= 0xF0 && i + 3 < text.size()) {
      code = ((c & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) | ((text[i + 2] & 0x3Fu) << 6) | (text[i + 3] & 0x3Fu);
      length = 4;
    } else if (c >= 0xE0 && i + 2 < text.size()) {
      code = ((c & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu);
      length = 3;
    } else if (c >= 0xC0 && i + 1 < text.size()) {
      code = ((c & 0x1Fu) << 6) | (text[i + 1] & 0x3Fu);
      length = 2;
    }
    i += static_cast<std::size_t>(length);
    if (code == '\\' || code == '{' || code == '}') {
      out += '\\';
      out += static_cast<char>(code);
    } else if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x10000) {
      const int n = code < 0x8000 ? static_cast<int>(code) : static_cast<int>(code) - 0x10000;
      // Readers without Unicode take the character after the escape: Latin-1 where it has one.
      out += "\\u" + std::to_string(n) + (code < 0x100 ? "\\'" + hex(code) : std::string("?"));
    } else {
      out += "?";
    }
  }
  return out;
}

constexpr int kStubWidth = 1400, kLabelWidth = 3200, kNumberWidth = 1000;

// One table row: the cell boundaries with their rules, then the cells.
std::string row(const std::vector<std::string>& cells, int stubColumns, const std::vector<int>& widths, bool bold,
                bool ruleAbove, bool ruleBelow, bool thickBelow) {
  // \cellx takes the right edge measured from the row's start, hence the running sum: widths 1400,
  // 3200, 1000 give 1400, 4600, 5600. Border words apply to the next \cellx and must precede it.
  // widths needs an entry for every cell.
  std::string out = "\\trowd\\trgaph80\\trleft0";
  int right = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (ruleAbove) out += "\\clbrdrt\\brdrs\\brdrw20";
    if (ruleBelow) out += std::string("\\clbrdrb\\brdrs\\brdrw") + (thickBelow ? "20" : "10");
    right += widths[i];
    out += "\\cellx" + std::to_string(right);
  }
  out += "\n";
  for (std::size_t i = 0; i < cells.size(); ++i) {
    out += std::string("\\pard\\intbl") + (static_cast<int>(i) < stubColumns ? "\\ql " : "\\qr ");
    out += (bold ? "{\\b " : "{") + escape(cells[i]) + "}\\cell\n";
  }
  return out + "\\row\n";
}

std::string table(const Table& t) {
  std::vector<int> widths;
  for (std::size_t i = 0; i < t.header.size(); ++i)
    widths.push_back(static_cast<int>(i) == 0 ? kStubWidth : static_cast<int>(i) < t.stubColumns ? kLabelWidth : kNumberWidth);
  // A lone text column grows with its longest entry, counted in UTF-8 bytes: 12 bytes give 12 *
  // 130 + 200 = 1760 twips, while 9 give 1370 and stay at 1400. Every row needs at least one cell
  // here.
  if (!widths.empty() && t.stubColumns == 1) {
    std::size_t longest = 0;
    for (const auto& r : t.rows) longest = std::max(longest, r[0].size());
    for (const auto& r : t.footRows) longest = std::max(longest, r[0].size());
    widths[0] = std::max(kStubWidth, static_cast<int>(longest) * 130 + 200);
  }
  std::string out = "\\pard\\plain\\sb240\\sa60\\keepn\\fs22{\\b " + escape(t.caption) + "}\\par\n";
  out += "\\pard\\plain\\sa120\\keepn\\fs22{\\i " + escape(t.title) + "}\\par\n";
  // The group confines the 10-point size to the rows; row() resets with \pard but not \plain, so
  // the size holds in each cell.
  out += "{\\fs20\n";
  out += row(t.header, t.stubColumns, widths, false, true, true, false);
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    // The heavy closing rule goes under the last body row only when no foot rows follow; otherwise
    // that row gets the thin rule and the last foot row the heavy one.
    const bool last = i + 1 == t.rows.size();
    out += row(t.rows[i], t.stubColumns, widths, false, false, last, last && t.footRows.empty());
  }
  for (std::size_t i = 0; i < t.footRows.size(); ++i)
    out += row(t.footRows[i], t.stubColumns, widths, false, false, i + 1 == t.footRows.size(), true);
  // This paragraph is written even without a note, which keeps two successive tables from running
  // together.
  out += "}\n\\pard\\plain\\fs20\\sa240 ";
  if (!t.note.empty()) out += escape(t.note);
  return out + "\\par\n";
}

}  // namespace

std::string RtfReport(const Document& d) {
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}}\n";
  out += std::string("\\deflang") + (d.language == Language::German ? "1031" : "2057") + "\\plain\\f0\\fs24\n";
  out += "\\pard\\plain\\sa240\\fs32{\\b " + escape(d.title) + "}\\par\n";
  for (const Block& b : d.blocks) {
    switch (b.kind) {
      case Block::Kind::Heading: out += "\\pard\\plain\\sb240\\sa120\\keepn\\fs26{\\b " + escape(b.text) + "}\\par\n"; break;
      case Block::Kind::Paragraph: out += "\\pard\\plain\\sa120\\fs22 " + escape(b.text) + "\\par\n"; break;
      case Block::Kind::Table: out += table(b.table); break;
    }
  }
  return out + "}\n";
}

}  // namespace zk::report
