// Bootstrap intervals in the running program (headless): ML with three factors and Oblimin on
// the Holzinger table, Tests → "Bootstrap-Intervalle ..." with its two questions, the message,
// the table "Bootstrap 95%" and, there, Tests → Faktorkorrelationen as "Φ unten/oben"; ESC
// during the resampling opens nothing; a level that no chain made, or one turned by hand since,
// says why it cannot be resampled.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/e2e/run_program.h"

namespace zk::e2e {
namespace {

const std::string kEnter = "\r.", kEsc = "^[", kRight = "\xFAM", kBackspace = "\b.";
const std::string kMlOblimin = ":" + kEnter + kEnter + "m." + kRight + kRight + kEsc + "a.>.r.f.m.\r." + kEnter + "r.f.o." + kEnter;

RunResult run(const std::string& name, const std::string& keys) {
  const std::string dir = scratchDir(name);
  std::ofstream(dir + "holzinger9.csv", std::ios::binary)
      << platform::readWholeFile(sourcePath("tests/reference/holzinger9.csv")).value_or("");
  RunOptions o;
  o.workDir = dir;
  o.keys = keys + "\n";
  return runProgram(programPath("zelkoran"), {"holzinger9.csv"}, o);
}

TEST(BootstrapProgram, TheMessageThenTheIntervalsThenThoseOfPhi) {
  RunResult r = run("boot_message", kMlOblimin + "t.b." + kEnter + kEnter);
  EXPECT_NE(r.screen.find("ML 3 Faktoren, Oblimin-Muster (Gamma=0)"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("1000 Stichproben, "), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("; 95%-Intervalle."), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("über 0.30 mit einem Intervall, das 0.30 einschließt"), std::string::npos) << r.screen;
  r = run("boot_table", kMlOblimin + "t.b." + kEnter + kEnter + kEnter);
  EXPECT_EQ(r.screenLines()[0].substr(0, 3), "(4)") << r.screen;
  EXPECT_NE(r.screenLines()[24].find("Bootstrap 95%"), std::string::npos) << r.screen;
  EXPECT_NE(r.screenLines()[1].find("F1 unten  F1 oben F2 unten  F2 oben F3 unten  F3 oben"), std::string::npos) << r.screen;
  r = run("boot_phi", kMlOblimin + "t.b." + kEnter + kEnter + kEnter + "t.f.");
  EXPECT_NE(r.screenLines()[24].find("Φ unten/oben"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("      F1     1.00     1.00"), std::string::npos) << r.screen;
}

// The journal (Umgebung → Protokoll → schreiben) keeps the settings, the seed and the counts,
// each name in the journal's own characters.
TEST(BootstrapProgram, TheJournalNamesTheCountsAndTheSeed) {
  const RunResult r = run("boot_journal", kMlOblimin + "t.b." + kEnter + kEnter + kEsc + kEsc + "u.p.s." + kEnter);
  const std::string journal = platform::readWholeFile(scratchDirPath("boot_journal") + "holzinger9_protokoll.txt").value_or("");
  for (const char* line : {"Bootstrap: 1000 Stichproben, ", "Kette: ML 3 Faktoren, Oblimin-Muster (Gamma=0)",
                           "Methode: Perzentil", "Startwert des Zufallsgenerators = ", "nicht konvergiert = ",
                           "Heywood-Fälle = ", "ohne Rotationslösung = 0", "Φ unten = [1, "})
    EXPECT_NE(journal.find(line), std::string::npos) << line << "\n" << journal;
}

// Many loadings whose interval reaches .30, named by eight-letter variables (the first 120 rows
// of the Likert table, 99 %): the message names every one of them on lines of their own, with
// no line cut short or run into the frame.
TEST(BootstrapProgram, ManyNamedLoadingsAreWrappedIntoTheMessage) {
  const std::string dir = scratchDir("boot_names");
  std::istringstream in(platform::readWholeFile(sourcePath("tests/reference/likert12.csv")).value_or(""));
  std::string text = "frage001,frage002,frage003,frage004,frage005,frage006,frage007,frage008,frage009,frage010,"
                     "frage011,frage012\n", line;
  std::getline(in, line);
  for (int i = 0; i < 120 && std::getline(in, line); ++i) text += line + "\n";
  std::ofstream(dir + "fragen.csv", std::ios::binary) << text;
  RunOptions o;
  o.workDir = dir;
  o.keys = kMlOblimin + "t.b." + kEnter + kBackspace + kBackspace + "9.9." + kEnter + "\n";
  const RunResult r = runProgram(programPath("zelkoran"), {"fragen.csv"}, o);
  const std::string screen = r.screen;
  EXPECT_NE(screen.find("9 Ladungen über 0.30 mit einem Intervall, das 0.30 einschließt:"), std::string::npos) << screen;
  for (const char* name : {"frage001/F2", "frage004/F2", "frage008/F1", "frage009/F3", "frage012/F3"})
    EXPECT_NE(screen.find(name), std::string::npos) << name << "\n" << screen;
  for (const std::string& l : r.screenLines())
    if (l.find("frage0") != std::string::npos && l.find("/F") != std::string::npos) {
      EXPECT_EQ(l.find("\\"), std::string::npos) << l;
      EXPECT_EQ(l.find("..."), std::string::npos) << l;
      EXPECT_NE(l.find(" ║"), std::string::npos) << l;
    }
}

// Principal axes of the load's correlations, three kept, then Oblimin: that chain too.
TEST(BootstrapProgram, PrincipalAxesThenObliminAreResampledToo) {
  RunResult r = run("boot_axes", ":" + kEnter + kEnter + "r.h." + kEsc + kEsc + "\n:" + kRight + kRight + "^A>." + kEsc +
                                           "\n:r.f.o." + kEnter + "t.b." + kEnter + kEnter);
  EXPECT_NE(r.screen.find("Hauptachsen, 3 Faktoren, Oblimin-Muster (Gamma=0)"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("1000 Stichproben, 1000 verwendet; 95%-Intervalle."), std::string::npos) << r.screen;
  // Of six of the nine variables: the axes are those of all nine, the rotation took six rows.
  const std::string kDown = "\xFAP";
  r = run("boot_axes_six", ":" + kEnter + kEnter + "r.h." + kEsc + kEsc + "\n:" + kRight + kRight + "^A>." + kEsc +
                               "\n:m." + kDown + kDown + kDown + kDown + kDown + kEsc + "v.v.r.f.o." + kEnter + "t.b." + kEnter + kEnter);
  EXPECT_NE(r.screen.find("Hauptachsen, 3 Faktoren, Oblimin-Muster (Gamma=0) (6 Variablen)"), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("1000 Stichproben, 1000 verwendet; 95%-Intervalle."), std::string::npos) << r.screen;
}

// At the first level: the principal axes of every variable ("Hauptkomponp." of the whole matrix),
// the first three kept marked, then a rotation command on them. The chain is those three axes,
// the table has their three pairs of columns; a hand turn of them since is refused.
TEST(BootstrapProgram, PrincipalAxesOfTheFirstLevelThenACommandAreResampled) {
  const std::string axes = ":" + kEnter + kEnter + "r.h." + kEsc + kEsc + "\n:" + kRight + kRight + "^A>." + kEsc + "\n:";
  struct Case {
    const char* what;
    std::string keys;
    const char* says;
  };
  for (const Case& c : {Case{"axes", axes, "Hauptachsen, 3 Faktoren  "},
                        Case{"varimax", axes + "r.v." + kEsc, "Hauptachsen, 3 Faktoren, Varimax  "},
                        Case{"quartimax", axes + "r.q." + kEsc, "Hauptachsen, 3 Faktoren, Quartimax  "},
                        Case{"turned", axes + "r.v." + kEsc + kEsc + "*." + kEsc, "Die Matrix ist nicht die, die ihre Kette auf den geladenen"}}) {
    SCOPED_TRACE(c.what);
    RunResult r = run(std::string("boot_first_") + c.what, c.keys + "t.b." + kEnter + kEnter);
    EXPECT_NE(r.screen.find(c.says), std::string::npos) << r.screen;
    if (std::string(c.what) == "turned") continue;
    EXPECT_NE(r.screen.find("1000 Stichproben, 1000 verwendet; 95%-Intervalle."), std::string::npos) << r.screen;
    r = run(std::string("boot_first_table_") + c.what, c.keys + "t.b." + kEnter + kEnter + kEnter);
    EXPECT_NE(r.screenLines()[24].find("Bootstrap 95%"), std::string::npos) << r.screen;
    EXPECT_NE(r.screenLines()[1].find("F1 unten  F1 oben F2 unten  F2 oben F3 unten  F3 oben  "), std::string::npos) << r.screen;
    EXPECT_EQ(r.screenLines()[1].find("F4"), std::string::npos) << r.screen;
  }
}

// Every rotation command after the model, on all of it or on the marked axes or variables,
// with the answer to its question, an oblique rotation after them or they after it, and a
// target rotation: the chain is rerun on the load's correlations, gives the matrix shown, and
// is resampled.
TEST(BootstrapProgram, EveryRepeatableChainIsResampled) {
  const std::string ml = ":" + kEnter + kEnter + "m." + kRight + kRight + kEsc + "a.>.r.f.m.\r." + kEnter;
  const std::string kDown = "\xFAP", axes12 = "m." + kRight + kEsc + "a.>.",
                    sixVariables = "m." + kDown + kDown + kDown + kDown + kDown + kEsc + "v.v.",
                    threeVariables = "m." + kDown + kDown + kEsc + "v.v.";
  struct Case {
    const char* name;
    std::string keys;
    const char* chain;
  };
  for (const Case& c : {Case{"varimax", "r.v." + kEsc, "ML 3 Faktoren, Varimax  "},
                        Case{"axes", "r.h." + kEsc, "ML 3 Faktoren, Hauptkomponp. "},
                        Case{"triangle", "r.d." + kEsc, "ML 3 Faktoren, Dreieck "},
                        Case{"faktorvarimax", "r.e.f." + kEsc + kEsc, "ML 3 Faktoren, FaktorVarimax "},
                        Case{"simplex", "r.e.s." + kEsc + kEsc, "ML 3 Faktoren, Simplex "},
                        // Rotations-Optionen: weighted by the standard deviations, Kaiser-normalised
                        Case{"weighted", "r.o." + kRight + kDown + kRight + kEnter + "v." + kEsc,
                             "ML 3 Faktoren, Varimax (Std.-Abw., Kaiser) "},
                        // the question's answer (3 instead of the offered 2) is kept and given again
                        Case{"chosen_axes", "r.e.w." + kBackspace + "3." + kEnter + kEsc + kEsc, "ML 3 Faktoren, Wählbare Achsenzahl (3) "},
                        Case{"then_oblimin", "r.v.f.o." + kEnter, "ML 3 Faktoren, Varimax, Oblimin-Muster (Gamma=0) "},
                        Case{"after_oblimin", "r.f.o." + kEnter + "r.v." + kEsc, "ML 3 Faktoren, Oblimin-Muster (Gamma=0), Varimax "},
                        Case{"target", "r.f.z." + kEsc + kEnter, "ML 3 Faktoren, Ziel-Muster (Procrustes) "},
                        // the variables sorted before: the pattern's rows and the target's follow the level's order
                        Case{"sorted_oblimin", "v.h.r.f.o." + kEnter, "ML 3 Faktoren, Oblimin-Muster (Gamma=0) "},
                        Case{"sorted_target", "v.h.r.f.z." + kEsc + kEnter, "ML 3 Faktoren, Ziel-Muster (Procrustes) "},
                        Case{"two_axes", axes12 + "r.v." + kEsc, "ML 3 Faktoren, Varimax (Achsen 1-2) "},
                        Case{"oblimin_of_two", axes12 + "r.f.o." + kEnter, "ML 3 Faktoren, Oblimin-Muster (Gamma=0) (Achsen 1-2) "},
                        Case{"six_variables", sixVariables + "r.v." + kEsc, "ML 3 Faktoren, Varimax (6 Variablen) "},
                        Case{"oblimin_of_six", sixVariables + "r.f.o." + kEnter,
                             "ML 3 Faktoren, Oblimin-Muster (Gamma=0) (6 Variablen) "},
                        // three variables on three axes: the command adds axes as the data ask
                        Case{"equal", threeVariables + "r.g." + kEsc, "ML 3 Faktoren, Gleich (3 Variablen) "},
                        // a chain too long for one line goes on on the next, the counts as well
                        Case{"long", "r.o." + kRight + kDown + kRight + kEnter + "v." + kEsc + axes12 + "r.f.o." + kEnter + "r.v." + kEsc,
                             "Oblimin-Muster (Gamma=0) (Achsen 1-2), Varimax "}}) {
    SCOPED_TRACE(c.name);
    const RunResult r = run(std::string("boot_chain_") + c.name, ml + c.keys + "t.b." + kEnter + kEnter);
    EXPECT_NE(r.screen.find(c.chain), std::string::npos) << r.screen;
    EXPECT_NE(r.screen.find("1000 Stichproben, "), std::string::npos) << r.screen;
    for (const std::string& line : r.screenLines())  // no line of the message cut short
      if (line.find("Faktoren, ") != std::string::npos || line.find("Stichproben, ") != std::string::npos) {
        EXPECT_EQ(line.find("..."), std::string::npos) << line;
      }
  }
  // A transform that changes the angles between the variables (here of three, on three axes)
  // is no rotation, and a split-off without a bound on its passes might not end: each says so.
  RunResult r = run("boot_chain_angles", ml + threeVariables + "r.e.v." + kEsc + kEsc + "t.b.");
  EXPECT_NE(r.screen.find("Die Rotation Verdoppele alle Raumwinkel läßt sich auf Stichproben nicht"), std::string::npos)
      << r.screen;
  EXPECT_NE(r.screen.find("sie ändert die Winkel zwischen den Variablen."), std::string::npos) << r.screen;
  r = run("boot_chain_split", ml + threeVariables + "r.p." + kEnter + kEsc + "t.b.");
  EXPECT_NE(r.screen.find("Die Rotation Proportional multiple r² läßt sich auf Stichproben nicht"), std::string::npos)
      << r.screen;
}

// After Varimax, Oblimin, then Varimax of its pattern, and after a target rotation: the table
// "Bootstrap 95%" of the level's variables and axes, and there the intervals of Φ. Carried
// through the Varimax after the oblique rotation, Φ is TᵀΦT, whose diagonal the level shows
// as 0.99, 1.01, 1.00: its intervals lie around those.
TEST(BootstrapProgram, ChainsWithRotationsAroundTheObliqueOneReachTheTables) {
  const std::string ml = ":" + kEnter + kEnter + "m." + kRight + kRight + kEsc + "a.>.r.f.m.\r." + kEnter;
  struct Case {
    std::string chain;
    const char* firstRow;  // of the Φ intervals
  };
  for (const Case& c : {Case{"r.v.f.o." + kEnter + "r.v." + kEsc, "      F1     0.98     1.00"},
                        Case{"r.f.z." + kEsc + kEnter, "      F1     1.00     1.00"}}) {
    SCOPED_TRACE(c.chain);
    const std::string keys = ml + c.chain + "t.b." + kEnter + kEnter + kEnter;
    RunResult r = run("boot_chain_table", keys);
    EXPECT_NE(r.screenLines()[24].find("Bootstrap 95%"), std::string::npos) << r.screen;
    EXPECT_NE(r.screenLines()[1].find("F1 unten  F1 oben F2 unten  F2 oben F3 unten  F3 oben"), std::string::npos) << r.screen;
    r = run("boot_chain_phi", keys + "t.f.");
    EXPECT_NE(r.screenLines()[24].find("Φ unten/oben"), std::string::npos) << r.screen;
    EXPECT_NE(r.screen.find(c.firstRow), std::string::npos) << r.screen;
  }
}

// A polychoric or pairwise load: each resample's matrix is formed the load's way, so its
// intervals differ from those of the Pearson load of the same file.
TEST(BootstrapProgram, PolychoricAndPairwiseLoadsResampleTheirOwnMatrix) {
  const std::string fifty = kBackspace + kBackspace + kBackspace + kBackspace + "5.0." + kEnter + kEnter + kEnter;
  std::vector<std::string> firstRows;
  for (const char* choice : {"", ",KORRELATION=POLY", ",FEHLEND=PAARWEISE"}) {
    SCOPED_TRACE(choice);
    const std::string dir = scratchDir(std::string("boot_survey") + (*choice ? choice + 1 : ""));
    std::ofstream(dir + "likert12.csv", std::ios::binary)
        << platform::readWholeFile(sourcePath("tests/reference/likert12.csv")).value_or("");
    RunOptions o;
    o.workDir = dir;
    o.keys = kMlOblimin + "t.b." + fifty + "\n";
    const RunResult r = runProgram(programPath("zelkoran"), {std::string("T=likert12.csv") + choice}, o);
    EXPECT_NE(r.screenLines()[24].find("Bootstrap 95%"), std::string::npos) << r.screen;
    firstRows.push_back(r.screenLines()[4]);
  }
  EXPECT_NE(firstRows[0], firstRows[1]);
  EXPECT_NE(firstRows[0], firstRows[2]);
}

// A pairwise load of the definition/raw-data pair and of the dBase table, with a code that
// leaves cases incomplete: the files are read again and resampled the load's way.
TEST(BootstrapProgram, PairAndDbaseLoadsOfPairwiseCorrelationsAreResampled) {
  const std::string fifty = kBackspace + kBackspace + kBackspace + kBackspace + "5.0." + kEnter + kEnter + kEnter;
  for (const char* load : {",HOLZ9", ",,holz9"}) {
    SCOPED_TRACE(load);
    const std::string dir = scratchDir(std::string("boot_pairwise") + (load[1] == ',' ? "_dbase" : "_pair"));
    for (const char* file : {"HOLZ9.DEF", "HOLZ9.RAW", "holz9.dbf"})
      std::ofstream(dir + file, std::ios::binary) << platform::readWholeFile(sourcePath(std::string("data/") + file)).value_or("");
    RunOptions o;
    o.workDir = dir;
    o.keys = kMlOblimin + "t.b." + fifty + "\n";
    const RunResult r = runProgram(programPath("zelkoran"), {std::string(load) + ",FEHLEND=PAARWEISE,KODES=5.75"}, o);
    EXPECT_NE(r.screenLines()[24].find("Bootstrap 95%"), std::string::npos) << r.screen;
  }
}

TEST(BootstrapProgram, TheQuestionsTakeOtherCountsAndLevels) {
  const std::string clear = kBackspace + kBackspace + kBackspace + kBackspace;
  RunResult r = run("boot_settings", kMlOblimin + "t.b." + clear + "2.0.0." + kEnter + kBackspace + kBackspace + "9.0." + kEnter);
  EXPECT_NE(r.screen.find("200 Stichproben, "), std::string::npos) << r.screen;
  EXPECT_NE(r.screen.find("; 90%-Intervalle."), std::string::npos) << r.screen;
  // 5 resamples are too few: the question comes again with its range.
  r = run("boot_few", kMlOblimin + "t.b." + clear + "5." + kEnter);
  EXPECT_NE(r.screen.find("ganze Zahl von 10 bis 100000"), std::string::npos) << r.screen;
  r = run("boot_level", kMlOblimin + "t.b." + kEnter + kBackspace + kBackspace + "5.0." + kEnter);
  EXPECT_NE(r.screen.find("Zahl größer 50 und kleiner 100"), std::string::npos) << r.screen;
}

TEST(BootstrapProgram, EscapeDuringTheResamplingOpensNothing) {
  // The level's Enter and ESC typed together: ESC waits until the resampling polls for it.
  const RunResult r = run("boot_escape", kMlOblimin + "t.b." + kEnter + "\n!" + kEnter + kEsc);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.screenLines()[0].substr(0, 3), "(3)") << r.screen;
  EXPECT_EQ(r.screen.find("Meldung"), std::string::npos) << r.screen;
}

// Variables unmarked after the solution: the chain is still the solution's, but the message
// and the table show the marked variables only.
TEST(BootstrapProgram, TheTableHasOneRowPerMarkedVariable) {
  const std::string kDown = "\xFAP";
  const RunResult r = run("boot_marked_rows", kMlOblimin + "m." + kDown + kDown + kDown + kDown + kDown + kEsc + "v.v." +
                                                  "t.b." + kEnter + kEnter + kEnter);
  EXPECT_NE(r.screenLines()[24].find("Bootstrap 95%"), std::string::npos) << r.screen;
  for (const char* shown : {"      x1 ", "      x6 "}) EXPECT_NE(r.screen.find(shown), std::string::npos) << shown << "\n" << r.screen;
  for (const char* hidden : {"      x7 ", "      x9 "}) EXPECT_EQ(r.screen.find(hidden), std::string::npos) << hidden << "\n" << r.screen;
}

TEST(BootstrapProgram, ALevelWithoutARepeatableChainSaysWhy) {
  RunResult r = run("boot_top", ":" + kEnter + kEnter + "t.b.");
  EXPECT_NE(r.screen.find("Nachrechnen läßt sich ein Faktorenmodell (PAF, ML, Minres) oder"), std::string::npos) << r.screen;
  // A hand turn at the Oblimin level (the "*" key in the matrix view).
  r = run("boot_turned", kMlOblimin + kEsc + "*." + kEsc + "t.b.");
  EXPECT_NE(r.screen.find("Die Matrix ist nicht die, die ihre Kette auf den geladenen"), std::string::npos) << r.screen;
}

// The report (Markdown) shows the intervals beside the loadings only while the level still shows
// the solution they were computed for: a Varimax of the model or a sign change of an axis after
// the bootstrap would put them beside other loadings (x1 0,32 [0,34; 0,61], x5 -0,89 [0,83; 0,94]).
TEST(BootstrapProgram, TheReportShowsOnlyIntervalsOfTheSolutionShown) {
  const std::string ml = ":" + kEnter + kEnter + "m." + kRight + kRight + kEsc + "a.>.r.f.m.\r." + kEnter;
  const std::string boot = "t.b." + kEnter + kEnter + kEsc + kEsc, report = "u.e.m." + kEnter + kEnter;
  struct Case {
    const char* name;
    std::string keys;
    const char* row;  // of x5 (or x1) in the loadings table
  };
  for (const Case& c : {Case{"last", ml + "r.v." + kEsc + boot + report, "| x1 | 0,32 [0,20; 0,43] |"},
                        Case{"rotated_since", ml + boot + "r.v." + kEsc + report, "| x1 | 0,32 |  |"},
                        Case{"flipped_after", kMlOblimin + "a.v." + boot + report, "| x5 | -0,89 [-0,94; -0,83] |"},
                        Case{"flipped_since", kMlOblimin + boot + "a.v." + report, "| x5 | -0,89 |  |"},
                        // two of its three axes marked since: no intervals, and no sentence about them
                        Case{"unmarked_since", kMlOblimin + boot + "m." + kRight + kEsc + "a.>." + report, "| x9 |  | 0,37 |"}}) {
    SCOPED_TRACE(c.name);
    run(std::string("boot_report_") + c.name, c.keys);
    const std::string text =
        platform::readWholeFile(scratchDirPath(std::string("boot_report_") + c.name) + "holzinger9_bericht.md").value_or("");
    EXPECT_NE(text.find(c.row), std::string::npos) << text;
    EXPECT_EQ(text.find("Perzentil-Intervalle") != std::string::npos, std::string(c.name).find("since") == std::string::npos) << text;
  }
}

// ML with four factors makes x5 a Heywood case on the Holzinger data themselves: the model and an
// oblique rotation of it say so (not that the matrix was changed), and no question is asked.
TEST(BootstrapProgram, AModelThatIsAHeywoodCaseOnTheDataSaysSo) {
  const std::string ml4 = ":" + kEnter + kEnter + "m." + kRight + kRight + kRight + kEsc + "a.>.r.f.m.\r." + kEnter;
  for (const std::string& chain : {ml4, ml4 + "r.f.o." + kEnter}) {
    const RunResult r = run("boot_heywood", chain + "t.b.");
    EXPECT_NE(r.screen.find("Das Modell ist schon auf den geladenen Daten ein Heywood-Fall"), std::string::npos) << r.screen;
    EXPECT_NE(r.screen.find("(x5): Stichproben mit Heywood-Fällen werden weggelassen,"), std::string::npos) << r.screen;
    EXPECT_EQ(r.screen.find("Stichproben:"), std::string::npos) << r.screen;
  }
}

// Loads without cases (a correlation matrix, a system file written by the program) and a level
// changed since its solution (a value typed with F8, a deleted or inserted axis) each say why
// they cannot be resampled, and no question is asked.
TEST(BootstrapProgram, LoadsWithoutCasesAndChangedLevelsSayWhy) {
  const std::string modelThenOblimin = "m." + kRight + kRight + kEsc + "a.>.r.f.m.\r." + kEnter + "r.f.o." + kEnter;
  const std::string noCases = "Die Daten wurden als Korrelationsmatrix oder Systemfile geladen:";
  const std::string changed = "Die Matrix ist nicht die, die ihre Kette auf den geladenen";
  const std::string dir = scratchDir("boot_refusals");
  for (const char* file : {"holzinger9.csv", "holzinger9_cor.csv"})
    std::ofstream(dir + file, std::ios::binary) << platform::readWholeFile(sourcePath(std::string("tests/reference/") + file)).value_or("");
  RunOptions o;
  o.workDir = dir;
  o.keys = ":" + kEnter + kEnter + "u.d.s." + kBackspace + kBackspace + kBackspace + kBackspace + kBackspace + kBackspace +
           kBackspace + kBackspace + kBackspace + kBackspace + "S.Y.S.F." + kEnter + "\n";
  runProgram(programPath("zelkoran"), {"holzinger9.csv"}, o);
  ASSERT_TRUE(platform::readWholeFile(dir + "SYSF.ZKS").has_value());
  struct Case {
    const char* what;
    std::string load;
    std::string keys;
    const std::string& says;
  };
  for (const Case& c : {Case{"correlation matrix", "holzinger9_cor.csv", ":3.0.1." + kEnter + kEnter + kEsc + modelThenOblimin, noCases},
                        Case{"system file", "SYSF", ":" + kEsc + modelThenOblimin, noCases},
                        Case{"value typed", "holzinger9.csv", kMlOblimin + kEsc + "\xFA" "B0.0.5." + kEnter + kEsc, changed},
                        Case{"axis deleted", "holzinger9.csv", kMlOblimin + "a.l.", changed},
                        Case{"axis inserted", "holzinger9.csv", kMlOblimin + "a.e.", changed}}) {
    SCOPED_TRACE(c.what);
    o.keys = c.keys + "t.b.\n";
    const RunResult r = runProgram(programPath("zelkoran"), {c.load}, o);
    EXPECT_NE(r.screen.find(c.says), std::string::npos) << r.screen;
    EXPECT_EQ(r.screen.find("Stichproben:"), std::string::npos) << r.screen;
  }
}

}  // namespace
}  // namespace zk::e2e
