// Fuzz target: a simulation file read record by record, with its panel blocks collected at the
// size of a 25-line screen, as the player reads it. Records are at most 255 characters and a
// panel keeps at most its lines of at most 78 characters.
#include <string>

#include "fuzz/fuzz_support.h"
#include "keysim/sim_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk::keysim;
  zk::fuzz::QuietPlatform();
  SimReader reader;
  reader.openText(std::string(zk::fuzz::bytesOf(data, size)));
  const int maxLines = panelTextLinesFor(25);
  std::uint16_t interval = 0;
  SimRecord record;
  while (reader.next(record)) {
    zk::fuzz::Check(record.line.size() <= 255, "record longer than 255 characters");
    if (record.kind == SimRecordKind::Interval) parseIntervalRecord(record.line, interval);
    if (record.kind == SimRecordKind::Quiet) quietRecordSwitchesOn(record.line);
    if (record.kind != SimRecordKind::PanelText) continue;
    const SimPanel panel = reader.readPanel(record.line, maxLines);
    zk::fuzz::Check(static_cast<int>(panel.lines.size()) <= maxLines, "panel taller than the screen allows");
    for (const std::string& line : panel.lines) zk::fuzz::Check(line.size() <= kPanelTextWidth, "panel line too wide");
  }
  return 0;
}
