// A fixture for toolkit tests: a fresh script backend, the toolkit's modules started as at
// program start, and a patterned screen, so that any cell a box fails to restore shows.
#pragma once

#include <gtest/gtest.h>

#include "script_backend.h"
#include "tui/colours.h"
#include "tui/key_input.h"
#include "tui/line_editor.h"
#include "tui/messages.h"
#include "tui/mouse.h"
#include "tui/screen.h"
#include "tui/stacks.h"

namespace zk::test {

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override { start(25); }
  void TearDown() override { EXPECT_TRUE(script->used()) << script->left() << " script items left over"; }

  void start(int lines) {
    script = &useScript(lines);
    tui::InitVideoInfo();
    tui::InitStacks();
    tui::ResetMouse();
    tui::InitKeyInput();
    tui::InitColours(false);
    tui::InitLineEditor();
    tui::setMessageObserver(nullptr);
    tui::SetTextAttr(0x07);
    fillPattern();
  }

  ScriptBackend* script = nullptr;
};

}  // namespace zk::test
