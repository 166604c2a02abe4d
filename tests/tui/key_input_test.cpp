// The key input layer: readKeyChar's two halves of an extended key, pushed keys first, the mode
// dispatch that the simulation player plugs into, and the mouse's PollEvent on top of it.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "event_backend.h"
#include "tui/key_input.h"
#include "tui/mouse.h"

namespace zk::tui {
namespace {

class Keys : public ::testing::Test {
 protected:
  void SetUp() override {
    events_ = &test::useEvents(25);
    InitKeyInput();
    SetKeyModeHandler({});
  }
  void TearDown() override { SetKeyModeHandler({}); }
  test::EventBackend& events() { return *events_; }

 private:
  test::EventBackend* events_ = nullptr;
};

TEST_F(Keys, ReadKeyCharSplitsExtendedKeys) {
  struct Case {
    KeyCode key;
    std::vector<unsigned char> chars;
    const char* what;
  } cases[] = {
      {0x1E61, {'a'}, "a plain key is its character"},
      {0x4800, {0, 0x48}, "cursor up: 0, then its scan code"},
      {0x3B00, {0, 0x3B}, "F1"},
      {0x0000, {0, 254}, "character 0 with scan code 0: 0, then 254"},
      {0x011B, {27}, "Esc"},
      {0x2000, {0, 0x20}, "Alt+D"},
  };
  for (const auto& c : cases) events().key(c.key);
  for (const auto& c : cases)
    for (unsigned char expected : c.chars) EXPECT_EQ(readKeyChar(), expected) << c.what;
}

TEST_F(Keys, ReadKeyPairSplitsTheCode) {
  events().key(0x320D);
  unsigned char ch = 0;
  std::uint8_t scan = 0;
  readKeyPair(ch, scan);
  EXPECT_EQ(ch, 13);
  EXPECT_EQ(scan, 0x32);
}

TEST_F(Keys, PolledKeysWaitForTheIdleWait) {
  events().key(0x1E61);
  EXPECT_FALSE(keyAvailable());  // polling alone does not take a key from the script
  EXPECT_FALSE(realKeyPending());
  EXPECT_EQ(readKeyCode(), 0x1E61);
  events().typedAhead({0x011B, 0x1E61});
  platform::waitInput(0);
  EXPECT_TRUE(realKeyPending());
  // Discarding type-ahead the way callers do.
  while (realKeyPending()) readKeyChar();
  EXPECT_FALSE(keyAvailable());
}

TEST_F(Keys, PushedKeyIsTheNextKeyRead) {
  events().key(0x1E61);
  PushKey('5', 0x06);
  EXPECT_TRUE(keyAvailable());
  EXPECT_EQ(readKeyCode(), 0x0635);
  EXPECT_EQ(readKeyCode(), 0x1E61);
}

// A stand-in for the simulation player: keys from its own list.
struct FakePlayer {
  std::deque<KeyCode> keys;
  int reads = 0;
  KeyModeHandler handler() {
    return {[this] { return !keys.empty(); }, [] { return false; },
            [this] {
              ++reads;
              const KeyCode k = keys.front();
              keys.pop_front();
              return k;
            }};
  }
};

TEST_F(Keys, ModesOtherThanNormalGoToTheRegisteredHandler) {
  FakePlayer player;
  player.keys = {0x1F73, 0x2D78};  // s, x
  SetKeyModeHandler(player.handler());
  events().key(0x1E61);
  keyInput().mode = KeyMode::Simulating;
  EXPECT_TRUE(keyAvailable());
  EXPECT_FALSE(realKeyPending());
  EXPECT_EQ(readKeyCode(), 0x1F73);

  // The plot reads the real keyboard while a simulation runs ...
  SaveKeyMode();
  ForceNormalMode();
  EXPECT_EQ(keyInput().mode, KeyMode::Normal);
  EXPECT_EQ(readKeyCode(), 0x1E61);
  // ... and the simulation goes on where it stopped.
  RestoreKeyMode();
  EXPECT_EQ(keyInput().mode, KeyMode::Simulating);
  EXPECT_EQ(readKeyCode(), 0x2D78);
  EXPECT_EQ(player.reads, 2);

  // A pushed key comes before the handler's.
  player.keys = {0x1F73};
  PushKey('q', 0x10);
  EXPECT_EQ(readKeyCode(), 0x1071);
  EXPECT_EQ(readKeyCode(), 0x1F73);
}

TEST_F(Keys, WithoutAHandlerEveryModeReadsTheKeyboard) {
  keyInput().mode = KeyMode::Recorded;
  events().key(0x1E61);
  EXPECT_EQ(readKeyCode(), 0x1E61);
}

TEST_F(Keys, StartUpState) {
  keyInput().mode = KeyMode::Replaying;
  keyInput().lastKey = 0x4800;
  InitKeyInput();
  EXPECT_EQ(keyInput().mode, KeyMode::Normal);
  EXPECT_EQ(keyInput().lastKey, 0xFFFF);
}

class Mouse : public Keys {
 protected:
  void SetUp() override {
    Keys::SetUp();
    ResetMouse();
  }
};

TEST_F(Mouse, PollEventSeesAKey) {
  events().key(0x1E61);
  int kind = 0;
  EXPECT_TRUE(PollEvent(kind));
  EXPECT_EQ(kind, kEventKey);
  EXPECT_EQ(readKeyCode(), 0x1E61);
}

TEST_F(Mouse, ClickWaitsForTheReleaseAndKeepsThePressedButtons) {
  events().mouse(10, 5, 1);
  events().mouse(11, 5, 3);  // the right button joins
  events().mouse(11, 5, 1);
  events().mouse(12, 6, 0);
  int kind = 0;
  EXPECT_TRUE(PollEvent(kind));
  EXPECT_EQ(kind, kEventClick);
  EXPECT_EQ(mouse().buttons, 3);
  EXPECT_EQ(mouse().column, 10);
  EXPECT_EQ(mouse().line, 5);
  EXPECT_TRUE(events().used());
  EXPECT_FALSE(PollEvent(kind));  // the release is not a second click
}

TEST_F(Mouse, PressAndReleaseArrivingTogetherAreOneClick) {
  events().mouse(3, 4, 2);
  events().mouse(3, 4, 0);
  int kind = 0;
  ASSERT_TRUE(PollEvent(kind));
  EXPECT_EQ(kind, kEventClick);
  EXPECT_EQ(mouse().buttons, 2);
}

TEST_F(Mouse, ClickTakenInByAnotherPollIsNotLost) {
  events().click(7, 8, 1);
  platform::waitInput(0);  // takes in the press ...
  int column = 0, line = 0, buttons = 0;
  ReadPosition(column, line, buttons);  // ... and the menu's pointer-following read the release
  EXPECT_EQ(buttons, 0);
  int kind = 0;
  ASSERT_TRUE(PollEvent(kind));
  EXPECT_EQ(kind, kEventClick);
  EXPECT_EQ(mouse().buttons, 1);
  EXPECT_EQ(mouse().column, 7);
  EXPECT_EQ(mouse().line, 8);
}

TEST_F(Mouse, NothingHappeningWaitsIdleAndCallsTheHook) {
  int hookCalls = 0;
  SetIdleHook([&] { ++hookCalls; });
  const int waitsBefore = events().waits;
  int kind = -1;
  EXPECT_FALSE(PollEvent(kind));
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(hookCalls, 1);
  EXPECT_GT(events().waits, waitsBefore);  // an idle wait, not a busy loop
  SetIdleHook(nullptr);
}

TEST_F(Mouse, PositionsInTextCells) {
  EXPECT_TRUE(mouse().present);
  SetPosition(40, 12);
  int column = 0, line = 0, buttons = -1;
  ReadPosition(column, line, buttons);
  EXPECT_EQ(column, 40);
  EXPECT_EQ(line, 12);
  EXPECT_EQ(buttons, 0);
  ShowPointer();
  EXPECT_TRUE(mouse().pointerShown);
  HidePointer();
  EXPECT_FALSE(mouse().pointerShown);
}

}  // namespace
}  // namespace zk::tui
