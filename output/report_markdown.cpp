// The report in Markdown; see report_markdown.h.
#include "output/report_markdown.h"

namespace zk::report {

namespace {

// A cell of a pipe table: "|" and "\" escaped, line breaks as blanks.
std::string cell(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Asterisks and underscores are escaped too, so a variable name such as A_1 cannot start
    // emphasis.
    if (c == '|' || c == '\\' || c == '*' || c == '_') out += '\\';
    out += c == '\n' || c == '\r' ? ' ' : c;
  }
  return out;
}

// For text outside pipe tables. Unlike cell() it keeps line breaks and also escapes "<" and the
// square brackets, which could start HTML or a link.
std::string text(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    if (c == '\\' || c == '*' || c == '_' || c == '|' || c == '<' || c == '[' || c == ']') out += '\\';
    out += c;
  }
  return out;
}

std::string row(const std::vector<std::string>& cells) {
  std::string out = "|";
  for (const std::string& c : cells) out += " " + cell(c) + " |";
  return out + "\n";
}

std::string table(const Table& t) {
  std::string out = "**" + text(t.caption) + "**\n\n*" + text(t.title) + "*\n\n" + row(t.header) + "|";
  // The colon's side sets the alignment: left for the text columns, right for the numbers.
  for (std::size_t i = 0; i < t.header.size(); ++i) out += static_cast<int>(i) < t.stubColumns ? ":---|" : "---:|";
  out += "\n";
  for (const auto& r : t.rows) out += row(r);
  // Pipe tables have no foot section, so the sums follow as ordinary rows.
  for (const auto& r : t.footRows) out += row(r);
  out += "\n";
  // The blank line written before this ends the table; without it the note would be read as
  // another row.
  if (!t.note.empty()) out += text(t.note) + "\n\n";
  return out;
}

}  // namespace

std::string MarkdownReport(const Document& d) {
  std::string out = "# " + text(d.title) + "\n\n";
  for (const Block& b : d.blocks) {
    switch (b.kind) {
      case Block::Kind::Heading: out += "## " + text(b.text) + "\n\n"; break;
      case Block::Kind::Paragraph: out += text(b.text) + "\n\n"; break;
      case Block::Kind::Table: out += table(b.table); break;
    }
  }
  return out;
}

}  // namespace zk::report
