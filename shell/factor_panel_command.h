// The Tests menu's "Anzahl Faktoren (Übersicht)": asks the replications and the percentile, runs
// the panel of factor-number methods (numerics/factor_number_panel.*) over the analysis
// variables under the iteration window, shows the verdict and opens the table of every method.
#pragma once

#include <string>
#include <vector>

#include "dataset/analysis_set.h"
#include "numerics/factor_number_panel.h"

namespace zk {

void RunFactorNumberPanel(LoadingMatrix& loadings);

// The panel's message (CP437): the verdict broken at its separators into lines of the box, the
// suggestion, the percentile and the Hull's range, replications and seed, the data used.
std::string FactorPanelMessage(const numerics::FactorPanel& panel);
// Its table: one row per k = 0 … kmax, one column per method's value (see the headings).
std::vector<std::vector<double>> FactorPanelRows(const numerics::FactorPanel& panel);
std::vector<std::string> FactorPanelHeadings(const numerics::FactorPanel& panel);

}  // namespace zk
