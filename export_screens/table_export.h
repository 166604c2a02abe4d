// "Drucken!" of the Tabellen menu: the report tables (plain text, RTF, HTML, the word variant)
// with their remarks box, description prompt, table counter, new or appended files and the
// information box; and the dispatch of every table format, including the statistics-package
// exports (spss_export.*) and the loadings file for the viewer (viewer_file.*).
#pragma once

#include "dataset/analysis_set.h"
#include "output/report_file.h"

namespace zk {

// Runs the export of the chosen format on the live set; `append` is the file mode ("Datei
// Weiterschreiben") of the report tables. True when a file was written.
bool WriteTable(LoadingMatrix& loadings, int tableFormat, bool append);
// Ctrl+P of the matrix view: a plain-text table appended to fileBase + ".TXT".
bool QuickAppendTable(LoadingMatrix& loadings);
// A report table (formats 0, 1, 2, 6): remarks, description when missing, the file, the box.
bool ExportTable(LoadingMatrix& loadings, int tableFormat, bool append);

// The number the last written table got (program-wide; not reset by loading another set).
int TableCounter();
void SetTableCounter(int value);  // tests

}  // namespace zk
