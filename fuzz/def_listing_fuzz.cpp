// Fuzz target: a definition listing parsed into a pair layout. A parsed layout has 1..200
// variables, each in a record of the case and with columns 1 <= start <= end.
#include "fuzz/fuzz_support.h"
#include "input/def_listing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk;
  fuzz::QuietPlatform();
  input::PairLayout layout;
  const input::DefResult result = input::ParseDef(fuzz::bytesOf(data, size), layout);
  (void)input::DefProblemText(result);
  if (!result.ok()) return 0;
  fuzz::Check(!layout.vars.empty() && layout.vars.size() <= static_cast<std::size_t>(kMaxVars), "variable count");
  for (const input::PairVariable& v : layout.vars) {
    fuzz::Check(v.record >= 1 && v.record <= layout.recordsPerCase, "record of a variable");
    fuzz::Check(v.startCol >= 1 && v.startCol <= v.endCol, "columns of a variable");
  }
  return 0;
}
