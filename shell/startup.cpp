// zelkoran's start-up order and main procedure; see startup.h.
#include "shell/startup.h"

#include <cstdio>

#include "input/table_reader.h"
#include "keysim/key_player.h"
#include "keysim/keysim_init.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "dataset/analysis_set.h"
#include "dataset/run_state.h"
#include "platform/text.h"
#include "shell/data_loading.h"
#include "shell/main_menu_loop.h"
#include "shell/main_menus.h"
#include "shell/os_commands.h"
#include "tui/file_questions.h"
#include "tui/help_viewer.h"
#include "tui/key_input.h"
#include "tui/mouse.h"
#include "tui/screen.h"
#include "tui/stacks.h"

namespace zk {

namespace {

// Runs the program from the command line to its exit. RunZelkoran parses the parameters and table
// choices first, so the help request and option errors are answered on stdout while the screen is
// still untouched. Only then does it bring up the modules, pick one data source from the
// parameters, load it, start a simulation if one is named and enter the menu loop. StartupState is
// a single shared object that carries the chosen data file kind, the help file paths and the
// simulation file between these steps. Text is CP437 inside the program and becomes UTF-8 only
// here, on its way to stdout.
void writeToStdout(std::string_view cp437) {
  const std::string utf8 = toUtf8(cp437);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

// Modules in their start-up order: screen information, character tables (constant here),
// mouse, help header, toolkit, key input, then the data set with its display reset.
void InitModules() {
  // The platform comes up before the modules that draw and read keys; shutdownPlatform at the end
  // of RunZelkoran is its counterpart.
  platform::initPlatform();
  tui::InitVideoInfo();
  tui::ResetMouse();
  tui::InitStacks();
  tui::InitToolkit();
  tui::InitKeyInput();
  keysim::InitKeySim();
  InitOsCommands();
  RegisterMainMenus();
  // The data set comes last, and RunZelkoran stores the file base in it only after this call.
  InitAnalysisSet();
}

// Counts bytes as columns, which holds for CP437 but not for UTF-8, so the text must be converted
// before it is centred. An odd blank goes to the right: 5 characters in a width of 80 get 37
// blanks before and 38 after. Text that is too long is cut at the width.
std::string centred(std::string_view text, std::size_t width) {
  if (text.size() >= width) return std::string(text.substr(0, width));
  const std::size_t left = (width - text.size()) / 2;
  return std::string(left, ' ') + std::string(text) + std::string(width - left - text.size(), ' ');
}

// True when base + each extension exists; the first file that does not is named in a message.
bool filesPresent(const std::string& base, std::initializer_list<const char*> extensions) {
  // An extension of "" tests base itself, which is how the simulation file, already complete with
  // its extension, is checked.
  for (const char* ext : extensions) {
    if (platform::fileExists(base + ext)) continue;
    tui::ShowFileNotFound(base + ext);
    return false;
  }
  return true;
}

// Loads the data file the command line named; the program starts without data, after a
// message naming it, when it is not there.
void LoadNamedDataFile(const StartupState& state) {
  // The base is read back from the data set, so RunZelkoran has to store it there before calling
  // this function.
  const std::string base = analysisSet().fileBase.str();
  switch (state.dataFileKind) {
    case 0:
      if (filesPresent(base, {".ZKS"})) LoadSystemFileSet(base);
      break;
    case 1:
      if (filesPresent(base, {".RAW", ".DEF"})) LoadRawPairSet(base);
      break;
    case 2:
      if (filesPresent(base, {".dbf"})) LoadDbaseSet(base);
      break;
    case 4:  // a table that is missing or unreadable says so: the user named it with its extension
      // Takes the full name from the state, because the file base has already lost the extension
      // that tells the table format.
      LoadTableSet(state.tableFile);
      break;
    default:
      break;
  }
}

}  // namespace

// The object is built on the first call and shared from then on, so dataFileKind starts at 3, no
// data file.
StartupState& startupState() {
  static StartupState s;
  return s;
}

void DefineZelkoranParams(ParamTable& table) {
  // The position in this list is the parameter's number: Korrelation is sixth, Fehlend seventh,
  // Kodes eighth, matching kParamCorrelation, kParamMissing and kParamCodes. Inserting a name
  // shifts the later ones. The literals are split after \x01 because a hex escape runs on over hex
  // digits: joined with "Dateipaar" it would swallow "Da".
  table.DefineParams("Systemdatei\x01" "Dateipaar\x01" "Dbasedatei\x01" "Simulation\x01" "Tabelle\x01"
                     "Korrelation\x01" "Fehlend\x01" "Kodes");
  table.SetNamedOnlyFrom(kParamCorrelation);
  table.SetListParam(kParamCodes);
  // Number 0 is the general help; the others carry the number of their parameter in the list
  // above.
  table.SetParamHelp(0, cp("Interaktive Faktorenanalyse:\r\n"
                           "         Systemdatei,Dateipaar,Dbasedatei,Simulation,Tabelle\r\n"
                           "       (Dateiangaben ohne Extension, Tabellen mit Extension!)\r\n"
                           "       Es sollte nur 1 Dateiparameter angegeben werden.\r\n"
                           "       -Mehr Hilfe im Programm durch F1- "));
  table.SetParamHelp(1, cp("Bereits vorhandene Systemdatei (Endung .ZKS)"));
  table.SetParamHelp(2, cp("Paar Definition/Rohdaten, von SPSSPC im WRITE-CASES-Modus ausgegeben"));
  table.SetParamHelp(3, cp("DBase III -Daten (Endung .dbf"));
  table.SetParamHelp(4, cp("Simulationsdatei mit KBD-Eingaben für Demo"));
  table.SetParamHelp(5, cp("Tabelle mit Extension: CSV/TSV-Text (.csv .tsv .txt),\x01"
                           "SPSS (.sav .zsav .por), Stata (.dta), SAS (.sas7bdat .xpt)\x01"
                           "oder Korrelationsmatrix als CSV; als 1. Parameter ohne T="));
  table.SetParamHelp(kParamCorrelation, cp("Korrelationen der Rohdaten: KORRELATION=PEARSON (Vorgabe)\x01"
                                           "oder KORRELATION=POLY (polychorisch/tetrachorisch für\x01"
                                           "ordinale Variablen mit 2 bis 10 ganzzahligen Werten)"));
  table.SetParamHelp(kParamMissing, cp("Fehlende Werte: FEHLEND=LISTENWEISE (Vorgabe, nur vollständige\x01"
                                       "Fälle) oder FEHLEND=PAARWEISE (je Paar die für beide gültigen Fälle)"));
  table.SetParamHelp(kParamCodes, cp("Kodes für fehlende Werte in allen Zahlenspalten, z.B. KODES=-99,999"));
}

// Expects error to be empty on entry, since the final test takes any text in it as a failure. A
// parameter that was not given leaves its choice as it was.
bool ChooseTableOptions(ParamTable& table, TableChoices& choices, std::string& error) {
  const std::string correlation = germanUpCase(table.GetParam(kParamCorrelation));
  const std::string missing = germanUpCase(table.GetParam(kParamMissing));
  const std::string codes = table.GetParam(kParamCodes);
  // All changes go into a copy that is assigned back only after every value has passed, so a good
  // KORRELATION next to a bad FEHLEND changes nothing.
  TableChoices chosen = choices;
  if (correlation == "POLY" || correlation == "POLYCHORISCH") chosen.correlation = CorrelationKind::Polychoric;
  else if (correlation == "PEARSON") chosen.correlation = CorrelationKind::Pearson;
  else if (!correlation.empty()) error = cp("Ungültiger Wert:KORRELATION=") + correlation + " (POLY oder PEARSON)";
  if (missing == "PAARWEISE") chosen.missing = MissingHandling::Pairwise;
  else if (missing == "LISTENWEISE") chosen.missing = MissingHandling::Listwise;
  else if (!missing.empty() && error.empty())
    error = cp("Ungültiger Wert:FEHLEND=") + missing + " (PAARWEISE oder LISTENWEISE)";
  std::string bad;
  // An earlier message is kept: the text about a bad code is set only when error is still empty.
  if (!codes.empty() && !ParseMissingCodes(codes, chosen.missingCodes, bad) && error.empty())
    error = cp("Ungültiger Kode für fehlende Werte:\"") + bad + "\"";
  if (!error.empty()) return false;
  choices = chosen;
  return true;
}

void ChooseDataFile(ParamTable& table, StartupState& state, std::string& fileBase) {
  state.dataFileKind = 3;
  state.tableFile.clear();
  // Each filled parameter overwrites the one before, so the highest number wins: with both
  // Systemdatei and Dbasedatei given, n = 3 leaves kind 2.
  for (int n = 1; n <= 3; ++n) {
    const std::string value = table.GetParam(n);
    if (value.empty()) continue;
    fileBase = platform::stripExtension(value).substr(0, platform::kMaxPathLength);
    state.dataFileKind = n - 1;
    // Only the first parameter is checked for a table extension; the kind n - 1 set just above is
    // then replaced by 4.
    if (n == 1 && input::TableKindOfPath(value) != input::TableKind::None) {
      state.dataFileKind = 4;
      state.tableFile = value;
    }
  }
  // Tabelle is read after the loop and so overrides the first three parameters. It is taken as a
  // table without testing the extension.
  if (const std::string value = table.GetParam(5); !value.empty()) {
    fileBase = platform::stripExtension(value).substr(0, 79);
    state.dataFileKind = 4;
    state.tableFile = value;
  }
}

std::string CommandTail(int argc, char** argv) {
  std::string tail;
  // Starts at 1 because argv[0], the program's name, is handed to the parameter table separately.
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

int RunZelkoran(int argc, char** argv) {
  // The command tail arrives as UTF-8 from the shell; the program works in CP437.
  ParamTable params(argc > 0 ? cp(argv[0]) : "zelkoran", cp(CommandTail(argc, argv)), writeToStdout);
  DefineZelkoranParams(params);
  params.ParseParams();
  if (params.helpRequested()) return 0;
  std::string optionError;
  if (!ChooseTableOptions(params, runState().tableChoices, optionError)) {
    writeToStdout(optionError + "\n");
    return 0;
  }

  InitModules();
  tui::PushScreen();  // the screen the program was started from comes back at the end
  tui::ClrScr();
  StartupState& state = startupState();
  state.programDir = platform::programDir();
  state.helpHeader = centred(cp("Interaktive Faktorenanalyse - Zelkoran, freie Neufassung für Linux"), 80);
  tui::InitHelpViewer();
  tui::SetHelpHeader(state.helpHeader);
  state.optionsHelpFile = state.programDir + "F_Swtch.hlp";
  state.menuHelpFile = state.programDir + "F_Plldn.hlp";

  std::string fileBase;
  ChooseDataFile(params, state, fileBase);
  // Must stand before LoadNamedDataFile, which takes the base from the data set and not from this
  // variable.
  analysisSet().fileBase = fileBase;
  LoadNamedDataFile(state);

  const std::string simulation = params.GetParam(4);
  if (!simulation.empty()) state.simulationFile = platform::stripExtension(simulation) + ".SIM";
  // A missing simulation file is reported and the program goes on without it. The start comes
  // after the data load, so the simulation's keys begin with the menu loop and not with the load's
  // own messages.
  if (!state.simulationFile.empty() && filesPresent(state.simulationFile, {""})) {
    keysim::armRecorder();
    keysim::startSimulation(state.simulationFile);
  }

  AnalysisSet& set = analysisSet();
  MainMenuLoop(1, 1, set.loadings);
  // Undoes the PushScreen above and has to run while the platform is still up.
  tui::PopScreen();
  tui::ShowPointer();
  platform::shutdownPlatform();
  return 0;
}

}  // namespace zk
