// The report as Markdown for Quarto, R Markdown and pandoc: headings, paragraphs and each
// table as a pipe table (numbers right-aligned) with its caption line and note.
#pragma once

#include <string>

#include "output/report_model.h"

namespace zk::report {

std::string MarkdownReport(const Document& document);

}  // namespace zk::report
