// The report table as an HTML page: the page head, one table with its title and footer and the
// closing lines, and the cut that reopens a written page for appending. The file handling
// around it is table_export.*; the RTF twin is table_rtf.*.
#pragma once

#include <string>

#include "output/export_text.h"

namespace zk::exports {

// The head of a new page, up to and including "<body>".
std::string HtmlHead();
// Title, table, footer, then "</body>" and "</html>".
std::string HtmlTable(const AnalysisSet& s, const LoadingMatrix& loadings, const ReportTable& table);
// Written between two tables of one page.
std::string HtmlSeparatorLine();
// A blank becomes &nbsp; (the columns keep their widths), the German umlauts their entities,
// "&", "<" and ">" their references, every other character outside printable ASCII a numeric
// reference of its code-page-437 glyph (the page declares ISO-8859-1, which has none of those
// bytes; the shading symbols ♦ ♥ ☻ are control bytes there).
std::string HtmlEscape(std::string_view text);
// Cuts the first "</body>" (any case) in the last 90 bytes and everything after it. False
// (nothing cut) when there is none; the file was then not written here.
bool CutHtmlTail(std::string& text);

}  // namespace zk::exports
