// Fuzz target: the terminal's input bytes decoded into keys, mouse events and replies, item by
// item as the terminal backend does, the last item with flush. Every step consumes at least one
// byte and never more than it was given, so decoding always ends.
#include "fuzz/fuzz_support.h"
#include "platform/term_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zk::platform;
  std::string_view bytes = zk::fuzz::bytesOf(data, size);
  DecoderState state;
  if (!bytes.empty()) state.eraseByte = static_cast<unsigned char>(bytes.front() & 1 ? 0x7F : 0x08);
  while (!bytes.empty()) {
    DecodeStep step = decodeTerminalInput(bytes, state, false);
    if (step.status == DecodeStatus::NeedMore) step = decodeTerminalInput(bytes, state, true);
    zk::fuzz::Check(step.status != DecodeStatus::NeedMore, "flush still waits for more");
    zk::fuzz::Check(step.length >= 1 && step.length <= bytes.size(), "step length");
    if (step.input.kind == TermInput::Kind::Mouse)
      zk::fuzz::Check(step.input.col >= 0 && step.input.row >= 0, "mouse cell");
    bytes.remove_prefix(step.length);
  }
  return 0;
}
