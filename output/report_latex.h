// The report as a LaTeX document for pdflatex: a \documentclass wrapper with booktabs, the
// text as sections and paragraphs, each table as a booktabs tabular in a table float between
// the comment markers "% Zelkoran: Tabelle N Anfang" and "… Ende" ("Table N begin" / "end" in
// English), so it can be pasted.
#pragma once

#include <string>

#include "output/report_model.h"

namespace zk::report {

std::string LatexReport(const Document& document);

// The LaTeX text of UTF-8 text: specials escaped, Greek letters, superscripts and signs as commands.
std::string LatexText(const std::string& utf8);

}  // namespace zk::report
