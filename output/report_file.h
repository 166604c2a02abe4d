// The files of the report tables ("Drucken!" of the Tabellen menu): the formats, the file each
// is written to, the document head, one table in a format and an old file reopened for one more
// table. The export with its remarks box, questions and messages is
// export_screens/table_export.*.
#pragma once

#include <string>

#include "dataset/analysis_set.h"
#include "output/export_text.h"

namespace zk {

// Formats of the Tabellen menu.
enum TableFormat : int {
  kPlainText = 0,
  kRtf = 1,
  kHtml = 2,
  kAnimationMatrix = 3,
  kComputeStatements = 4,
  kSpssBinary = 5,
  kWordLineBreaks = 6,
  kCsvMatrix = 7,
};

}  // namespace zk

namespace zk::exports {

// fileBase + ".rtf" / ".htm" / ".TXT", or "ZK-WORD.TXT" for the word variant.
std::string ReportTablePath(const AnalysisSet& s, int format);
// The description with its control characters blanked: they would break an RTF or HTML text.
std::string WithoutControlCharacters(std::string text);
// The head a new file of the format starts with (empty for the plain formats).
std::string ReportDocumentHead(int format);
// One report table in the format (kPlainText, kRtf, kHtml, kWordLineBreaks).
std::string ReportDocumentTable(const AnalysisSet& s, const LoadingMatrix& loadings, const ReportTable& t, int format);
// The old file reopened for one more table: its document end cut and the separator written.
std::string ReopenedReport(std::string old, int format);

}  // namespace zk::exports
