// Child processes with posix_spawn; see process.h.
#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"
#include "platform/platform.h"

extern char** environ;

namespace zk::platform {

std::string userShell() {
  if (const char* c = std::getenv("COMSPEC"); c && *c) return cp(c);
  if (const char* s = std::getenv("SHELL"); s && *s) return cp(s);
  return "/bin/sh";
}

ChildResult runProgram(const std::string& program, const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& extraEnv, std::string_view banner) {
  ChildResult result;
  // Program and arguments are CP437 like every name in the program; the child gets UTF-8.
  std::vector<std::string> argStore;
  argStore.push_back(toUtf8(program));
  for (const std::string& a : args) argStore.push_back(toUtf8(a));
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The environment of the child: ours without the headless key, screen and graphics files
  // (they are the parent's), plus the extra entries.
  std::vector<std::string> envStore;
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry(*e);
    const std::string key(entry.substr(0, entry.find('=')));
    if (key == "ZK_KEYS" || key == "ZK_SCREEN" || key == "ZK_GRAPHICS" || extraEnv.count(key)) continue;
    envStore.emplace_back(entry);
  }
  for (const auto& [k, v] : extraEnv) envStore.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  suspendScreen();
  if (!banner.empty()) {
    std::fwrite(banner.data(), 1, banner.size(), stdout);
    std::fflush(stdout);
  }
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, argStore.front().c_str(), nullptr, nullptr, argv.data(), envp.data());
  if (rc != 0) {
    result.startError = rc;
  } else {
    result.started = true;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) result.exitCode = 128 + WTERMSIG(status);
  }
  resumeScreen();
  return result;
}

}  // namespace zk::platform
