// The live matrix as a CSV file for R, Python and spreadsheets: fileBase + "_matrix.csv", UTF-8,
// comma-separated, a header "variable,label," and one column per marked axis ("F1", … by axis
// number, or the axis's name in a result table: "MSA", "Zufall 95%"), one row per marked variable, the values as the display weights them, each with 17
// significant digits so that a reader gets the very same double back. table_export dispatches it.
#pragma once

#include <string>
#include <string_view>

#include "dataset/analysis_set.h"

namespace zk::exports {

std::string CsvMatrixPath(const AnalysisSet& s);
// The file's text; the set's marked lists must be up to date.
std::string CsvMatrixText(const AnalysisSet& s, const LoadingMatrix& loadings);
// A field of the file: quoted (with doubled quotes) when it holds a comma, a quote, a line
// break or blanks at either end.
std::string CsvField(std::string_view utf8);
// The shortest text of 17 significant digits that reads back as exactly v.
std::string CsvNumber(double v);
// The heading of axis a in UTF-8: its name, or "F" and its number.
std::string AxisHeading(const AnalysisSet& s, int a);

}  // namespace zk::exports
