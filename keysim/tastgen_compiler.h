// tastgen's single pass over a keystroke script: directives (KEYS, WINTERVAL, PANEL, QUIET,
// END), comments and blank lines, panel blocks with their end words. The key tokens come from
// tastgen_keys.*; reading and writing the files is tastgen_main.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zk::keysim::tastgen {

struct CompileResult {
  std::vector<std::string> lines;     // lines of the simulation file, CP437, without line ends
  std::vector<std::string> warnings;  // CP437 notes for the script's author
};

// Splits script text into lines (LF or CR LF); a final line without a line end counts.
std::vector<std::string> splitScriptLines(std::string_view text);

// Compiles script lines (CP437) into simulation-file lines.
// Example: {"KEYS Hallo {RETURN}", "QUIET an"} gives {":H.a.l.l.o.^M", "Q+"}.
CompileResult compileScript(const std::vector<std::string>& script);

}  // namespace zk::keysim::tastgen
