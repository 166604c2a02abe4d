// Start-up step of the keystroke-simulation subsystem inside zelkoran: hands the key-token
// decoder (key_tokens.*) to the platform so that headless key files use the simulation format,
// and the recorder and player modes (key_player.*) to the key input layer.
#pragma once

namespace zk::keysim {

// Called once at start-up, before the first key is read.
void InitKeySim();

}  // namespace zk::keysim
