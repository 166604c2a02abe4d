// Fuzz target: a help file indexed into lines and every line walked through its colour escapes,
// as the help viewer draws it. At most 800 lines of at most 255 bytes, each lying inside the
// buffer; every attribute drawn is a byte of the colours.
#include "fuzz/fuzz_support.h"
#include "tui/help_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk::tui;
  zk::fuzz::QuietPlatform();
  HelpDoc doc;
  HelpColours colours;
  IndexHelpText(doc, zk::fuzz::bytesOf(data, size), colours);
  zk::fuzz::Check(doc.lineCount() <= kMaxHelpLines, "too many lines");
  for (int k = 1; k <= doc.lineCount(); ++k) {
    const std::string_view line = doc.line(k);
    zk::fuzz::Check(line.size() <= static_cast<std::size_t>(kMaxHelpLineLength), "line too long");
    zk::fuzz::Check(line.empty() || (line.data() >= doc.buffer.data() &&
                                     line.data() + line.size() <= doc.buffer.data() + doc.buffer.size()),
                    "line outside the buffer");
    (void)doc.isSectionLine(k);
    WalkHelpLine(line, doc.escapes, colours, doc.startAttr(k), [](char, std::uint8_t) {});
  }
  return 0;
}
