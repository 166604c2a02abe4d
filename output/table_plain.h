// The report table as plain text, with only the marked axes and variables: the ".TXT" table
// and its word-processor variant "ZK-WORD.TXT", whose table lines end with 0x0B (a line break
// inside one paragraph) instead of CR LF. The file handling is table_export.*.
#pragma once

#include <string>

#include "output/export_text.h"

namespace zk::exports {

std::string PlainTable(const AnalysisSet& s, const LoadingMatrix& loadings, const ReportTable& table, bool word);
// Written between two tables of one file.
std::string PlainSeparatorLine();

}  // namespace zk::exports
