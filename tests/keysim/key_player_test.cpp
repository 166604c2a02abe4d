// The key recorder and the simulation player, driven by a headless key file on the virtual
// clock: the modes with their control keys and indicators, recording and replaying, Esc in a
// replay, simulation files with intervals, quiet mode, panels with countdown, hold and abort.
#include "keysim/key_player.h"

#include <gtest/gtest.h>

#include "tests/keysim/key_printing.h"
#include "tests/keysim/player_fixture.h"

namespace zk::keysim {
namespace {

using tui::KeyMode;

std::vector<Key> keysOf(const char* tokensUtf8) {
  std::vector<Key> out;
  for (KeyCode k : decodeKeyLine(cp(tokensUtf8))) out.push_back(k);
  return out;
}

std::vector<Key> readKeys(std::size_t n) {
  std::vector<Key> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(tui::readKeyCode());
  return out;
}

// ---- recorder modes -------------------------------------------------------------------------

struct ModeCase {
  const char* what;
  bool armed;               // armRecorder before the first read
  const char* typed;        // the real keyboard, one key per idle wait
  const char* delivered;    // what the program reads, as tokens
  KeyMode mode;             // the mode afterwards
  const char* indicator;    // line 1, columns 1-5 after the last read (nullptr: not checked)
};

class RecorderModes : public PlayerTest {};

TEST_F(RecorderModes, ControlKeysIndicatorsAndDeliveredKeys) {
  const ModeCase cases[] = {
      {"Normal passes every key, Ctrl+R included, and draws nothing", false, "^Ra.", "^Ra.",
       KeyMode::Normal, "     "},
      {"Armed passes keys and shows ^R", true, "a.b.", "a.b.", KeyMode::Armed, "^R   "},
      {"Ctrl+R starts recording and is not delivered", true, "^Ra.b.", "a.b.", KeyMode::Recording,
       "^E  2"},
      {"Ctrl+E ends the recording and is not delivered", true, "^Ra.^Eb.", "a.b.", KeyMode::Recorded,
       "^P  1"},
      {"Ctrl+P replays from the first recorded key", true, "^Ra.b.^E^P", "a.b.a.b.", KeyMode::Replaying,
       "!  2 "},
      {"the replay done, real keys pass in Recorded", true, "^Ra.^E^Px.", "a.a.x.", KeyMode::Recorded,
       "^P  1"},
      {"Ctrl+Z discards the recording and goes Normal", true, "^Ra.^E^Zx.", "a.x.", KeyMode::Normal,
       nullptr},
      {"Ctrl+P outside Recorded is an ordinary key", true, "^P", "^P", KeyMode::Armed, "^R   "},
      {"a replay survives and can be started again", true, "^Ra.^E^P^P", "a.a.a.", KeyMode::Replaying,
       "!  1 "},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.what);
    start(std::string(":") + cp(c.typed) + "\n");
    tui::ClrScr();
    if (c.armed) armRecorder();
    const std::vector<Key> expected = keysOf(c.delivered);
    EXPECT_EQ(readKeys(expected.size()), expected);
    EXPECT_EQ(mode(), c.mode);
    if (c.indicator) {
      EXPECT_EQ(screenText(1, 1, 5), c.indicator);
    }
  }
}

TEST_F(RecorderModes, TheIndicatorIsSeenWhileWaitingAndTheCursorStays) {
  start(":^Ra.\n");
  armRecorder();
  tui::GotoXY(40, 10);
  EXPECT_EQ(Key(tui::readKeyCode()), Key(0x1E61));
  ASSERT_EQ(backend->seen.size(), 2u);
  EXPECT_EQ(seenText(backend->seen[0], 1, 1, 5), "^R   ");
  EXPECT_EQ(seenText(backend->seen[1], 1, 1, 5), "^E  1");
  EXPECT_EQ(tui::WhereX(), 40);
  EXPECT_EQ(tui::WhereY(), 10);
}

TEST_F(RecorderModes, RecordingThenReplayingGivesTheSameKeys) {
  // Plain, capital, umlaut, extended, Alt, Ctrl, Esc and Enter keys.
  const char* typed = "a.Z.ä.·G·Q√D^M^[1. .";
  start(std::string(":^R") + cp(typed) + "^E^P\n");
  armRecorder();
  const std::vector<Key> keys = keysOf(typed);
  EXPECT_EQ(readKeys(keys.size()), keys);
  EXPECT_EQ(keyPlayer().count, keys.size());
  EXPECT_EQ(readKeys(keys.size()), keys);
  EXPECT_EQ(mode(), KeyMode::Replaying);
  EXPECT_FALSE(tui::keyAvailable());  // all delivered: back to Recorded
  EXPECT_EQ(mode(), KeyMode::Recorded);
}

TEST_F(RecorderModes, AReplayReadsNoRealKeys) {
  start(":^Ra.b.^E^P\n");
  armRecorder();
  readKeys(3);  // a, b recorded; a replayed
  EXPECT_EQ(mode(), KeyMode::Replaying);
  EXPECT_TRUE(tui::keyAvailable());
  EXPECT_FALSE(tui::realKeyPending());
}

TEST_F(RecorderModes, EscDuringAReplayStopsAfterTheCurrentKey) {
  start(":^Ra.b.c.^E^P\n!^[\n:x.\n");
  armRecorder();
  EXPECT_EQ(readKeys(4), keysOf("a.b.c.a."));
  platform::waitInput(0);  // the user types Esc while the replay runs
  EXPECT_EQ(Key(tui::readKeyCode()), keysOf("b.")[0]);  // the current key still comes
  EXPECT_FALSE(tui::keyAvailable());
  EXPECT_EQ(mode(), KeyMode::Recorded);
  EXPECT_EQ(Key(tui::readKeyCode()), keysOf("x.")[0]);  // then the real keyboard
}

TEST_F(RecorderModes, RecordingHoldsAtMost1024Keys) {
  // 1030 keys on lines of 100 (a key line holds at most 127).
  std::string file = ":^R\n";
  std::vector<Key> all;
  for (int line = 0; line < 11; ++line) {
    std::string tokens;
    for (int i = 0; i < 100 && all.size() + static_cast<std::size_t>(i) < 1030; ++i) tokens += static_cast<char>('a' + i % 26) + std::string(".");
    file += ":" + tokens + "\n";
    for (Key k : keysOf(tokens.c_str())) all.push_back(k);
  }
  ASSERT_EQ(all.size(), 1030u);
  start(file + ":^E^P\n");
  armRecorder();
  EXPECT_EQ(readKeys(all.size()), all);  // every key typed is delivered
  EXPECT_EQ(screenText(1, 1, 6), "^Evoll");
  EXPECT_EQ(keyPlayer().count, kMaxRecordedKeys);
  const std::vector<Key> first(all.begin(), all.begin() + kMaxRecordedKeys);
  EXPECT_EQ(readKeys(first.size()), first);
  EXPECT_FALSE(tui::keyAvailable());
}

TEST_F(RecorderModes, CtrlFWithoutASimulationFileKeepsTheRecorderArmed) {
  start(":^F\n");
  armRecorder();
  EXPECT_EQ(Key(tui::readKeyCode()), keysOf("^F")[0]);
  EXPECT_EQ(mode(), KeyMode::Armed);
  EXPECT_EQ(messages, std::vector<std::string>{" Keine Simulationsdatei angegeben "});
}

// ---- simulation -----------------------------------------------------------------------------

class Simulation : public PlayerTest {};

TEST_F(Simulation, PlaysKeysPassesOverOtherRecordsAndHandsBackWithASpace) {
  start(":r.\n");
  const std::string sim = simFile({"; Kommentar", "", ":H.a.", "-", "xyz", ":l.;Rest", ":·H"});
  armRecorder();
  ASSERT_TRUE(startSimulation(sim));
  EXPECT_EQ(mode(), KeyMode::Simulating);
  EXPECT_TRUE(tui::keyAvailable());
  EXPECT_FALSE(tui::realKeyPending());
  EXPECT_EQ(readKeys(4), keysOf("H.a.l.·H"));  // the last line's key is not lost
  EXPECT_EQ(keyPlayer().position, 4);
  // The counter shows the number of the key being asked for, on the bottom line.
  EXPECT_EQ(screenText(25, 1, 8), "KEY:   4");
  EXPECT_EQ(tui::GetCell(25, 1) >> 8, 0x71);
  EXPECT_EQ(Key(tui::readKeyCode()), Key(0x0020));  // the end of the file: one space
  EXPECT_EQ(mode(), KeyMode::Normal);
  EXPECT_FALSE(keyPlayer().simulation.isOpen());
  EXPECT_EQ(Key(tui::readKeyCode()), keysOf("r.")[0]);  // then the real keyboard
  EXPECT_TRUE(backend->seen.size() == 1u);               // waited only for the real key
}

TEST_F(Simulation, KeyAvailableAtTheEndEndsTheSimulation) {
  start("");
  ASSERT_TRUE(startSimulation(simFile({":a."})));
  EXPECT_TRUE(tui::keyAvailable());
  tui::readKeyCode();
  EXPECT_FALSE(tui::keyAvailable());
  EXPECT_EQ(mode(), KeyMode::Normal);
}

TEST_F(Simulation, WaitsTheIntervalBeforeEachKey) {
  start("");
  ASSERT_TRUE(startSimulation(simFile({":a.", "|300 ms", ":b.c.", "|zwei", ":d."})));
  const std::uint64_t t0 = platform::nowMs();
  tui::readKeyCode();
  EXPECT_EQ(platform::nowMs() - t0, 0u);  // a simulation starts without an interval
  tui::readKeyCode();                     // the interval record is read on the way to b
  EXPECT_EQ(platform::nowMs() - t0, 0u);
  tui::readKeyCode();  // c: waited before it
  EXPECT_EQ(platform::nowMs() - t0, 300u);
  tui::readKeyCode();  // d: "|zwei" is no number, the interval stays
  EXPECT_EQ(platform::nowMs() - t0, 600u);
  EXPECT_TRUE(backend->seen.empty());
}

TEST_F(Simulation, QuietSkipsPanelsIntervalsAndTheCounter) {
  start("");
  ASSERT_TRUE(startSimulation(simFile({"Q+", "|500", "\"33Hallo", "\"Welt", "-", ":a.b.", "q-", ":c."})));
  const std::uint64_t t0 = platform::nowMs();
  EXPECT_EQ(Key(tui::readKeyCode()), keysOf("a.")[0]);
  EXPECT_TRUE(keyPlayer().quiet);
  tui::ClrScr();
  EXPECT_EQ(Key(tui::readKeyCode()), keysOf("b.")[0]);
  EXPECT_EQ(screenText(25, 1, 8), "        ");  // no counter
  EXPECT_EQ(Key(tui::readKeyCode()), keysOf("c.")[0]);
  EXPECT_EQ(platform::nowMs() - t0, 0u);  // no interval, no panel time
  EXPECT_TRUE(backend->seen.empty());     // no panel waited for anything
  EXPECT_EQ(Key(tui::readKeyCode()), Key(0x0020));
  EXPECT_EQ(platform::nowMs() - t0, 500u);  // quiet off again: the interval is back
}

TEST_F(Simulation, QuietIsKeptWhenTheNextSimulationStarts) {
  start("");
  const std::string sim = simFile({"Q+", ":a."});
  ASSERT_TRUE(startSimulation(sim));
  tui::readKeyCode();
  tui::readKeyCode();  // the end
  ASSERT_TRUE(startSimulation(sim));
  EXPECT_TRUE(keyPlayer().quiet);
}

TEST_F(Simulation, CtrlFInArmedPlaysTheFileNamedBefore) {
  start(":^Fz.\n");
  const std::string sim = simFile({":a."});
  ASSERT_TRUE(startSimulation(sim));
  EXPECT_EQ(readKeys(2), (std::vector<Key>{keysOf("a.")[0], Key(0x0020)}));
  armRecorder();
  EXPECT_EQ(Key(tui::readKeyCode()), keysOf("^F")[0]);  // Ctrl+F itself is delivered
  EXPECT_EQ(mode(), KeyMode::Simulating);
  EXPECT_EQ(Key(tui::readKeyCode()), keysOf("a.")[0]);
}

TEST_F(Simulation, AFileThatIsNotThereGetsAMessageAndChangesNothing) {
  start("");
  armRecorder();
  EXPECT_FALSE(startSimulation(tempPath("FEHLT.SIM")));
  EXPECT_EQ(mode(), KeyMode::Armed);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("nicht gefunden"), std::string::npos);
}

TEST_F(Simulation, ForcedNormalReadsTheKeyboardAndTheSimulationGoesOnAfterwards) {
  start(":x.\n");
  ASSERT_TRUE(startSimulation(simFile({":a.b."})));
  EXPECT_EQ(Key(tui::readKeyCode()), keysOf("a.")[0]);
  tui::SaveKeyMode();
  tui::ForceNormalMode();
  EXPECT_EQ(Key(tui::readKeyCode()), keysOf("x.")[0]);
  tui::RestoreKeyMode();
  EXPECT_EQ(Key(tui::readKeyCode()), keysOf("b.")[0]);
}

// ---- panels ---------------------------------------------------------------------------------

class Panels : public PlayerTest {
 protected:
  // Ticks passed while `f` ran.
  template <class F>
  static std::uint32_t ticksOf(F f) {
    const std::uint32_t t0 = platform::ticks();
    f();
    return platform::ticks() - t0;
  }
  void patternScreen() {
    for (int l = 1; l <= 25; ++l)
      for (int c = 1; c <= 80; ++c)
        tui::PutCell(l, c, static_cast<std::uint16_t>(((l * 7 + c) % 90 + 33) | (((l + c) % 7 + 1) << 8)));
  }
  std::vector<std::uint16_t> cells() const {
    const auto& s = platform::screen();
    return {s.cells(), s.cells() + s.lines() * 80};
  }
};

TEST_F(Panels, StaysFiveTimesTheFactorTicksPerRowEachPanelOneStepShorter) {
  start("");
  // Three text lines: five rows with the frame.
  const std::vector<std::string> panel = {"\"33Eins", "\"Zwei", "\"Drei", "-"};
  std::vector<std::string> lines;
  for (int i = 0; i < 5; ++i) {
    lines.insert(lines.end(), panel.begin(), panel.end());
    lines.push_back(":" + std::string(1, static_cast<char>('a' + i)) + ".");
  }
  ASSERT_TRUE(startSimulation(simFile(lines)));
  const std::uint32_t expected[] = {200, 175, 150, 125, 125};  // factor 8, 7, 6, 5, then 5
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    KeyCode k = 0;
    const std::uint32_t t = ticksOf([&] { k = tui::readKeyCode(); });
    EXPECT_GE(t, expected[i]);
    EXPECT_LE(t, expected[i] + 1);
    EXPECT_EQ(tui::keyChar(k), 'a' + i);
  }
}

TEST_F(Panels, IsFramedPlacedCountsDownAndPutsTheScreenBack) {
  start("");
  ASSERT_TRUE(startSimulation(simFile({"\"32Erste Zeile", "\" zweite", "-", ":a."})));
  patternScreen();
  const auto before = cells();
  EXPECT_EQ(tui::keyChar(tui::readKeyCode()), 'a');
  ASSERT_FALSE(backend->seen.empty());
  const std::string& first = backend->seen.front();
  // Centred across, at the bottom: 4 rows, width 13 -> column 34, line 22.
  EXPECT_EQ(seenText(first, 22, 34, 46), "┌───────H[ ]┐");
  EXPECT_EQ(seenText(first, 23, 34, 46), "│Erste Zeile│");
  EXPECT_EQ(seenText(first, 24, 34, 46), "│ zweite    │");
  EXPECT_EQ(seenText(first, 25, 34, 46), "└─────.. 8 s┘");  // 160 ticks: 8 s at first
  EXPECT_EQ(seenText(backend->seen.back(), 25, 34, 46), "└─────.. 1 s┘");
  // The screen under the panel is back; only the counter line differs.
  auto after = cells();
  for (int c = 0; c < 8; ++c) after[24 * 80 + c] = before[24 * 80 + c];
  EXPECT_EQ(after, before);
}

TEST_F(Panels, AnyKeyClosesThePanelAtOnceAndIsNotDelivered) {
  start(":x.\n");
  ASSERT_TRUE(startSimulation(simFile({"\"33Hallo", "-", "\"33Noch", "-", ":a."})));
  const std::uint32_t t = ticksOf([] { EXPECT_EQ(tui::keyChar(tui::readKeyCode()), 'a'); });
  // The first panel closed by x at once (factor back to 8, then 7), the second ran out: 3 rows x 35.
  EXPECT_EQ(keyPlayer().pacing.factor, 6);
  EXPECT_GE(t, 105u);
  EXPECT_LE(t, 106u);
}

TEST_F(Panels, HHoldsEveryPanelUntilTheNextKey) {
  start(":H.x.y.\n");
  ASSERT_TRUE(startSimulation(simFile({"\"33Eins", "-", ":a.", "\"33Zwei", "-", ":b."})));
  const std::uint32_t t = ticksOf([] { EXPECT_EQ(readKeys(2), keysOf("a.b.")); });
  EXPECT_LE(t, 1u);  // only the typing took time: the panels waited for keys
  EXPECT_TRUE(keyPlayer().pacing.hold);
  ASSERT_EQ(backend->seen.size(), 3u);  // H, x (first panel), y (second panel)
  // Centred 3-row panel of width 9: column 36, line 12.
  EXPECT_EQ(seenText(backend->seen[0], 12, 36, 44), "┌───H[ ]┐");
  EXPECT_EQ(seenText(backend->seen[1], 12, 36, 44), "┌───H[√]┐");
  EXPECT_EQ(seenText(backend->seen[1], 14, 36, 44), "└─ <Key>┘");
  EXPECT_EQ(seenText(backend->seen[2], 12, 36, 44), "┌───H[√]┐");
  EXPECT_EQ(seenText(backend->seen[2], 13, 36, 44), "│Zwei   │");
}

TEST_F(Panels, HAgainRestartsTheCountdown) {
  start(":H.H.\n");
  ASSERT_TRUE(startSimulation(simFile({"\"33Eins", "-", ":a."})));
  const std::uint32_t t = ticksOf([] { tui::readKeyCode(); });
  EXPECT_FALSE(keyPlayer().pacing.hold);
  // After the second H the panel runs its full time again with factor 8: 3 rows x 40 ticks.
  EXPECT_GE(t, 120u);
  EXPECT_LE(t, 122u);
  EXPECT_EQ(seenText(backend->seen[2], 12, 36, 44), "┌───H[ ]┐");
}

TEST_F(Panels, EscAbortsWithTheMessageAndHandsOverToTheKeyboard) {
  start(":^[z.\n");
  ASSERT_TRUE(startSimulation(simFile({":a.", "\"11Demo", "-", ":b."})));
  patternScreen();
  EXPECT_EQ(tui::keyChar(tui::readKeyCode()), 'a');
  const auto before = cells();
  EXPECT_EQ(Key(tui::readKeyCode()), keysOf("z.")[0]);
  EXPECT_EQ(messages, std::vector<std::string>{" Abbruch der Demonstration durch Benutzer "});
  EXPECT_EQ(mode(), KeyMode::Normal);
  EXPECT_FALSE(keyPlayer().simulation.isOpen());
  auto after = cells();
  for (int c = 0; c < 8; ++c) after[24 * 80 + c] = before[24 * 80 + c];  // the counter
  EXPECT_EQ(after, before);
}

TEST_F(Panels, KeysTypedBetweenPanelsAreDroppedWhenTheNextPanelOpens) {
  start("!x.y.\n:z.\n");
  ASSERT_TRUE(startSimulation(simFile({":a.", "\"33Hallo", "-", ":b."})));
  platform::waitInput(0);  // x and y typed ahead while the simulation runs
  EXPECT_FALSE(tui::realKeyPending());
  EXPECT_EQ(readKeys(2), keysOf("a.b."));  // the panel dropped x, y; z then closed it
  EXPECT_EQ(keyPlayer().pacing.factor, 7);
}

TEST_F(Panels, APanelAtTheEndOfTheFileIsShownThenTheSimulationEnds) {
  start("");
  ASSERT_TRUE(startSimulation(simFile({"\"33Ende"})));
  const std::uint32_t t = ticksOf([] { EXPECT_EQ(Key(tui::readKeyCode()), Key(0x0020)); });
  EXPECT_GE(t, 120u);
  EXPECT_EQ(mode(), KeyMode::Normal);
}

}  // namespace
}  // namespace zk::keysim
