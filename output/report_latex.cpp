// The report in LaTeX; see report_latex.h.
#include "output/report_latex.h"

#include <string_view>

namespace zk::report {

namespace {

// Renders a finished report document as a complete LaTeX source. LatexReport writes the preamble
// and then the blocks in order; table() builds a float from rows made by cells(), and running
// text, titles and cells go through LatexText, which applies the replacement table below. The
// preamble loads array and booktabs because the column types and rules that table() writes need
// them.
struct Replacement {
  std::string_view from, to;
};

// Characters beyond what T1 and utf8 input read directly; longest first is not needed (no prefixes).
constexpr Replacement kReplacements[] = {
    {"χ", "\\ensuremath{\\chi}"},       {"Φ", "\\ensuremath{\\Phi}"},         {"γ", "\\ensuremath{\\gamma}"},
    {"ε", "\\ensuremath{\\varepsilon}"}, {"λ", "\\ensuremath{\\lambda}"},       {"²", "\\textsuperscript{2}"},
    {"ᵀ", "\\textsuperscript{T}"},      {"−", "\\ensuremath{-}"},             {"–", "--"},
    {"≥", "\\ensuremath{\\geq}"},       {"≤", "\\ensuremath{\\leq}"},         {"|", "\\textbar{}"},
    {"<", "\\textless{}"},              {">", "\\textgreater{}"},             {"\\", "\\textbackslash{}"},
    {"&", "\\&"},                       {"%", "\\%"},                         {"$", "\\$"},
    {"#", "\\#"},                       {"_", "\\_"},                         {"{", "\\{"},
    {"}", "\\}"},                       {"~", "\\textasciitilde{}"},          {"^", "\\textasciicircum{}"},
};

// One row; with `mergeStub`, a row whose second cell is empty spans its first text over both
// text columns (the sum rows under a table with labels).
std::string cells(const std::vector<std::string>& row, bool mergeStub = false) {
  std::string out;
  std::size_t from = 0;
  // The merged cell already covers two columns, so the loop goes on at cell 2: "SS loadings", "",
  // "2.10" becomes \multicolumn{2}{l}{SS loadings} & 2.10. Writing the empty cell as well would
  // make the row one column too wide.
  if (mergeStub && row.size() > 1 && row[1].empty()) {
    out = "\\multicolumn{2}{l}{" + LatexText(row[0]) + "}";
    from = 2;
  }
  for (std::size_t i = from; i < row.size(); ++i) out += (i ? " & " : "") + LatexText(row[i]);
  return out + " \\\\\n";
}

std::string table(const Table& t, bool german) {
  // Takes "1" from "Table 1" for the markers only. The caption in the float carries just the
  // title, since LaTeX numbers tables itself. A caption without a blank is taken whole, as npos +
  // 1 wraps to 0.
  const std::string number = t.caption.substr(t.caption.find(' ') + 1);
  const std::string marker = std::string("% Zelkoran: ") + (german ? "Tabelle " : "Table ") + number;
  std::string columns;
  // A label column wraps, so that long labels keep the table within the text width.
  for (std::size_t i = 0; i < t.header.size(); ++i)
    columns += i == 0 ? "l" : static_cast<int>(i) < t.stubColumns ? ">{\\raggedright\\arraybackslash}p{3.3cm}" : "r";
  std::string out = marker + (german ? " Anfang" : " begin") + "\n\\begin{table}[htbp]\n\\centering\n\\small\n\\caption{" + LatexText(t.title) +
                    "}\n\\label{tab:" + t.id + "}\n\\begin{tabular}{" + columns + "}\n\\toprule\n" + cells(t.header) + "\\midrule\n";
  for (const auto& r : t.rows) out += cells(r);
  if (!t.footRows.empty()) {
    out += "\\midrule\n";
    // Only a table with two text columns has an empty label cell to merge in its foot rows.
    for (const auto& r : t.footRows) out += cells(r, t.stubColumns == 2);
  }
  out += "\\bottomrule\n\\end{tabular}\n";
  if (!t.note.empty()) out += "\n\\medskip\n\\parbox{\\linewidth}{\\footnotesize " + LatexText(t.note) + "}\n";
  return out + "\\end{table}\n" + marker + (german ? " Ende" : " end") + "\n\n";
}

}  // namespace

// Goes through the text once and never looks at its own output again, so the backslashes and
// braces of an inserted command are not escaped a second time: "a_b" gives "a\_b". A byte at which
// no entry matches is copied as it is, which passes other UTF-8 characters through byte by byte.
std::string LatexText(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    bool replaced = false;
    for (const Replacement& r : kReplacements) {
      if (utf8.compare(i, r.from.size(), r.from) == 0) {
        out += r.to;
        i += r.from.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += utf8[i++];
  }
  return out;
}

std::string LatexReport(const Document& d) {
  const bool german = d.language == Language::German;
  std::string out = "% " + std::string(german ? "Ergebnisbericht von Zelkoran" : "Results report of Zelkoran") +
                    "\n\\documentclass[11pt]{article}\n\\usepackage[T1]{fontenc}\n\\usepackage[utf8]{inputenc}\n"
                    "\\usepackage{array}\n\\usepackage{booktabs}\n";
  // Makes LaTeX's own numbering print "Tabelle" without loading a language package.
  if (german) out += "\\renewcommand{\\tablename}{Tabelle}\n";
  out += "\\title{" + LatexText(d.title) + "}\n\\author{}\n\\date{}\n\\begin{document}\n\\maketitle\n\n";
  for (const Block& b : d.blocks) {
    switch (b.kind) {
      case Block::Kind::Heading: out += "\\section*{" + LatexText(b.text) + "}\n\n"; break;
      case Block::Kind::Paragraph: out += LatexText(b.text) + "\n\n"; break;
      case Block::Kind::Table: out += table(b.table, german); break;
    }
  }
  return out + "\\end{document}\n";
}

}  // namespace zk::report
