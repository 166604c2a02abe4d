// tastgen: compiles a keystroke script into a simulation file next to it (same base name,
// extension ".sim"). The compiling pass is tastgen_compiler.*; this file owns the command
// line, the script and output files, and the messages on standard output (UTF-8).
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "keysim/tastgen_compiler.h"
#include "platform/cp437.h"
#include "platform/files.h"

namespace {

namespace files = zk::platform;

// Writes a CP437 message as a UTF-8 line on standard output.
void say(const std::string& cp437) {
  const std::string text = zk::toUtf8(cp437) + "\n";
  std::fwrite(text.data(), 1, text.size(), stdout);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if ((x >= 'a' && x <= 'z' ? x - 32 : x) != (y >= 'a' && y <= 'z' ? y - 32 : y)) return false;
  }
  return true;
}


std::string fullPath(const std::string& name) {
  return name.empty() || name[0] == '/' ? name : files::currentDir() + name;
}

int usage() {
  say(zk::cp("Aufruf: tastgen Skriptdatei"));
  say(zk::cp("Übersetzt ein Tastenskript in eine Simulationsdatei mit demselben Namen und der "
             "Endung .sim im Verzeichnis des Skripts."));
  return 1;
}

// The argument and every name below are CP437, as platform/files expects them.
int compile(const std::string& argument) {
  const std::string script = files::resolveCase(fullPath(argument));
  const files::PathParts parts = files::splitPath(script);
  if (equalsIgnoringCase(parts.ext, ".sim")) {
    say(zk::cp("Die Skriptdatei ") + script +
        zk::cp(" hat selbst die Endung .sim und würde überschrieben; bitte umbenennen."));
    return 1;
  }
  const auto bytes = files::fileExists(script) ? files::readWholeFile(script) : std::nullopt;
  if (!bytes) {
    say(zk::cp("Die Skriptdatei ") + script + zk::cp(" kann nicht gelesen werden."));
    return 1;
  }
  const zk::keysim::tastgen::CompileResult result =
      zk::keysim::tastgen::compileScript(zk::keysim::tastgen::splitScriptLines(zk::keysim::tastgen::scriptAsCp437(*bytes)));
  for (const std::string& warning : result.warnings) say(zk::cp("Hinweis: ") + warning);

  const std::string output = parts.dir + parts.name + ".sim";
  files::AtomicFileWriter out(output);
  for (const std::string& line : result.lines) {
    out.write(line);
    out.write("\r\n");
  }
  std::string error;
  if (!out.commit(&error)) {
    say(zk::cp("Die Simulationsdatei ") + output + zk::cp(" kann nicht geschrieben werden: ") + error);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') return usage();
  return compile(zk::cp(argv[1]));  // the name arrives as UTF-8; the program works in CP437
}
