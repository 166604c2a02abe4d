// Child processes. Programs are started with an argument list and waited for, never through a
// shell. The terminal is handed back in its normal state while a child runs. A child never
// reads the parent's headless key file.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zk::platform {

struct ChildResult {
  bool started = false;
  int startError = 0;  // errno when the program could not be started
  int exitCode = 0;    // exit status, or 128 + signal
};

// Starts program with args (argv[1..], both CP437, handed to the child as UTF-8) and extra
// environment entries (as they are); waits for it. A banner (UTF-8) is written to the handed-back terminal just before the child starts.
ChildResult runProgram(const std::string& program, const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& extraEnv = {}, std::string_view banner = {});

// The user's shell (CP437): COMSPEC when set, else SHELL, else /bin/sh.
std::string userShell();

}  // namespace zk::platform
