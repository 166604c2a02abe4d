// Keyword lookup over tastgen's table strings (the tables are in tastgen_tables.h).
#include "keysim/tastgen_tables.h"

namespace zk::keysim::tastgen {

char lookupCode(std::string_view table, std::string_view word, char fallback) {
  if (word.empty() || word.find('%') != std::string_view::npos) return fallback;
  // Walk the space-separated fields: a code field ("K" or "%K") is followed by its keyword.
  char code = kNoCode;
  bool expectCode = true;
  std::size_t pos = 0;
  while (pos < table.size()) {
    if (table[pos] == ' ') {
      ++pos;
      continue;
    }
    std::size_t end = table.find(' ', pos);
    if (end == std::string_view::npos) end = table.size();
    const std::string_view field = table.substr(pos, end - pos);
    if (expectCode) {
      code = field.back();
    } else if (field.substr(0, word.size()) == word) {
      return code;
    }
    expectCode = !expectCode;
    pos = end;
  }
  return fallback;
}

}  // namespace zk::keysim::tastgen
