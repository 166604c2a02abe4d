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

// The script's bytes as CP437 text: a byte-order mark is dropped, and well-formed UTF-8 with at
// least one multi-byte character (a script written in a Linux editor) is converted; anything
// else is taken as a code-page-437 script.
std::string scriptAsCp437(std::string bytes);

// Splits script text into lines (LF or CR LF); a final line without a line end counts.
std::vector<std::string> splitScriptLines(std::string_view text);

// Compiles script lines (CP437) into simulation-file lines.
// Example: {"KEYS Hallo {RETURN}", "QUIET an"} gives {":H.a.l.l.o.^M", "Q+"}.
CompileResult compileScript(const std::vector<std::string>& script);

}  // namespace zk::keysim::tastgen
