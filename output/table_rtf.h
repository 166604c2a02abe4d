// The report table as an RTF document: the document head, one table with its title and footer
// and the closing brace, and the cut that reopens a written document for appending. The file
// handling around it is table_export.*; the HTML twin is table_html.*.
#pragma once

#include <string>

#include "output/export_text.h"

namespace zk::exports {

// The two head lines of a new document (font and colour tables, the default paragraph).
std::string RtfHead();
// Title group, table group and footer groups of one table, then the document's closing brace.
std::string RtfTable(const AnalysisSet& s, const LoadingMatrix& loadings, const ReportTable& table);
// Written between two tables of one document.
std::string RtfSeparatorLine();
// "\", "{", "}" get a backslash; the German umlauts and ß become \'xx of ANSI.
std::string RtfEscape(std::string_view text);
// Cuts the document's closing brace and everything after it from the text: the last "}" in its
// last 90 bytes. False (nothing cut) when there is none; the file was then not written here.
bool CutRtfTail(std::string& text);

}  // namespace zk::exports
