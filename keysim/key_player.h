// The key recorder and the simulation player: the modes Armed, Recording, Replaying, Recorded
// and Simulating of the key input layer (tui/key_input.*, which owns Normal and the dispatch),
// their indicators, and the simulation file played as keys with its panels (sim_panel.*).
//
// Control keys: in Armed, Ctrl+R starts recording and Ctrl+F starts the simulation; Ctrl+E ends
// a recording; in Recorded, Ctrl+P replays it and Ctrl+Z discards it. Esc during a replay stops
// it after the current key; Esc in a panel aborts the simulation.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "keysim/sim_panel.h"
#include "keysim/sim_reader.h"

namespace zk::keysim {

// Keys beyond this many are passed on but not recorded.
inline constexpr std::uint16_t kMaxRecordedKeys = 1024;

struct KeyPlayerState {
  std::array<KeyCode, kMaxRecordedKeys + 1> recording{};  // keys 1..count
  std::uint16_t count = 0;
  // The last key replayed; while simulating, the number of keys delivered from the file.
  std::uint16_t position = 0;
  std::string simulationFile;  // named at start-up, played by Ctrl+F in Armed
  SimReader simulation;
  std::uint16_t intervalMs = 0;  // waited before each simulated key unless quiet
  bool quiet = false;            // no interval, no counter, no panels; kept across simulations
  PanelPacing pacing;
};

KeyPlayerState& keyPlayer();

// Start-up: fresh state, and the modes handed to the key input layer.
void InitKeyPlayer();

// The recorder armed with nothing recorded (the Umgebung "Keys" item, and start-up before a
// simulation). A recording made before is discarded.
void armRecorder();

// Remembers the file and plays it from its first record: the next key request takes its keys
// from there. A file that cannot be read gets a message and leaves the mode as it was (false).
bool startSimulation(std::string_view simFile);

}  // namespace zk::keysim
