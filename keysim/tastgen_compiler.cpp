// The compiling pass of tastgen; the tables are in tastgen_tables.*, the KEYS tokens in
// tastgen_keys.*.
#include "keysim/tastgen_compiler.h"

#include "keysim/sim_reader.h"
#include "keysim/tastgen_keys.h"
#include "keysim/tastgen_tables.h"
#include "platform/cp437.h"
#include "platform/text.h"

namespace zk::keysim::tastgen {
namespace {

std::string_view stripTrailingSpaces(std::string_view s) {
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

std::vector<std::string> splitWords(std::string_view s) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while ((pos = s.find_first_not_of(' ', pos)) != std::string_view::npos) {
    const std::size_t end = s.find(' ', pos);
    words.emplace_back(s.substr(pos, end == std::string_view::npos ? s.npos : end - pos));
    pos = end;
  }
  return words;
}

// "Q+" for an argument meaning on, else "Q-": every other argument switches quiet mode off.
std::string quietLine(std::string_view arg) {
  return lookupCode(kQuietTable, germanUpCase(arg)) == '+' ? "Q+" : "Q-";
}

class Compiler {
 public:
  explicit Compiler(const std::vector<std::string>& script) : script_(script) {}

  CompileResult run() {
    while (next_ < script_.size()) {
      const std::size_t lineNo = next_++;
      if (!compileLine(trimBlanks(script_[lineNo]))) break;
    }
    return std::move(result_);
  }

 private:
  // One script line; false after END.
  bool compileLine(std::string_view line) {
    if (line.empty() || line[0] == ';') {
      emit(line);
      return true;
    }
    const std::size_t space = line.find(' ');
    const std::string word = germanUpCase(line.substr(0, space));
    const std::string_view arg = space == std::string_view::npos ? std::string_view() : trimBlanks(line.substr(space + 1));
    switch (lookupCode(kDirectiveTable, word)) {
      case 'K':
        for (std::string& keyLine : keyLines(keyTokens(arg))) emit(keyLine);
        break;
      case 'I': emit("|" + std::string(arg)); break;
      case 'P': compilePanel(arg); break;
      case 'Q': emit(quietLine(arg)); break;
      case 'E': return false;
      default: break;  // unknown directives are dropped
    }
    return true;
  }

  // PANEL h v end: text lines follow up to the end word (a blank line when there is none).
  void compilePanel(std::string_view arg) {
    const std::vector<std::string> words = splitWords(germanUpCase(arg));
    auto wordAt = [&](std::size_t i) { return i < words.size() ? words[i] : std::string(); };
    const char h = lookupCode(kHorizontalTable, wordAt(0), '1');
    const char v = lookupCode(kVerticalTable, wordAt(1), '1');
    const std::string endWord = wordAt(2);
    std::string head = std::string("\"") + h + v;
    bool first = true;
    while (next_ < script_.size()) {
      const std::size_t textNo = next_++;
      const std::string_view raw = script_[textNo];
      if (trimBlanks(raw) == endWord) break;
      std::string_view text = stripTrailingSpaces(raw);
      text = text.empty() ? text : text.substr(1);  // the margin character is not shown
      if (text.size() > kPanelTextWidth) warnLongPanelLine(textNo);
      emit((first ? head : std::string("\"")) + std::string(text));
      first = false;
    }
    if (first) emit(head);
    emit("-");
  }

  void warnLongPanelLine(std::size_t lineNo) {
    result_.warnings.push_back(cp("Zeile ") + std::to_string(lineNo + 1) +
                               cp(": Tafeltext länger als 78 Zeichen, der Rest wird nicht gezeigt"));
  }

  void emit(std::string_view line) { result_.lines.emplace_back(line); }

  const std::vector<std::string>& script_;
  std::size_t next_ = 0;
  CompileResult result_;
};

// True when the text is well-formed UTF-8 with at least one multi-byte character: a script
// written in a Linux editor. Anything else is taken as a code-page-437 script.
bool isUtf8Text(std::string_view s) {
  bool multiByte = false;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    if (c < 0x80) n = 0;
    else if (c >= 0xC2 && c <= 0xDF) n = 1;
    else if (c >= 0xE0 && c <= 0xEF) n = 2;
    else if (c >= 0xF0 && c <= 0xF4) n = 3;
    else return false;
    if (n > 0 && i + n >= s.size()) return false;  // cut off at the end
    for (std::size_t k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    multiByte = multiByte || n > 0;
    i += n + 1;
  }
  return multiByte;
}

}  // namespace

std::vector<std::string> splitScriptLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::size_t stop = end;
    if (stop > pos && text[stop - 1] == '\r') --stop;
    lines.emplace_back(text.substr(pos, stop - pos));
    pos = next;
  }
  return lines;
}

CompileResult compileScript(const std::vector<std::string>& script) { return Compiler(script).run(); }

std::string scriptAsCp437(std::string bytes) {
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  return isUtf8Text(bytes) ? zk::cp(bytes) : bytes;
}

}  // namespace zk::keysim::tastgen
