// File-name questions built on InputFileName and ConfirmOverwrite (messages.cpp). A name that
// does not fit simply asks again; only ESC ends a question without a name.
#include "tui/file_questions.h"

#include <functional>

#include "platform/cp437.h"
#include "platform/files.h"
#include "tui/messages.h"

namespace zk::tui {

namespace {

// Asks until `accept` holds for the reduced name; the caller's name changes only on success.
bool askUntil(std::string& name, std::string_view prompt, bool reduce,
              const std::function<bool(const std::string&)>& accept) {
  std::string typed = name;
  for (;;) {
    if (!InputFileName(prompt, typed)) return false;
    if (reduce) typed = platform::stripExtension(typed);
    if (accept(typed)) {
      name = typed;
      return true;
    }
  }
}

bool exists(const std::string& base, std::string_view ext) {
  return platform::fileExists(base + std::string(ext));
}

// A name to write must name a file, not only a directory.
bool namesAFile(const std::string& base) { return !platform::splitPath(base).name.empty(); }

}  // namespace

std::string PatternExtension(std::string_view pattern) {
  const auto dot = pattern.find('.');
  if (dot == std::string_view::npos) return {};
  return "." + std::string(pattern.substr(dot + 1));
}

bool AskRawPair(std::string& name, std::string_view /*pattern*/) {
  return askUntil(name, "Angabe ohne Extension", true,
                  [](const std::string& n) { return exists(n, ".RAW") && exists(n, ".DEF"); });
}

bool AskDbase(std::string& name, std::string_view /*pattern*/) {
  return askUntil(name, "Angabe ohne Extension", true,
                  [](const std::string& n) { return exists(n, ".DBF"); });
}

bool AskExisting(std::string& name, std::string_view pattern) {
  const bool given = !pattern.empty();
  const std::string ext = PatternExtension(pattern);
  return askUntil(name, given ? "Bitte Angabe ohne Extension" : "Datei?", given,
                  [&](const std::string& n) { return !n.empty() && exists(n, ext); });
}

bool AskForWrite(std::string& name, std::string_view extension) {
  const bool given = !extension.empty();
  return askUntil(name, given ? "Bitte Angabe ohne Extension" : "Datei?", given,
                  [&](const std::string& n) {
                    if (!namesAFile(n)) return false;
                    return !exists(n, extension) || ConfirmOverwrite();
                  });
}

}  // namespace zk::tui
