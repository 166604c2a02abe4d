// The reproduction script NAME.R (UTF-8, plain R without packages): it reads the data the
// program read (or the files written beside it: NAME_daten.csv, NAME_korrelation.csv,
// NAME_start.csv), forms the correlations and the first loadings as the program does, multiplies
// by the accumulated transformation T, keeps the marked part and prints the largest difference
// from the loadings the program shows. Where the history is no rotation, the script says so and
// carries the final matrix itself. The frame it describes is dataset/axis_frame.*.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dataset/data_source.h"

namespace zk {

struct ScriptFiles {
  std::string script;             // NAME.R
  std::vector<std::string> data;  // the files written beside it
  std::string note;               // CP437: why the cases could not be written, "" when they were
  std::string failed;             // the file that could not be written (with `error`), else ""
};

struct RunState;

// The files the set for fileBase consists of, as suffixes of fileBase (".R", "_daten.csv", …),
// for the write guard's question before WriteReproductionScript.
std::vector<std::string> ReproductionScriptSuffixes(const RunState& run, std::string_view fileBase);

// Writes NAME.R and its data files for the run's set, its frame, source and journal (fileBase = NAME). The cases of a pair, a
// dBase or a CSV/statistics table are not kept with the set: readCases reads the source again
// and they stream into NAME_daten.csv one at a time. When that fails (the file changed or is
// gone) files.note says why and the script starts from the kept correlations instead. The files
// are written as one unit: all of them, or (false, with files.failed and `error` set) none is
// changed. False with `error` also when nothing is loaded.
bool WriteReproductionScript(RunState& run, std::string_view fileBase, const SourceCaseReader& readCases,
                             ScriptFiles& files, std::string& error);

// The script's text alone (for tests): the data files it names are not written.
std::string ReproductionScriptText(const RunState& run, std::string_view fileBase);

// The same for the program's run (output/live_run.cpp).
std::vector<std::string> ReproductionScriptSuffixes(std::string_view fileBase);
bool WriteReproductionScript(std::string_view fileBase, const SourceCaseReader& readCases, ScriptFiles& files,
                             std::string& error);
std::string ReproductionScriptText(std::string_view fileBase);

}  // namespace zk
