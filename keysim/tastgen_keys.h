// The KEYS argument of a tastgen script turned into key tokens: words typed as they stand,
// named keys in braces, %x for Alt, ^x for Ctrl, backslashes. The tokens are the ones
// key_tokens.* decodes; tastgen_compiler.* writes them as key lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zk::keysim::tastgen {

// The tokens for a KEYS argument (CP437), without the leading ":".
// Example: "{home down} %d ^x Hi" gives "·G·P√D^xH.i.".
std::string keyTokens(std::string_view argument);

// The key lines (each starting with ":") for the tokens. Lines longer than a simulation-file
// line are split between tokens so that no key is lost to the cut at 255 characters.
std::vector<std::string> keyLines(std::string_view tokens);

}  // namespace zk::keysim::tastgen
