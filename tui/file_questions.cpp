// File-name questions built on InputFileName and ConfirmOverwrite (messages.cpp). A name that
// does not fit asks again, after a message naming a missing file; only ESC ends a question
// without a name.
#include "tui/file_questions.h"

#include <functional>
#include <optional>

#include "platform/cp437.h"
#include "platform/files.h"
#include "tui/menu_text.h"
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

// What keeps a typed name from being accepted: nothing (accepted), "" (ask again without a
// word) or the path of the file that is missing.
using Shortcoming = std::optional<std::string>;

// The first of the files base + extension that is not there.
Shortcoming firstMissing(const std::string& base, std::initializer_list<std::string_view> extensions) {
  if (!namesAFile(base)) return std::string();
  for (std::string_view ext : extensions)
    if (!exists(base, ext)) return base + std::string(ext);
  return std::nullopt;
}

// Asks until the reduced name has no shortcoming; a missing file is named before the next try.
bool askUntilFound(std::string& name, std::string_view prompt, bool reduce,
                   const std::function<Shortcoming(const std::string&)>& shortcoming) {
  return askUntil(name, prompt, reduce, [&](const std::string& n) {
    const Shortcoming s = shortcoming(n);
    if (s && !s->empty()) ShowFileNotFound(*s);
    return !s;
  });
}

}  // namespace

std::string PatternExtension(std::string_view pattern) {
  const auto dot = pattern.find('.');
  if (dot == std::string_view::npos) return {};
  return "." + std::string(pattern.substr(dot + 1));
}

void ShowFileNotFound(std::string_view path) {
  ShowText(cp(" Datei \"") + Verbatim(path) + cp("\" nicht gefunden. "));
}

bool AskRawPair(std::string& name, std::string_view /*pattern*/) {
  return askUntilFound(name, "Angabe ohne Extension", true,
                       [](const std::string& n) { return firstMissing(n, {".RAW", ".DEF"}); });
}

bool AskDbase(std::string& name, std::string_view /*pattern*/) {
  return askUntilFound(name, "Angabe ohne Extension", true,
                       [](const std::string& n) { return firstMissing(n, {".DBF"}); });
}

bool AskExisting(std::string& name, std::string_view pattern) {
  const bool given = !pattern.empty();
  const std::string ext = PatternExtension(pattern);
  return askUntilFound(name, given ? "Bitte Angabe ohne Extension" : "Datei?", given,
                       [&](const std::string& n) { return firstMissing(n, {ext}); });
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
