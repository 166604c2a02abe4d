// The report as an RTF document for Word and LibreOffice: headings and paragraphs, each table
// as real table rows (\trowd … \cell … \row) with horizontal rules only, numbers right-aligned,
// every character beyond ASCII as a \u escape.
#pragma once

#include <string>

#include "output/report_model.h"

namespace zk::report {

std::string RtfReport(const Document& document);

}  // namespace zk::report
