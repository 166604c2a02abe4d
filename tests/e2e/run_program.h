// Test support for end-to-end tests: runs a built program headless in a scratch directory with
// a key file, and returns its exit code, standard output and final screen.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace zk::e2e {

struct RunResult {
  int exitCode = -1;
  std::string out;     // standard output and standard error
  std::string screen;  // ZK_SCREEN contents (UTF-8, one line per screen line)
  std::vector<std::string> screenLines() const;
  // The text lines of the "Meldung" box on the final screen whose text runs into the box's
  // right frame (no blank before it); empty when there are none or no such box is shown.
  std::vector<std::string> messageLinesWithoutMargin() const;
};

struct RunOptions {
  std::string workDir;                       // created when missing; "" for a fresh temp dir
  std::string keys;                          // contents of the ZK_KEYS file ("" for none)
  std::map<std::string, std::string> env;    // further environment entries
  int lines = 25;
};

// Path of a program built into the top of the build tree ("zelkoran", "tastgen", "zk(anim)").
std::string programPath(const std::string& name);
// Path of a file in the source tree, e.g. sourcePath("data/HOLZ9.DEF").
std::string sourcePath(const std::string& relative);
// A fresh empty directory under the test's temp dir; scratchDirPath names it without touching it.
std::string scratchDir(const std::string& name);
std::string scratchDirPath(const std::string& name);

RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const RunOptions& options = {});

// One line of the key file: ":" and the tokens (plain characters with the filler ".", named
// keys as their tokens).
std::string keys(std::initializer_list<std::string> tokens);
// The characters of `text` as key tokens, each with the filler ".".
std::string typed(const std::string& text);
// The sample pair (data/HOLZ9.DEF and .RAW) copied into dir as base + ".DEF" and ".RAW";
// returns dir + base.
std::string copySample(const std::string& dir, const std::string& base = "HOLZ9");

}  // namespace zk::e2e
