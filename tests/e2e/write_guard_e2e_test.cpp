// The writers against the files a user already has: an existing NAME.R, the data file reached
// through a link under one of the set's names, NAME.R a folder, and the journal and the CSV
// export beside files of theirs. Nothing is replaced unasked, the data set's own file never,
// a refused set changes none of its files, and the message names the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/e2e/run_program.h"

namespace zk::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kEnter = "\r.", kEsc = "^[";
const std::string kMine = "# my own file\n";

std::string contents(const std::string& path) { return platform::readWholeFile(path).value_or("<none>"); }

TEST(WriteGuardE2e, TheWritersAgainstTheFilesAUserHas) {
  struct Case {
    const char* name;
    const char* input;                                  // the file named on the command line
    std::function<void(const std::string& dir)> setUp;  // besides survey.csv, the sample table
    std::string keys;                                   // after the load message and the info box
    const char* shown;                                  // on the final screen
    std::map<std::string, std::string> files;           // contents afterwards ("<none>": missing, "*": there)
  } cases[] = {
      {"the user's own survey.R: asked before anything is written", "survey.csv",
       [](const std::string& d) { std::ofstream(d + "survey.R") << kMine; }, ":^Up.r.\n",
       "", {{"survey.R", kMine}, {"survey_daten.csv", "<none>"}}},
      {"the question, then ja", "survey.csv",
       [](const std::string& d) { std::ofstream(d + "survey.R") << kMine; }, ":^Up.r.j.\n",
       "R-Skript geschrieben", {}},
      {"the input reached through a link as a.csv: a_daten.csv is the data set's own file", "a.csv",
       [](const std::string& d) {
         fs::rename(d + "survey.csv", d + "a_daten.csv");
         fs::create_symlink("a_daten.csv", d + "a.csv");
       },
       ":^Up.r.\n", "Aus dieser Datei wurde der Datensatz gelesen:", {{"a.R", "<none>"}}},
      {"another name after the refusal writes the set there", "a.csv",
       [](const std::string& d) {
         fs::rename(d + "survey.csv", d + "a_daten.csv");
         fs::create_symlink("a_daten.csv", d + "a.csv");
       },
       ":^Up.r." + kEnter + "n.e.u." + kEnter + "\n", "R-Skript geschrieben", {{"a.R", "<none>"}, {"neu.R", "*"}}},
      {"survey.R a folder: refused, naming it, and survey_daten.csv untouched", "survey.csv",
       [](const std::string& d) {
         fs::create_directory(d + "survey.R");
         std::ofstream(d + "survey_daten.csv") << kMine;
       },
       ":^Up.r.\n", "Datei \"survey.R\" konnte nicht geschrieben werden:", {{"survey_daten.csv", kMine}}},
      {"the journal beside the user's file of that name", "survey.csv",
       [](const std::string& d) { std::ofstream(d + "survey_protokoll.txt") << kMine; }, ":^Up.s.\n",
       "", {{"survey_protokoll.txt", kMine}}},
      {"the CSV export beside the user's file", "survey.csv",
       [](const std::string& d) { std::ofstream(d + "survey_matrix.csv") << kMine; }, ":u.t.s.d.\n",
       "", {{"survey_matrix.csv", kMine}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string dir = scratchDir("guard" + std::to_string(n++));
    fs::copy_file(sourcePath("data/holzinger9.csv"), dir + "survey.csv");
    c.setUp(dir);
    const std::string before = contents(dir + (fs::exists(dir + "a_daten.csv") ? "a_daten.csv" : "survey.csv"));
    RunOptions o;
    o.workDir = dir;
    o.keys = keys({kEnter, kEnter}) + "\n" + c.keys;
    const RunResult r = runProgram(programPath("zelkoran"), {c.input}, o);
    EXPECT_EQ(r.exitCode, 0) << c.name;
    EXPECT_EQ(contents(dir + (fs::exists(dir + "a_daten.csv") ? "a_daten.csv" : "survey.csv")), before)
        << c.name << ": the data file is never written";
    if (*c.shown) EXPECT_NE(r.screen.find(c.shown), std::string::npos) << c.name << "\n" << r.screen;
    else EXPECT_NE(r.screen.find("Datei ist bereits vorhanden."), std::string::npos) << c.name << "\n" << r.screen;
    EXPECT_EQ(r.messageLinesWithoutMargin(), std::vector<std::string>{}) << c.name << "\n" << r.screen;
    for (const auto& [file, text] : c.files) {
      if (text == "*") EXPECT_TRUE(fs::exists(dir + file)) << c.name << ": " << file;
      else EXPECT_EQ(contents(dir + file), text) << c.name << ": " << file;
    }
    for (const auto& e : fs::directory_iterator(dir))
      EXPECT_NE(e.path().filename().string().rfind(".zktmp", 0), 0u) << c.name << ": a temporary file is left";
  }
}

}  // namespace
}  // namespace zk::e2e
