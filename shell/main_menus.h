// The pull-down menus of the main program and their dispatch to the commands: Umgebung with
// Subprozeß, Tabellen and I/O; Achsen, Variablen and Markierung, which send command texts to the
// matrix view; Rotationen and the experimental rotations; Darstellung and Info (the Tests menu is
// tests_menu.h).
// Each opens at the wished corner (clamped) and works on the live set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dataset/analysis_set.h"
#include "output/report_file.h"

namespace zk {

// Output format and write mode chosen in the Tabellen menu.
struct TableOutputChoice {
  TableFormat tableFormat = kPlainText;
  bool tableAppend = true;
};
TableOutputChoice& tableOutputChoice();

char UmgebungMenu(int row, int column, LoadingMatrix& loadings);  // returns the last key
void SubprozessMenu(int row, int column, LoadingMatrix& loadings);
void TabellenMenu(int row, int column, LoadingMatrix& loadings);
void ProtokollMenu(int row, int column, LoadingMatrix& loadings);
void IoMenu(int row, int column, LoadingMatrix& loadings);
void AchsenMenu(int row, int column, LoadingMatrix& loadings);
void VariablenMenu(int row, int column, LoadingMatrix& loadings);
void MarkierungMenu(int row, int column, LoadingMatrix& loadings);
void RotationenMenu(int row, int column, LoadingMatrix& loadings);
void ExperimentalRotationsMenu(int row, int column, LoadingMatrix& loadings);
// The models and oblique rotations; closes after a command that opens a sub-analysis.
void FaktorenanalyseMenu(int row, int column, LoadingMatrix& loadings);
// Its "Einstellungen": m, Gamma, Epsilon, random starts, target threshold, Kaiser normalisation.
void FactorSettingsDialog(int row, int column);
void DarstellungMenu(int row, int column, LoadingMatrix& loadings);
void InfoMenu(int row, int column, LoadingMatrix& loadings);

// The Aktiv line of the Rotationen menu: the active rotation options right-aligned in 23 columns.
std::string ActiveRotationOptionsText();
// The Markierung direction pad: the command code of a key (10..90 by keypad position, 192 all,
// 176 row, 160 column), 27 for ESC, 0 for keys it ignores.
int DirectionPadCode(std::uint16_t key);

// The matrix view, with a command text the view runs as if typed (empty: the user's keys);
// returns the key that ended it.
char RunMatrixViewFromBar(LoadingMatrix& loadings);
char RunMatrixViewText(LoadingMatrix& loadings, std::string_view text);

// Hands the menus to the matrix view and the main loop to the derived-matrix commands.
void RegisterMainMenus();

}  // namespace zk
