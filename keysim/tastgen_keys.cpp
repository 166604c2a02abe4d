// KEYS arguments to key tokens; the table lookups are in tastgen_tables.*, the decoding of the
// tokens in key_tokens.*.
#include "keysim/tastgen_keys.h"

#include "keysim/key_tokens.h"
#include "keysim/tastgen_tables.h"
#include "platform/cp437.h"
#include "platform/text.h"

namespace zk::keysim::tastgen {
namespace {

// The rest of the argument after the next space (empty when there is none).
std::string_view afterNextSpace(std::string_view s) {
  const std::size_t space = s.find(' ');
  return space == std::string_view::npos ? std::string_view() : s.substr(space + 1);
}

void appendNamedKey(std::string& out, std::string_view name) {
  const char scan = lookupCode(kNamedKeyTable, name);
  if (scan != kNoCode) {
    out += kExtendedMark;
    out += scan;
    return;
  }
  switch (lookupCode(kFurtherKeyTable, name)) {
    case '1': out += "^M"; break;  // RETURN
    case '2': out += " ."; break;  // SPACE
    case '3': out += "^["; break;  // ESC
    default: break;                // unknown names are dropped
  }
}

// "{name name ...}" at the start of `arg`; returns the rest of the argument.
std::string_view appendBraceGroup(std::string& out, std::string_view arg) {
  const std::size_t close = arg.find('}');
  const std::string names = germanUpCase(trimBlanks(arg.substr(1, close == std::string_view::npos ? arg.npos : close - 1)));
  std::string_view rest = std::string_view(names);
  while (!rest.empty()) {
    const std::size_t space = rest.find(' ');
    appendNamedKey(out, rest.substr(0, space));
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  }
  return close == std::string_view::npos ? std::string_view() : trimBlanks(arg.substr(close + 1));
}

// A word typed key by key; "\\" is one backslash key, a single "\" the Esc key.
void appendTypedWord(std::string& out, std::string_view word) {
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] == '\\') {
      if (i + 1 < word.size() && word[i + 1] == '\\') {
        out += "\\.";
        ++i;
      } else {
        out += "^[";
      }
      continue;
    }
    out += word[i];
    out += kPlainFiller;
  }
}

}  // namespace

std::string keyTokens(std::string_view argument) {
  std::string out;
  std::string_view arg = trimBlanks(argument);
  while (!arg.empty()) {
    if (arg[0] == '{') {
      arg = appendBraceGroup(out, arg);
    } else if (arg[0] == '%' || arg[0] == '^') {
      if (arg.size() == 1) {
        // Nothing follows: a lone "%" is the percent key; a lone "^" cannot be sent as a key
        // (as a token it always means Ctrl) and is dropped.
        if (arg[0] == '%') out += "%.";
        arg = {};
        continue;
      }
      out += arg[0] == '%' ? kAltMark : kCtrlMark;
      out += arg[0] == '%' ? germanUpCase(arg[1]) : arg[1];
      arg = afterNextSpace(arg);
    } else {
      const std::size_t space = arg.find(' ');
      appendTypedWord(out, arg.substr(0, space));
      arg = afterNextSpace(arg);
    }
  }
  return out;
}

std::vector<std::string> keyLines(std::string_view tokens) {
  constexpr std::size_t kTokensPerLine = (kMaxLineLength - 1) / 2;
  if (tokens.size() + 1 <= kMaxLineLength) return {":" + std::string(tokens)};
  // A ";" token after the first ends a key line; the player never types what follows it, and
  // a continuation line must not start with it either.
  for (std::size_t t = 2; t + 1 < tokens.size(); t += 2) {
    if (tokens[t] == ';') {
      tokens = tokens.substr(0, t);
      break;
    }
  }
  std::vector<std::string> lines;
  for (std::size_t t = 0; t < tokens.size() || lines.empty(); t += 2 * kTokensPerLine)
    lines.push_back(":" + std::string(tokens.substr(t, 2 * kTokensPerLine)));
  return lines;
}

}  // namespace zk::keysim::tastgen
