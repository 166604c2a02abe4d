// Small text helpers shared by the readers, the parameter table and the script compiler.
#pragma once

#include <string_view>

namespace zk {

// The text without blanks (character 32) at either end.
inline std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace zk
