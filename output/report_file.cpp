// The report tables' files: names, document heads, the table of a format and an old file
// reopened for one more; see report_file.h.
//
// A new file gets the document head; in append mode an existing file is read whole, an RTF or
// HTML one loses its document end (the last "}" / the first "</body>" in its last 90 bytes),
// then the separator and the new table follow, and the whole is written back through a
// temporary file, so a failed write leaves the old file as it was.
#include "output/report_file.h"

#include <string>

#include "output/export_text.h"
#include "output/table_html.h"
#include "output/table_plain.h"
#include "output/table_rtf.h"

namespace zk::exports {

namespace {

void endLine(std::string& text) {
  if (!text.empty() && text.back() != '\n') text += kCrLf;
}

}  // namespace

std::string ReportTablePath(const AnalysisSet& s, int format) {
  switch (format) {
    case kRtf: return s.fileBase.str() + ".rtf";
    case kHtml: return s.fileBase.str() + ".htm";
    case kWordLineBreaks: return "ZK-WORD.TXT";
    default: return s.fileBase.str() + ".TXT";
  }
}

std::string WithoutControlCharacters(std::string text) {
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 21 || u == 26 || u == 27) c = ' ';
  }
  return text;
}

std::string ReportDocumentHead(int format) {
  if (format == kRtf) return RtfHead();
  if (format == kHtml) return HtmlHead();
  return {};
}

std::string ReportDocumentTable(const AnalysisSet& s, const LoadingMatrix& loadings, const ReportTable& t, int format) {
  if (format == kRtf) return RtfTable(s, loadings, t);
  if (format == kHtml) return HtmlTable(s, loadings, t);
  return PlainTable(s, loadings, t, format == kWordLineBreaks);
}

std::string ReopenedReport(std::string old, int format) {
  switch (format) {
    case kRtf:
      if (CutRtfTail(old)) old += kCrLf;
      else endLine(old);
      return old + RtfSeparatorLine();
    case kHtml:
      if (CutHtmlTail(old)) old += kCrLf;
      else endLine(old);
      return old + HtmlSeparatorLine();
    default:
      endLine(old);
      return old + PlainSeparatorLine();
  }
}

}  // namespace zk::exports
