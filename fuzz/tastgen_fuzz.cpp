// Fuzz target: a keystroke script compiled by tastgen's pass, and the simulation lines it gives
// read back by the simulation reader, as zelkoran reads tastgen's output. No compiled line holds
// a line feed (a lone carriage return is kept as text, as the reader keeps it).
#include <string>

#include "fuzz/fuzz_support.h"
#include "keysim/sim_reader.h"
#include "keysim/tastgen_compiler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk::keysim;
  zk::fuzz::QuietPlatform();
  const std::string script = tastgen::scriptAsCp437(std::string(zk::fuzz::bytesOf(data, size)));
  const tastgen::CompileResult result = tastgen::compileScript(tastgen::splitScriptLines(script));
  std::string sim;
  for (const std::string& line : result.lines) {
    zk::fuzz::Check(line.find('\n') == std::string::npos, "line feed inside a compiled line");
    sim += line + "\r\n";
  }
  SimReader reader;
  reader.openText(sim);
  SimRecord record;
  while (reader.next(record))
    if (record.kind == SimRecordKind::PanelText) reader.readPanel(record.line, kMaxPanelTextLines);
  return 0;
}
