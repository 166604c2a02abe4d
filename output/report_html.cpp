// The report in HTML; see report_html.h.
#include "output/report_html.h"

namespace zk::report {

namespace {

// Renders a finished report document as one HTML string. HtmlReport writes the head with its style
// sheet, then walks the blocks in order; a table block goes through table(), which builds its
// lines with row(), and the document's texts and cells pass through escape() on the way. Numbers
// arrive as formatted text, so nothing is computed or rounded here.
std::string escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The tag decides between header cells (th) and data cells (td). The first stubColumns cells get
// the class "stub", which the style sheet aligns left, while the others keep the right alignment
// for numbers.
std::string row(const std::vector<std::string>& cells, int stubColumns, const char* tag) {
  std::string out = "<tr>";
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const bool stub = static_cast<int>(i) < stubColumns;
    out += std::string("<") + tag + (stub ? " class=\"stub\"" : "") + ">" + escape(cells[i]) + "</" + tag + ">";
  }
  return out + "</tr>\n";
}

std::string table(const Table& t) {
  std::string out = "<table id=\"" + t.id + "\">\n<caption><strong>" + escape(t.caption) + "</strong><br>\n<em>" +
                    escape(t.title) + "</em></caption>\n<thead>\n" + row(t.header, t.stubColumns, "th") + "</thead>\n";
  out += "<tbody>\n";
  for (const auto& r : t.rows) out += row(r, t.stubColumns, "td");
  out += "</tbody>\n";
  // Without foot rows no tfoot is written at all: the style rule table:not(:has(tfoot)) relies on
  // its absence to draw the heavy closing line under the body instead.
  if (!t.footRows.empty()) {
    out += "<tfoot>\n";
    for (const auto& r : t.footRows) out += row(r, t.stubColumns, "td");
    out += "</tfoot>\n";
  }
  out += "</table>\n";
  if (!t.note.empty()) out += "<p class=\"note\">" + escape(t.note) + "</p>\n";
  return out;
}

}  // namespace

std::string HtmlReport(const Document& d) {
  const bool german = d.language == Language::German;
  std::string out = std::string("<!DOCTYPE html>\n<html lang=\"") + (german ? "de" : "en") +
                    "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + escape(d.title) +
                    "</title>\n<style>\n"
                    "body { font-family: serif; max-width: 48em; margin: 2em auto; }\n"
                    "table { border-collapse: collapse; margin: 1em 0; }\n"
                    "caption { text-align: left; padding-bottom: 0.4em; }\n"
                    "th, td { padding: 0.15em 0.6em; text-align: right; font-variant-numeric: tabular-nums; }\n"
                    "th.stub, td.stub { text-align: left; }\n"
                    "thead tr { border-top: 2px solid black; border-bottom: 1px solid black; }\n"
                    "tbody tr:last-child { border-bottom: 1px solid black; }\n"
                    "tfoot tr:last-child { border-bottom: 2px solid black; }\n"
                    "table:not(:has(tfoot)) tbody tr:last-child { border-bottom: 2px solid black; }\n"
                    "p.note { font-size: 0.9em; }\n"
                    "</style>\n</head>\n<body>\n<h1>" +
                    escape(d.title) + "</h1>\n";
  // The kind selects which member of the block is read: text for headings and paragraphs, table
  // for tables.
  for (const Block& b : d.blocks) {
    switch (b.kind) {
      case Block::Kind::Heading: out += "<h2>" + escape(b.text) + "</h2>\n"; break;
      case Block::Kind::Paragraph: out += "<p>" + escape(b.text) + "</p>\n"; break;
      case Block::Kind::Table: out += table(b.table); break;
    }
  }
  return out + "</body>\n</html>\n";
}

}  // namespace zk::report
