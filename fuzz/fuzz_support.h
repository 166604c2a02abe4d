// What every fuzz target shares: a headless platform on which nothing is shown and no key
// waits, with every message answered at once (so no reader stops to wait for Enter), and the
// split of one input into the parts of a two-file format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace zk::fuzz {

// Sets the quiet platform up once per process; call it at the start of every input.
void QuietPlatform();

// The input's bytes as text.
inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The line that separates the two files of a two-file input (definition listing, raw data).
inline constexpr std::string_view kPartSeparator = "\n@@RAW@@\n";

// The text before and after the first separator (all of it and nothing when there is none).
inline std::pair<std::string_view, std::string_view> splitParts(std::string_view bytes) {
  const std::size_t at = bytes.find(kPartSeparator);
  if (at == std::string_view::npos) return {bytes, {}};
  return {bytes.substr(0, at), bytes.substr(at + kPartSeparator.size())};
}

// Stops the target when an invariant of a reader's result does not hold.
void Check(bool holds, const char* what);

}  // namespace zk::fuzz
