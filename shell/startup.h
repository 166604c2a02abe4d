// Start-up of zelkoran: the modules come up in a fixed order, the command line is read through
// the parameter table, the named data set is loaded, a simulation is started if one is named,
// and the main menu loop runs until the user quits.
#pragma once

#include <string>
#include <string_view>

#include "dataset/table_choices.h"
#include "shell/param_table.h"

namespace zk {

struct StartupState {
  std::string programDir;       // ends in "/"
  std::string optionsHelpFile;  // F1 in option dialogs
  std::string menuHelpFile;     // F1 in menus, bars and dialogs
  std::string helpHeader;       // top line of the help viewer
  int dataFileKind = 3;         // 0 system file, 1 file pair, 2 dBase file, 3 none, 4 table
  std::string tableFile;        // the table to load, extension included (kind 4)
  std::string simulationFile;
};
StartupState& startupState();

// Declares zelkoran's parameters with their help texts on table: five by position, then the
// table choices KORRELATION, FEHLEND and KODES by name only.
void DefineZelkoranParams(ParamTable& table);
inline constexpr int kParamCorrelation = 6, kParamMissing = 7, kParamCodes = 8;

// Takes KORRELATION=POLY|PEARSON, FEHLEND=PAARWEISE|LISTENWEISE and KODES=-99,999 into
// `choices`; false with `error` (CP437, the line the program prints) for a value it does not
// know, and `choices` unchanged.
bool ChooseTableOptions(ParamTable& table, TableChoices& choices, std::string& error);

// Decides from the parameters which data file to load: sets dataFileKind and the file base. A
// first parameter whose extension is a table format's, and the parameter Tabelle, name a table.
void ChooseDataFile(ParamTable& table, StartupState& state, std::string& fileBase);

// The command tail of argv as the program sees it: the arguments joined by blanks.
std::string CommandTail(int argc, char** argv);

// The whole program; returns the exit code (always 0).
int RunZelkoran(int argc, char** argv);

}  // namespace zk
