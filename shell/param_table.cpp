// Parameter table parsing and help printing; see param_table.h.
#include "shell/param_table.h"

#include "platform/cp437.h"
#include "platform/text.h"

namespace zk {

namespace {

// Has two uses: it separates the names in DefineParams and starts a new line in help texts.
constexpr char kSeparator = '\x01';
constexpr char kObligatoryMark = '\x02';

}  // namespace

// Index 0 of the tables stands for the program itself, named by the last path component after
// either kind of slash; parameters count from 1. The tail is copied because ParseParams works on
// views into it.
ParamTable::ParamTable(std::string_view programPath, std::string_view tail, Output output)
    : tail_(tail), output_(std::move(output)) {
  const std::size_t slash = programPath.find_last_of("/\\");
  names_[0] = std::string(slash == std::string_view::npos ? programPath : programPath.substr(slash + 1));
}

// Names are stored in upper case, as ParseParams upper-cases what it looks up. Empty parts use up
// no number, and names beyond kMaxParams are ignored.
void ParamTable::DefineParams(std::string_view text) {
  std::string rest = germanUpCase(text);
  int i = 0;
  while (!rest.empty() && i < kMaxParams) {
    const std::size_t sep = rest.find(kSeparator);
    std::string part(trimBlanks(std::string_view(rest).substr(0, sep)));
    rest = sep == std::string::npos ? std::string() : rest.substr(sep + 1);
    if (part.empty()) continue;
    ++i;
    if (part.back() == kObligatoryMark) {
      // The last marked name sets the count, which makes every parameter before it obligatory as
      // well: with three names and the mark on the second, the count is 2.
      obligatoryCount_ = i;
      part.pop_back();
    }
    names_[static_cast<std::size_t>(i)] = part;
  }
  count_ = i;
}

// The range check uses count_, so DefineParams has to come first. Number 0 is valid and sets the
// program's help. A number out of range is reported, which also raises helpRequested_.
void ParamTable::SetParamHelp(int n, std::string_view text) {
  if (n < 0 || n > count_) {
    std::string number = std::to_string(n);
    if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
    printError(cp("Programmierfehler:zu hohe ParNr für HelpText") + number);
    return;
  }
  helps_[static_cast<std::size_t>(n)] = std::string(text);
}

// Parses on first use. An empty result can mean not given, given empty, or no such number. Number
// 0 gives the whole trimmed tail, or "?" if that was empty.
std::string ParamTable::GetParam(int n) {
  ParseParams();
  if (n < 0 || n > count_) return {};
  const auto& v = values_[static_cast<std::size_t>(n)];
  return v ? *v : std::string();
}

void ParamTable::ParseParams() {
  // Parsing prints help and errors, so it must happen only once however many values are fetched.
  if (parsed_) return;
  std::string_view tail = trimBlanks(tail_);
  if (tail == "/?") {
    printHelp(0);
    // Without SetNamedOnlyFrom the start lies beyond the last possible parameter, so only the
    // program's help is printed.
    for (int n = namedOnlyFrom_; n <= count_; ++n) printHelp(n);
    parsed_ = true;
    return;
  }
  values_[0] = tail.empty() ? std::string("?") : std::string(tail);
  int i = 1;
  bool listOpen = false;  // the last named piece was the list parameter
  while (!tail.empty()) {
    const std::size_t comma = tail.find(',');
    const std::string_view piece = trimBlanks(tail.substr(0, comma));
    tail = comma == std::string_view::npos ? std::string_view() : tail.substr(comma + 1);
    if (const std::size_t eq = piece.find('='); eq != std::string_view::npos) {
      const std::string name = germanUpCase(trimBlanks(piece.substr(0, eq)));
      const std::string_view value = trimBlanks(piece.substr(eq + 1));
      int found = 0;
      // The lowest-numbered name that starts with the given text wins, so the order of declaration
      // settles ambiguous abbreviations. An empty name matches nothing.
      for (int k = 1; k <= count_ && !name.empty(); ++k) {
        if (names_[static_cast<std::size_t>(k)].starts_with(name)) {
          found = k;
          break;
        }
      }
      listOpen = found != 0 && found == listParam_;
      if (found == 0) {
        printError(cp("Ungültiger Parametername:\"") + name + "\"");
        // Moves the position past the end, so pieces without a name that follow are reported as
        // too many instead of landing in a wrong parameter. A later valid name sets the position
        // again.
        i = count_ + 1;
      } else {
        values_[static_cast<std::size_t>(found)] = std::string(value);
        // Counting goes on from the named parameter: with three positional parameters, giving the
        // second by name puts the next unnamed piece into the third.
        i = found;
      }
    } else if (listOpen) {
      *values_[static_cast<std::size_t>(listParam_)] += "," + std::string(piece);
      // The position and the "?" check are skipped, since the piece belongs to the list value. The
      // list stays open until another named piece comes.
      continue;
    } else if (i > count_ || i >= namedOnlyFrom_) {
      printError("zuviele Parameter angegeben:" + std::string(piece));
    } else {
      values_[static_cast<std::size_t>(i)] = std::string(piece);
    }
    if (i <= count_ && values_[static_cast<std::size_t>(i)] == "?") printHelp(i);
    ++i;
  }
  bool missing = false;
  for (int k = 1; k <= obligatoryCount_; ++k) {
    const auto& v = values_[static_cast<std::size_t>(k)];
    if (!v || v->empty()) {
      // The help text is swapped for the message so that printHelp shows it under the parameter's
      // name, then put back for later help output.
      const auto saved = helps_[static_cast<std::size_t>(k)];
      helps_[static_cast<std::size_t>(k)] = "+++ obligater Parameter nicht angegeben +++";
      printHelp(k);
      helps_[static_cast<std::size_t>(k)] = saved;
      missing = true;
    }
  }
  if (missing) printHelp(0);
  parsed_ = true;
}

void ParamTable::ShowAllParamHelp() {
  for (int n = 0; n <= count_; ++n) printHelp(n);
}

// Works on bytes and counts each as one column. A tab at column 10 becomes 6 blanks, and at column
// 8 a full 8. A carriage return sets the column to 0, a line feed leaves it unchanged.
void ParamTable::writeExpanded(std::string_view text, std::size_t indent, std::size_t& pos,
                               std::string& out) const {
  for (char c : text) {
    if (c == '\t') {
      const std::size_t next = (pos / 8 + 1) * 8;
      out.append(next - pos, ' ');
      pos = next;
    } else if (c == kSeparator) {
      out += '\n';
      out.append(indent, ' ');
      pos = indent;
    } else {
      out += c;
      if (c == '\r') pos = 0;
      else if (c != '\n') ++pos;
    }
  }
}

void ParamTable::printHelp(int n) {
  const std::string& name = names_[static_cast<std::size_t>(n)];
  const auto& help = helps_[static_cast<std::size_t>(n)];
  // The heading line, then line feed, carriage return and the text indented by 8.
  std::string out = name + ":\n\r" + std::string(8, ' ');
  // Matches the eight blanks already written, so tabs in the help text line up. Continuation lines
  // are indented by the name's length plus one instead.
  std::size_t pos = 8;
  writeExpanded(help ? std::string_view(*help) : std::string_view("-keine Syntaxhilfe vorhanden-"),
                name.size() + 1, pos, out);
  out += '\n';
  output_(out);
  helpRequested_ = true;
}

// Raises the same flag as a help request, so a caller testing helpRequested() also stops after an
// error.
void ParamTable::printError(std::string_view text) {
  std::string out;
  std::size_t pos = 0;
  writeExpanded(text, 0, pos, out);
  out += '\n';
  output_(out);
  helpRequested_ = true;
}

}  // namespace zk
