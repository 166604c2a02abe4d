// The recorder and simulation modes of the key input layer; see key_player.h. The records of
// the simulation file are read by sim_reader.*, the panels shown by sim_panel.*.
#include "keysim/key_player.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "tui/key_input.h"
#include "tui/messages.h"
#include "tui/screen.h"
#include "tui/menu_text.h"
#include "tui/stacks.h"
#include "tui/status_line.h"

namespace zk::keysim {

namespace {

using tui::KeyMode;

constexpr unsigned char kCtrlE = key::ctrl('E'), kCtrlF = key::ctrl('F'), kCtrlP = key::ctrl('P'),
                        kCtrlR = key::ctrl('R'), kCtrlZ = key::ctrl('Z'), kEsc = key::kEsc;
constexpr KeyCode kEndOfSimulationKey = 0x0020;  // a space hands an open dialog back
constexpr int kClickHz = 100, kClickMs = 20;
constexpr std::uint8_t kCounterAttr = 0x71;

KeyMode& mode() { return tui::keyInput().mode; }

std::string number(unsigned value, int columns) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%*u", columns, value);
  return buf;
}

// Modes 1 to 4 mark line 1, column 1 in the text attribute in force.
std::string recorderIndicator(const KeyPlayerState& s) {
  switch (mode()) {
    case KeyMode::Armed: return "^R   ";
    case KeyMode::Recording: return s.count < kMaxRecordedKeys ? "^E" + number(s.count + 1u, 3) : "^Evoll";
    // One blank more, so that no digit of a longer indicator before stays behind.
    case KeyMode::Replaying: return "!" + number(s.position + 1u, 3) + " ";
    case KeyMode::Recorded: return "^P" + number(s.count, 3);
    default: return {};
  }
}

// The indicator of the mode; while simulating, the key counter on the bottom line and the
// interval before the key.
void drawIndicator(KeyPlayerState& s) {
  tui::PushPos();
  if (mode() == KeyMode::Simulating) {
    if (!s.quiet) {
      tui::WriteAt(1, tui::screenLines(), "KEY:" + number(s.position + 1u, 4), kCounterAttr);
      platform::present();
      if (s.intervalMs > 0) platform::delayMs(s.intervalMs);
    }
  } else {
    tui::GotoXY(1, 1);
    tui::WriteText(recorderIndicator(s));
    if (mode() == KeyMode::Replaying) platform::present();
  }
  tui::PopPos();
}

// The key counter on the bottom line goes: the status line is drawn again.
void endSimulation(KeyPlayerState& s) {
  s.simulation.close();
  mode() = KeyMode::Normal;
  tui::RedrawStatusLine();
}

// " Simulationsdatei NAME.SIM " above the reason, on a line of its own.
void reportSimulationFile(const std::string& path, const char* reasonUtf8) {
  const platform::PathParts parts = platform::splitPath(path);
  tui::ShowMessage(cp(" Simulationsdatei ") + tui::Verbatim(parts.name + parts.ext) + " ", "\\", cp(reasonUtf8));
}

bool startNamedSimulation(KeyPlayerState& s) {
  if (s.simulationFile.empty()) {
    tui::ShowText(cp(" Keine Simulationsdatei angegeben "));
    return false;
  }
  if (!platform::fileExists(s.simulationFile)) {
    reportSimulationFile(s.simulationFile, " nicht gefunden ");
    return false;
  }
  if (!s.simulation.open(s.simulationFile)) {
    reportSimulationFile(s.simulationFile, " kann nicht gelesen werden ");
    return false;
  }
  mode() = KeyMode::Simulating;
  s.intervalMs = 0;
  return true;
}

KeyCode fetchArmed(KeyPlayerState& s) {
  const KeyCode key = tui::readRealKey();
  if (tui::keyChar(key) == kCtrlR) {
    mode() = KeyMode::Recording;
    return tui::readKeyCode();
  }
  if (tui::keyChar(key) == kCtrlF) startNamedSimulation(s);
  return key;
}

KeyCode fetchRecording(KeyPlayerState& s) {
  const KeyCode key = tui::readRealKey();
  if (tui::keyChar(key) == kCtrlE) {
    mode() = KeyMode::Recorded;
    return tui::readKeyCode();
  }
  if (s.count < kMaxRecordedKeys) {
    s.recording[++s.count] = key;
    platform::tone(kClickHz, kClickMs);
  }
  return key;
}

KeyCode fetchReplaying(KeyPlayerState& s) {
  if (s.position >= s.count) {
    mode() = KeyMode::Recorded;
    return tui::readKeyCode();
  }
  const KeyCode key = s.recording[++s.position];
  // Keys typed meanwhile are dropped; an Esc among them ends the replay after this key.
  while (tui::realKeyWaiting())
    if (tui::keyChar(tui::readRealKey()) == kEsc) s.position = static_cast<std::uint16_t>(s.count + 1);
  return key;
}

KeyCode fetchRecorded(KeyPlayerState& s) {
  const KeyCode key = tui::readRealKey();
  if (tui::keyChar(key) == kCtrlP) {
    s.position = 0;
    mode() = KeyMode::Replaying;
    return tui::readKeyCode();
  }
  if (tui::keyChar(key) == kCtrlZ) {
    mode() = KeyMode::Normal;
    s.count = 0;
    s.position = 0;
    return tui::readKeyCode();
  }
  return key;
}

// Shows the panel whose first line was just read; the line that ended the block is next.
void showPanel(KeyPlayerState& s, const std::string& firstLine) {
  const SimPanel panel = s.simulation.readPanel(firstLine, panelTextLinesFor(tui::screenLines()));
  const PanelLayout layout = layoutPanel(panel, tui::screenLines());
  if (runPanel(layout, s.pacing) == PanelResult::Aborted) {
    endSimulation(s);
    tui::ShowText(cp(" Abbruch der Demonstration durch Benutzer "));
  }
}

KeyCode fetchSimulating(KeyPlayerState& s) {
  SimRecord record;
  while (mode() == KeyMode::Simulating) {
    if (s.simulation.atEnd() || !s.simulation.next(record)) {
      endSimulation(s);
      return kEndOfSimulationKey;
    }
    switch (record.kind) {
      case SimRecordKind::Keys:
        ++s.position;
        return record.key;
      case SimRecordKind::PanelText:
        // While quiet the panel lines are passed over one by one as ignored records.
        if (!s.quiet) showPanel(s, record.line);
        break;
      case SimRecordKind::Interval: parseIntervalRecord(record.line, s.intervalMs); break;
      case SimRecordKind::Quiet: s.quiet = quietRecordSwitchesOn(record.line); break;
      default: break;
    }
  }
  // A panel aborted: the request goes to the keyboard.
  return tui::readKeyCode();
}

KeyCode readPlayerKey() {
  KeyPlayerState& s = keyPlayer();
  drawIndicator(s);
  switch (mode()) {
    case KeyMode::Armed: return fetchArmed(s);
    case KeyMode::Recording: return fetchRecording(s);
    case KeyMode::Replaying: return fetchReplaying(s);
    case KeyMode::Recorded: return fetchRecorded(s);
    case KeyMode::Simulating: return fetchSimulating(s);
    case KeyMode::Normal: break;
  }
  return tui::readRealKey();
}

bool playerKeyAvailable() {
  KeyPlayerState& s = keyPlayer();
  switch (mode()) {
    case KeyMode::Replaying:
      if (s.position < s.count) return true;
      mode() = KeyMode::Recorded;
      return false;
    case KeyMode::Simulating:
      if (!s.simulation.atEnd()) return true;
      endSimulation(s);
      return false;
    default: return tui::realKeyWaiting();
  }
}

bool playerRealKeyPending() {
  if (mode() == KeyMode::Replaying || mode() == KeyMode::Simulating) return false;
  return tui::realKeyWaiting();
}

}  // namespace

KeyPlayerState& keyPlayer() {
  static KeyPlayerState s;
  return s;
}

void InitKeyPlayer() {
  keyPlayer() = KeyPlayerState{};
  tui::SetKeyModeHandler({playerKeyAvailable, playerRealKeyPending, readPlayerKey});
}

void armRecorder() {
  KeyPlayerState& s = keyPlayer();
  s.count = 0;
  s.position = 0;
  mode() = KeyMode::Armed;
}

bool startSimulation(std::string_view simFile) {
  KeyPlayerState& s = keyPlayer();
  s.simulationFile = std::string(simFile);
  return startNamedSimulation(s);
}

}  // namespace zk::keysim
