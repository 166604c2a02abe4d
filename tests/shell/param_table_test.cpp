/*
 * Feeds command tails to ParamTable and checks what each stage yields: the assigned values, the
 * printed text, the help flag and the choices drawn from them. Output goes through a callback,
 * here a lambda appending to a string, so messages can be compared byte for byte. The order of
 * calls matters: names are defined first, ParseParams then assigns the tail, and only after that
 * do GetParam, ChooseDataFile and ChooseTableOptions have values to read. Two tests define small
 * tables of their own to pin the printed messages; the others use the program's own table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "shell/param_table.h"
#include "shell/startup.h"

namespace zk {
namespace {

struct Parsed {
  std::string output;
  bool helpRequested;
  std::vector<std::string> values;  // parameters 1..4
  // Follows the place the file came from: the first, second or third parameter gives 0, 1 or 2 and
  // a table gives 4, while 3 stands for the fourth parameter as well as for an empty tail.
  int dataFileKind;
  std::string fileBase;
  // Keeps the extension that fileBase loses: for dir/studie.SAV the base is dir/studie and this is
  // the full name.
  std::string tableFile;
};

Parsed parse(const std::string& tail) {
  Parsed p;
  // The lambda holds p by reference, so p must be declared before the table and outlive it.
  ParamTable table("/usr/bin/zelkoran", tail, [&](std::string_view s) { p.output += s; });
  DefineZelkoranParams(table);
  table.ParseParams();
  p.helpRequested = table.helpRequested();
  for (int n = 1; n <= 4; ++n) p.values.push_back(table.GetParam(n));
  StartupState state;
  ChooseDataFile(table, state, p.fileBase);
  p.dataFileKind = state.dataFileKind;
  p.tableFile = state.tableFile;
  return p;
}

TEST(ParamTable, CommandTails) {
  // In DB=X,Y the name puts X in place 3 and counting goes on from there, so Y lands in place 4;
  // the file is still X, kind 2. In A,B,X,Y,Z,V the fifth place takes Z, giving kind 4, and V has
  // no place left and is reported.
  struct Case {
    const char* tail;
    std::vector<std::string> values;
    int kind;
    const char* fileBase;
    bool help;
    const char* outputStart;
  } cases[] = {
      {"DATEN", {"DATEN", "", "", ""}, 0, "DATEN", false, ""},
      {",DATEN", {"", "DATEN", "", ""}, 1, "DATEN", false, ""},
      {",,DATEN", {"", "", "DATEN", ""}, 2, "DATEN", false, ""},
      {",,,DEMO", {"", "", "", "DEMO"}, 3, "", false, ""},
      {"DATEN.XYZ", {"DATEN.XYZ", "", "", ""}, 0, "DATEN", false, ""},
      {"A,B", {"A", "B", "", ""}, 1, "B", false, ""},  // the last file parameter decides
      {"D=X", {"", "X", "", ""}, 1, "X", false, ""},
      {"DB=X", {"", "", "X", ""}, 2, "X", false, ""},
      {"S=X", {"X", "", "", ""}, 0, "X", false, ""},
      {"SI=X", {"", "", "", "X"}, 3, "", false, ""},
      {"DB=X,Y", {"", "", "X", "Y"}, 2, "X", false, ""},  // counting goes on after a name
      {" s = DATEN , ", {"DATEN", "", "", ""}, 0, "DATEN", false, ""},
      {"dir/sub/DATEN.ZKS", {"dir/sub/DATEN.ZKS", "", "", ""}, 0, "dir/sub/DATEN", false, ""},
      {"", {"", "", "", ""}, 3, "", false, ""},
      {"A,B,X,Y,Z,V", {"A", "B", "X", "Y"}, 4, "Z", true, "zuviele Parameter angegeben:V\n"},
      {"Q=1", {"", "", "", ""}, 3, "", true, "Ung\x81ltiger Parametername:\"Q\"\n"},
      {"=1", {"", "", "", ""}, 3, "", true, "Ung\x81ltiger Parametername:\"\"\n"},
      {"?", {"?", "", "", ""}, 0, "?", true, "SYSTEMDATEI:\n\r        Bereits vorhandene Systemdatei"},
      {"/?", {"", "", "", ""}, 3, "", true, "zelkoran:\n\r        Interaktive Faktorenanalyse:\r\n"},
  };
  for (const auto& c : cases) {
    const Parsed p = parse(c.tail);
    EXPECT_EQ(p.values, c.values) << "tail [" << c.tail << "]";
    EXPECT_EQ(p.dataFileKind, c.kind) << "tail [" << c.tail << "]";
    EXPECT_EQ(p.fileBase, c.fileBase) << "tail [" << c.tail << "]";
    EXPECT_EQ(p.helpRequested, c.help) << "tail [" << c.tail << "]";
    // Only the start of the output is pinned, since help texts run on. An empty outputStart
    // matches anything, so the check below demands silence where no help is expected.
    EXPECT_EQ(p.output.substr(0, std::string(c.outputStart).size()), c.outputStart) << "tail [" << c.tail << "]";
    if (!c.help) {
      EXPECT_TRUE(p.output.empty()) << "tail [" << c.tail << "]";
    }
  }
}

TEST(ParamTable, TablesByExtensionInTheFirstPlaceOrByName) {
  struct Case {
    const char* tail;
    int kind;
    const char* fileBase;
    const char* tableFile;
  } cases[] = {
      {"umfrage.csv", 4, "umfrage", "umfrage.csv"},
      {"dir/studie.SAV", 4, "dir/studie", "dir/studie.SAV"},
      {"a.tsv", 4, "a", "a.tsv"},
      {"a.txt", 4, "a", "a.txt"},
      {"a.zsav", 4, "a", "a.zsav"},
      {"a.por", 4, "a", "a.por"},
      {"a.dta", 4, "a", "a.dta"},
      {"a.sas7bdat", 4, "a", "a.sas7bdat"},
      {"a.xpt", 4, "a", "a.xpt"},
      {"DATEN.ZKS", 0, "DATEN", ""},          // a system file stays one
      {"DATEN", 0, "DATEN", ""},              // so does a name without extension
      {",umfrage.csv", 1, "umfrage", ""},     // only the first place reads extensions
      {"T=umfrage.csv", 4, "umfrage", "umfrage.csv"},
      {"SI=DEMO,T=x.dta", 4, "x", "x.dta"},  // by name in any position
      {",,,,x.sav", 4, "x", "x.sav"},         // or as the fifth parameter
  };
  // SI=DEMO alone would give kind 3; with T=x.dta beside it the table decides.
  for (const auto& c : cases) {
    const Parsed p = parse(c.tail);
    EXPECT_EQ(p.dataFileKind, c.kind) << "tail [" << c.tail << "]";
    EXPECT_EQ(p.fileBase, c.fileBase) << "tail [" << c.tail << "]";
    EXPECT_EQ(p.tableFile, c.tableFile) << "tail [" << c.tail << "]";
    EXPECT_FALSE(p.helpRequested) << "tail [" << c.tail << "]";
  }
}

TEST(ParamTable, PrintingRules) {
  std::string out;
  ParamTable t("C:\\DOS\\PROG.EXE", "", [&](std::string_view s) { out += s; });
  // Character 1 separates the names. Character 2 after the second name ends the obligatory ones,
  // so the count is 2: the first name is included though it carries no mark.
  t.DefineParams(" erst \x01\x01zwei\x02\x01 dritt ");  // empty parts are skipped
  ASSERT_EQ(t.count(), 3);
  EXPECT_EQ(t.name(0), "PROG.EXE");
  EXPECT_EQ(t.name(2), "ZWEI");
  EXPECT_EQ(t.obligatoryCount(), 2);
  // The literal is split because "\x01c" would be read as a single hex escape. The text starts
  // after eight blanks, so "a" stands in column 8 and seven blanks bring "b" to column 16.
  t.SetParamHelp(1, "a\tb\x01" "c");  // tab to column 16, character 1 indents by "ERST:"
  t.SetParamHelp(5, "x");             // beyond the table
  EXPECT_EQ(out, "Programmierfehler:zu hohe ParNr f\x81r HelpText  5\n");
  EXPECT_TRUE(t.helpRequested());
  // Drops the error message, so that the comparison below sees the help listing alone.
  out.clear();
  t.ShowAllParamHelp();
  EXPECT_EQ(out,
            "PROG.EXE:\n\r        -keine Syntaxhilfe vorhanden-\n"
            "ERST:\n\r        a       b\n     c\n"
            "ZWEI:\n\r        -keine Syntaxhilfe vorhanden-\n"
            "DRITT:\n\r        -keine Syntaxhilfe vorhanden-\n");
}

TEST(ParamTable, MissingObligatoryParameters) {
  std::string out;
  ParamTable t("prog", ",,c", [&](std::string_view s) { out += s; });
  // The tail ",,c" leaves the first two places empty and fills only the third, which is optional.
  t.DefineParams("eins\x01zwei\x02\x01" "drei");
  t.ParseParams();
  EXPECT_TRUE(t.helpRequested());
  EXPECT_EQ(out,
            "EINS:\n\r        +++ obligater Parameter nicht angegeben +++\n"
            "ZWEI:\n\r        +++ obligater Parameter nicht angegeben +++\n"
            "prog:\n\r        -keine Syntaxhilfe vorhanden-\n");
}


// The table choices come by name only; KODES takes the pieces after it as its list.
TEST(ParamTable, TableChoices) {
  // In kodes=-99,999,f=listenweise the 999 joins the list instead of counting as the next
  // parameter, and the named piece f= ends the list. The same row shows that shortened names and
  // lower case are accepted.
  struct Case {
    const char* tail;
    bool ok;
    CorrelationKind correlation;
    MissingHandling missing;
    std::vector<double> codes;
  } cases[] = {
      {"d.csv,KORRELATION=POLY,FEHLEND=PAARWEISE", true, CorrelationKind::Polychoric, MissingHandling::Pairwise, {}},
      {"d.csv,kor=poly,kodes=-99,999,f=listenweise", true, CorrelationKind::Polychoric, MissingHandling::Listwise, {-99, 999}},
      {"KODES=-99,999", true, CorrelationKind::Pearson, MissingHandling::Listwise, {-99, 999}},
      {"KORRELATION=PEARSON,KODES=", true, CorrelationKind::Pearson, MissingHandling::Listwise, {}},
      {"KODES=-99,neun", false, CorrelationKind::Pearson, MissingHandling::Listwise, {}},
      {"KORRELATION=SPEARMAN", false, CorrelationKind::Pearson, MissingHandling::Listwise, {}},
  };
  for (const Case& c : cases) {
    std::string output;
    ParamTable table("zelkoran", c.tail, [&](std::string_view s) { output += s; });
    DefineZelkoranParams(table);
    table.ParseParams();
    // A bad value such as "neun" is no error of the command tail: parsing passes it, and
    // ChooseTableOptions is what refuses it.
    EXPECT_FALSE(table.helpRequested()) << c.tail << ": " << output;
    TableChoices choices;
    std::string error;
    EXPECT_EQ(ChooseTableOptions(table, choices, error), c.ok) << c.tail;
    EXPECT_EQ(choices.correlation, c.correlation) << c.tail;
    EXPECT_EQ(choices.missing, c.missing) << c.tail;
    // A refused list leaves nothing behind: KODES=-99,neun must give no codes, not even the valid
    // -99.
    EXPECT_EQ(choices.missingCodes, c.codes) << c.tail;
    EXPECT_EQ(error.empty(), c.ok) << c.tail;
  }
}

}  // namespace
}  // namespace zk
