// The keyword tables of tastgen: directives, named keys in braces, the QUIET argument and the
// PANEL placements, each a string of code character + keyword entries. tastgen_keys.* and
// tastgen_compiler.* look words up here.
#pragma once

#include <string_view>

namespace zk::keysim::tastgen {

// Each keyword is preceded by its code character and a space ("%" before the code in the
// tables that have one): "%K KEYS %I WINTERVAL ..." gives K for KEYS.
inline constexpr std::string_view kDirectiveTable = "%K KEYS %I WINTERVAL %P PANEL %Q QUIET %E END ";
inline constexpr std::string_view kNamedKeyTable =
    " %G HOME %H UP %I PGUP %K LEFT %M RIGHT %O END %P DOWN %Q PGDN";
inline constexpr std::string_view kFurtherKeyTable = " %1 RETURN %2 SPACE %3 ESC ";
inline constexpr std::string_view kQuietTable = " %+ + %+ ON %+ AN %- - %- OFF %- AUS ";
inline constexpr std::string_view kHorizontalTable = "1 LINKS 3 MITTE 2 RECHTS ";
inline constexpr std::string_view kVerticalTable = "1 OBEN 3 MITTE 2 UNTEN ";

inline constexpr char kNoCode = '\0';

// The code of the first keyword in `table` that begins with `word`; `fallback` when none does.
// An empty word, and a word containing "%" (which can never be a keyword), give `fallback`.
// Example: "PG" in kNamedKeyTable gives 'I' (PGUP stands before PGDN).
char lookupCode(std::string_view table, std::string_view word, char fallback = kNoCode);

}  // namespace zk::keysim::tastgen
