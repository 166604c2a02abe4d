// zelkoran's command line, run as the real program.
#include <gtest/gtest.h>

#include "tests/e2e/run_program.h"

namespace zk::e2e {
namespace {

// Runs each command line without keys in an emptied scratch directory and compares the complete
// output, including the order of \n and \r, so a changed help text must be changed here too.
// Rejected parameters also end with exit code 0, which leaves the text as the only sign of the
// error.
TEST(ZelkoranCommandLine, HelpAndErrorTextsEndAtOnce) {
  struct Case {
    // Each string reaches the program as one argument, with commas separating parameters inside
    // it. {"A,B,X,Y,Z,", "V,W"} therefore has V as its sixth parameter, and both V and W are
    // reported. The list must not be empty, as args[0] labels the failures.
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {{"/?"},
       "zelkoran:\n\r        Interaktive Faktorenanalyse:\r\n"
       "         Systemdatei,Dateipaar,Dbasedatei,Simulation,Tabelle\r\n"
       "       (Dateiangaben ohne Extension, Tabellen mit Extension!)\r\n"
       "       Es sollte nur 1 Dateiparameter angegeben werden.\r\n"
       "       -Mehr Hilfe im Programm durch F1- \n"
       "KORRELATION:\n\r        Korrelationen der Rohdaten: KORRELATION=PEARSON (Vorgabe)\n"
       "            oder KORRELATION=POLY (polychorisch/tetrachorisch für\n"
       "            ordinale Variablen mit 2 bis 10 ganzzahligen Werten)\n"
       "FEHLEND:\n\r        Fehlende Werte: FEHLEND=LISTENWEISE (Vorgabe, nur vollständige\n"
       "        Fälle) oder FEHLEND=PAARWEISE (je Paar die für beide gültigen Fälle)\n"
       "KODES:\n\r        Kodes für fehlende Werte in allen Zahlenspalten, z.B. KODES=-99,999\n"},
      {{"KORRELATION=X"}, "Ungültiger Wert:KORRELATION=X (POLY oder PEARSON)\n"},
      {{"FEHLEND=ja"}, "Ungültiger Wert:FEHLEND=JA (PAARWEISE oder LISTENWEISE)\n"},
      {{"KODES=-99,x"}, "Ungültiger Kode für fehlende Werte:\"x\"\n"},
      {{"KOD=?"}, "KODES:\n\r        Kodes für fehlende Werte in allen Zahlenspalten, z.B. KODES=-99,999\n"},
      {{"?"}, "SYSTEMDATEI:\n\r        Bereits vorhandene Systemdatei (Endung .ZKS)\n"},
      {{"SI=?"}, "SIMULATION:\n\r        Simulationsdatei mit KBD-Eingaben für Demo\n"},
      {{"Q=1"}, "Ungültiger Parametername:\"Q\"\n"},
      {{"T=?"}, "TABELLE:\n\r        Tabelle mit Extension: CSV/TSV-Text (.csv .tsv .txt),\n"
                "        SPSS (.sav .zsav .por), Stata (.dta), SAS (.sas7bdat .xpt)\n"
                "        oder Korrelationsmatrix als CSV; als 1. Parameter ohne T=\n"},
      {{"A,B,X,Y,Z,V"}, "zuviele Parameter angegeben:V\n"},
      {{"A,B,X,Y,Z,", "V,W"}, "zuviele Parameter angegeben:V\nzuviele Parameter angegeben:W\n"},
  };
  for (const auto& c : cases) {
    const RunResult r = runProgram(programPath("zelkoran"), c.args);
    EXPECT_EQ(r.exitCode, 0) << c.args[0];
    EXPECT_EQ(r.out, c.expected) << c.args[0];
    // runProgram deletes the old screen file first, so an empty screen means this run wrote none.
    EXPECT_TRUE(r.screen.empty()) << "the user interface never started for " << c.args[0];
  }
}

TEST(ZelkoranCommandLine, EmptyTailAndMissingFilesStartNormally) {
  // Leading commas leave the earlier parameters empty, so the missing name is tried in the first
  // to fourth position; the empty list is a start without arguments.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"NICHTDA"}, {",NICHTDA"}, {",,NICHTDA"}, {",,,NICHTDA"}}) {
    const RunResult r = runProgram(programPath("zelkoran"), args);
    EXPECT_EQ(r.exitCode, 0);
    // out also holds standard error, so a warning on either stream fails here.
    EXPECT_EQ(r.out, "") << "a missing file is passed over in silence";
  }
}

}  // namespace
}  // namespace zk::e2e
