// File-name questions built on InputFileName and ConfirmOverwrite (messages.cpp). A name that
// does not fit asks again, after a message naming a missing file; only ESC ends a question
// without a name.
#include "tui/file_questions.h"

#include <functional>
#include <optional>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/write_target.h"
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

// What the write guard says of the files base + suffixes.
enum class Verdict { Write, OtherName, Refused, Declined };

Verdict judgeTargets(const std::string& base, const std::vector<std::string>& suffixes,
                     const std::vector<std::string>& sourceFiles, WriteMode mode) {
  using platform::WriteTargetKind;
  std::vector<platform::WriteTarget> targets;
  for (const std::string& suffix : suffixes) targets.push_back(platform::ClassifyWriteTarget(base + suffix, sourceFiles));
  for (const platform::WriteTarget& t : targets) {
    if (t.kind != WriteTargetKind::SourceFile) continue;
    ShowText(cp(" Aus dieser Datei wurde der Datensatz gelesen: \\ ") + Verbatim(t.path) +
             cp(" \\ Bitte einen anderen Namen für die Ausgabe angeben. "));
    return Verdict::OtherName;
  }
  for (const platform::WriteTarget& t : targets) {
    if (t.kind != WriteTargetKind::NotAFile) continue;
    ShowWriteFailure(t.path, t.reason);
    return Verdict::Refused;
  }
  bool ask = false;
  for (const platform::WriteTarget& t : targets)
    ask = ask || t.kind == WriteTargetKind::LinkOutside || (t.kind == WriteTargetKind::Exists && mode == WriteMode::Replace);
  if (ask && !ConfirmOverwrite()) return Verdict::Declined;
  return Verdict::Write;
}

}  // namespace

void ShowWriteFailure(std::string_view path, std::string_view reason) {
  ShowText(cp(" Datei \"") + Verbatim(path) + cp("\" konnte nicht geschrieben werden: \\ ") + Verbatim(reason));
}

bool AskToWriteSet(std::string& base, const std::vector<std::string>& suffixes,
                   const std::vector<std::string>& sourceFiles, WriteMode mode) {
  std::string typed = base;
  for (;;) {
    switch (judgeTargets(typed, suffixes, sourceFiles, mode)) {
      case Verdict::Write: base = typed; return true;
      case Verdict::Refused:
      case Verdict::Declined: return false;
      case Verdict::OtherName: break;
    }
    do {
      if (!InputFileName("Bitte Angabe ohne Extension", typed)) return false;
      typed = platform::stripExtension(typed);
    } while (!namesAFile(typed));
  }
}

bool AskToWriteFile(std::string& path, const std::vector<std::string>& sourceFiles, WriteMode mode) {
  const platform::PathParts parts = platform::splitPath(path);
  std::string base = parts.dir + parts.name;
  if (!AskToWriteSet(base, {parts.ext}, sourceFiles, mode)) return false;
  path = base + parts.ext;
  return true;
}

std::string PatternExtension(std::string_view pattern) {
  const auto dot = pattern.find('.');
  if (dot == std::string_view::npos) return {};
  return "." + std::string(pattern.substr(dot + 1));
}

void ShowFileNotFound(std::string_view path) {
  // A folder, pipe or device of that name is there, but is no file.
  const std::string what = platform::notAFileText(path);
  ShowText(cp(" Datei \"") + Verbatim(path) + (what.empty() ? cp("\" nicht gefunden. ") : "\" " + what + cp(", keine Datei. ")));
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

bool AskForWrite(std::string& name, std::string_view extension, const std::vector<std::string>& sourceFiles) {
  const bool given = !extension.empty();
  return askUntil(name, given ? "Bitte Angabe ohne Extension" : "Datei?", given,
                  [&](const std::string& n) {
                    if (!namesAFile(n)) return false;
                    return judgeTargets(n, {std::string(extension)}, sourceFiles, WriteMode::Replace) == Verdict::Write;
                  });
}

}  // namespace zk::tui
