// The exports written from the menus with their questions and messages: the statistics-package
// files (output/spss_export.*), the CSV matrix (output/table_csv.*) and the viewer's loadings
// file with the start of the viewer (output/viewer_file.*).
#pragma once

#include <string>
#include <vector>

#include "dataset/analysis_set.h"

namespace zk::exports {

// Starts `program` with the arguments, the screen handed over and put back exactly afterwards.
// False with a message when it could not be started.
bool RunViewer(const std::string& program, const std::vector<std::string>& args);

}  // namespace zk::exports

namespace zk {

// Both write nothing (false) when nothing is marked, when an existing file is not to be
// replaced (ConfirmOverwrite) or when the file could not be written (a message then names it).
bool WriteComputeStatements(LoadingMatrix& loadings);
bool WriteSpssBinary(LoadingMatrix& loadings);

// Writes the file new (asking before it replaces one, never appending) and names it in the
// information box. True when written.
bool WriteCsvMatrix(LoadingMatrix& loadings);

// Writes fileBase + ".LAD"; false (nothing written) when nothing is marked or the write failed.
// As a table export it asks before replacing a file (askBeforeReplacing); the hand-off file
// written just before the viewer starts replaces its own file of this run without a question,
// any other NAME.LAD only after it.
bool WriteViewerMatrix(LoadingMatrix& loadings, bool askBeforeReplacing = false);
// The path WriteViewerMatrix writes.
std::string ViewerMatrixPath();
// "Animation" / "Matrix für Grafikprogramm": writes the file and, when it was written, runs
// zk(anim) from the program's own directory on it.
void StartAnimation(LoadingMatrix& loadings);

}  // namespace zk
