// The "Ergebnisbericht" menu of Umgebung: the four formats and the report's settings (language,
// threshold, sort by main factor, structure matrix), kept for the run; and how the report's
// input is gathered from the live level and its journal chain. The document and its formats are
// output/report_*.
#pragma once

#include <string>

#include "dataset/analysis_set.h"
#include "output/report_model.h"

namespace zk {

report::Settings& reportSettings();

void ErgebnisberichtMenu(int row, int column, LoadingMatrix& loadings);

// The live level as the report's input (its marked part, the journal's results on its chain).
report::Input LiveReportInput(const LoadingMatrix& loadings, report::Language language);

// Asks "Ladungen unter |x| ausblenden (0 = alle zeigen):" until a number from 0 to 1 is given;
// false on ESC (value unchanged).
bool AskSmallValueThreshold(double& value);

}  // namespace zk
