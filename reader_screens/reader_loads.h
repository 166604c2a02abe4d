// The raw-data loads with their screens: each shows its progress like the others (a title, the
// variables found, the running count of valid cases, the closing message box), asks what it must
// ask, and stages the result, so a failed load keeps the previous data set. The reading itself
// is the core's (input/); the shell's data loading calls these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dataset/analysis_set.h"
#include "input/survey_load.h"
#include "input/table_reader.h"

namespace zk {

// The whole pair load into the live set: shows its progress, reads definitions and records,
// computes standard deviations and the correlation (or, with rawCovariance, covariance) matrix
// and moves them into the set (set.corrMatrix filled, fileBase := fileBase, not yet loaded).
// Every failure ends with a message and leaves the set as it was; true on success.
// `raw` gives the run's table choices (listwise Pearson when null); so for the other loads.
bool ReadDefRaw(AnalysisSet& set, std::string_view fileBase, const input::RawChoices* raw = nullptr);

// The whole load of fileBase + ".dbf" into the live set: shows its progress, selects the numeric
// fields, reads every record and moves names, labels, standard deviations and the correlation
// (or, with rawCovariance, covariance) matrix into the set (not yet loaded). Records marked as
// deleted are left out. Every failure ends with a message and leaves the set as it was.
bool ReadDbase(AnalysisSet& set, std::string_view fileBase, const input::RawChoices* raw = nullptr);

// The whole load of the file `path` (extension included) into the live set (set.corrMatrix
// filled, fileBase := path without extension, not yet loaded). With rawCovariance a covariance
// matrix is formed (or, for a matrix file of covariances, kept); rawDebug shows the Kennwerte.
// Every failure ends with a message naming the file and leaves the set as it was.
bool ReadTable(AnalysisSet& set, std::string_view path, TableOutcome* outcome = nullptr,
               const input::RawChoices* raw = nullptr);


// "Berechnung der Koordinaten": allocates the loadings (axisCount × varCount) and factors
// set.corrMatrix into them; the caller frees corrMatrix afterwards. On success the set is
// loaded; false (with a message, set unchanged) when there is no matrix or no memory.
bool ComputeCoordinates(AnalysisSet& set);
// Shows the notes of a factoring (input::FactorTriangular), one message each.
void ShowFactorNotes(const std::vector<std::string>& notes);

}  // namespace zk
