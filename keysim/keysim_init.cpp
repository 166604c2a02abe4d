// Start-up step of the simulation subsystem; the token format itself is in key_tokens.*, the
// modes in key_player.*.
#include "keysim/keysim_init.h"

#include "keysim/key_player.h"
#include "keysim/key_tokens.h"
#include "platform/platform.h"

namespace zk::keysim {

void InitKeySim() {
  platform::setKeyLineDecoder(decodeKeyLine);
  InitKeyPlayer();
}

}  // namespace zk::keysim
