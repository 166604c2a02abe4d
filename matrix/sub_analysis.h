// Derived matrices run as sub-analyses: the parent's screen and state are saved, the live set
// becomes the sub-set on the new matrix, the program's main menu loop runs on it one level
// deeper, and afterwards the parent comes back exactly. The matrices themselves are
// derived_matrices.*.
//
// The main menu loop lives above this library (shell/). The shell registers it once at
// start-up with RegisterMainMenuLoop; without it a sub-analysis is built and left at once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "matrix/derived_matrices.h"
#include "dataset/matrix_store.h"

namespace zk {

// MainMenuLoop(row, column, loadings) of the shell: runs the bar on the live set until the user
// leaves the level ("Quit Subanalyse" inside a sub-analysis).
using MainMenuLoopFunction = void (*)(int row, int column, LoadingMatrix& loadings);
void RegisterMainMenuLoop(MainMenuLoopFunction loop);
// How many sub-analyses have run in this program run: a pull-down that started one closes when
// the user comes back from it, so the bar shows with no pull-down open.
unsigned SubAnalysisRuns();

// The command of the "Subprozeß" menu: nothing when nothing is marked; a refusal note when the
// kind does not fit the marked part; otherwise the sub-analysis on the derived matrix. True
// when a sub-analysis ran.
bool RunDerivedMatrix(DerivedKind kind);

// The common frame for any sub-set: `sub` (axisCount vectors of varCount reals) becomes the
// live matrix under `title` with rows named as `naming` says; the main loop runs; then the
// matrix is freed and the parent restored. `factor` reads sub as a correlation matrix and
// factors it into the sub-set's loadings first. The caller has built the marked lists.
bool RunSubAnalysis(Matrix& sub, int axisCount, int varCount, std::string_view title, RowNaming naming,
                    bool factor = false);
// The names of a result table: its rows named by `naming`, or by `rows` when that is not
// empty (CP437, cut to 8; no labels, standard deviation 1); its columns headed by `columns`
// (CP437, up to 16 characters) instead of their numbers, the columns widened to fit them.
// Small values such as mean partial correlations ask for more decimals.
struct TableNames {
  RowNaming naming = RowNaming::MarkedVariables;
  std::vector<std::string> rows;
  std::vector<std::string> columns;
  int decimals = 0;  // places shown (the column width following them); 0 keeps the parent's
  bool loadings = false;  // a matrix of loadings (a model, a pattern): the table keeps its sum rows
};
// The same frame for a result table.
bool RunResultTable(Matrix& sub, int axisCount, int varCount, std::string_view title, const TableNames& names);

}  // namespace zk
