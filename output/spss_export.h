// Exports for the statistics package, from the marked part of the live set (marked variables
// as rows in marked order, marked axes as columns; the values weighted as the display weights
// them): "compute" statements that rebuild each variable from factor scores F1..Fk, and a
// binary data file with the data-definition syntax that reads it. Both are fileBase + ".SPS"
// (and ".bin"), new each time. The Tabellen dispatch is table_export.*.
#pragma once

#include <string>

#include "dataset/analysis_set.h"

namespace zk::exports {

// The statements file: "comp <name>=<terms>." per marked variable, then the variable labels.
// The marked lists must be built.
std::string ComputeStatementsText(const AnalysisSet& s, const LoadingMatrix& loadings);
// The syntax that reads the binary file under the name dataFileName.
std::string BinarySyntaxText(const AnalysisSet& s, const std::string& dataFileName);
// One record per marked variable: its label padded or cut to 32 bytes, then the values on the
// marked axes as little-endian IEEE doubles.
std::string BinaryDataBytes(const AnalysisSet& s, const LoadingMatrix& loadings);

}  // namespace zk::exports
