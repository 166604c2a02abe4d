// Runs programs for the end-to-end tests; see run_program.h.
#include "tests/e2e/run_program.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace zk::e2e {

namespace {
// A file that can't be opened reads as "", with no error raised; runProgram relies on this when a
// program has written no screen.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Inside single quotes the shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and reopens it: a'b becomes 'a'\''b'.
std::string shellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}
}  // namespace

std::vector<std::string> RunResult::screenLines() const {
  std::vector<std::string> lines;
  std::istringstream in(screen);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

namespace {

// The code points of a UTF-8 line (the screen file is UTF-8, one box character each).
std::u32string codePoints(const std::string& line) {
  std::u32string out;
  for (std::size_t i = 0; i < line.size();) {
    const auto c = static_cast<unsigned char>(line[i]);
    // The lead byte gives the sequence length: ║ is E2 95 91, so n is 3, E2 leaves 2, and the two
    // following bytes bring cp to 0x2551.
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    // The size check keeps a sequence cut off at the end of the line from reading past it.
    for (int k = 1; k < n && i + static_cast<std::size_t>(k) < line.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(line[i + static_cast<std::size_t>(k)]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(n);
  }
  return out;
}

}  // namespace

std::vector<std::string> RunResult::messageLinesWithoutMargin() const {
  const std::vector<std::string> lines = screenLines();
  std::vector<std::string> touching;
  // Counted in code points, since a box character takes three bytes and byte offsets would not
  // line up between rows; npos means the title is still to be found.
  std::size_t right = std::u32string::npos;
  for (const std::string& line : lines) {
    const std::u32string cps = codePoints(line);
    if (right == std::u32string::npos) {
      if (line.find("Meldung") == std::string::npos) continue;
      right = cps.find(U'\u2557', cps.find(U'\u2554'));  // the title line's ╗
      continue;
    }
    if (right >= cps.size() || cps[right] != U'\u2551') break;  // past the box's ╚
    if (right > 0 && cps[right - 1] != U' ') touching.push_back(line);
  }
  return touching;
}

std::string programPath(const std::string& name) { return std::string(ZK_BINARY_DIR) + "/" + name; }

std::string sourcePath(const std::string& relative) { return std::string(ZK_SOURCE_DIR) + "/" + relative; }

std::string scratchDirPath(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return ::testing::TempDir() + "zk_e2e_" + (info ? std::string(info->test_suite_name()) + "_" + info->name() : "x") +
         "_" + name + "/";
}

std::string scratchDir(const std::string& name) {
  std::string dir = scratchDirPath(name);
  // The slash is dropped for rm and mkdir and put back on return, because callers append file
  // names directly.
  dir.pop_back();
  std::system(("rm -rf " + shellQuote(dir)).c_str());
  ::mkdir(dir.c_str(), 0755);
  return dir + "/";
}

// workDir should be absolute and end in "/": the command changes into it before the shell opens
// the output file, and the file names are appended as they are.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args, const RunOptions& options) {
  const std::string dir = options.workDir.empty() ? scratchDir("run") : options.workDir;
  ::mkdir(dir.c_str(), 0755);
  const std::string keyFile = dir + ".keys";
  const std::string screenFile = dir + ".screen";
  const std::string outFile = dir + ".out";
  // A directory may serve several runs; without this, a run that draws nothing would return the
  // previous run's screen.
  std::remove(screenFile.c_str());
  std::string cmd = "cd " + shellQuote(dir) + " && env ZK_DISPLAY=headless ZK_SCREEN=" + shellQuote(screenFile) +
                    " ZK_LINES=" + std::to_string(options.lines);
  if (!options.keys.empty()) {
    // The temporary stream closes at the end of this statement, so the keys are on disk before the
    // program starts.
    std::ofstream(keyFile, std::ios::binary) << options.keys;
    cmd += " ZK_KEYS=" + shellQuote(keyFile);
  }
  // Only the values are quoted, so the names must be plain shell words.
  for (const auto& [k, v] : options.env) cmd += " " + k + "=" + shellQuote(v);
  cmd += " " + shellQuote(program);
  for (const auto& a : args) cmd += " " + shellQuote(a);
  cmd += " </dev/null >" + shellQuote(outFile) + " 2>&1";
  const int status = std::system(cmd.c_str());
  RunResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = readFile(outFile);
  r.screen = readFile(screenFile);
  return r;
}

std::string keys(std::initializer_list<std::string> tokens) {
  std::string line = ":";
  for (const auto& t : tokens) line += t;
  return line + "\n";
}

// Works byte by byte: "ab" gives "a.b.", and a multi-byte UTF-8 character gets a filler after each
// byte.
std::string typed(const std::string& text) {
  std::string out;
  for (char c : text) out += std::string(1, c) + ".";
  return out;
}

std::string copySample(const std::string& dir, const std::string& base) {
  for (const char* ext : {".DEF", ".RAW"}) {
    std::ofstream(dir + base + ext, std::ios::binary) << readFile(sourcePath(std::string("data/HOLZ9") + ext));
  }
  return dir + base;
}

}  // namespace zk::e2e
