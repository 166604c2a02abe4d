// Test support: the fixture of every test that works on the run's state. Before each test the
// whole run is back at its start-up state (ResetRunState: a fresh set, no source, history,
// journal, axis frame or model contexts, the settings as at start-up).
#pragma once

#include <gtest/gtest.h>

#include "dataset/run_state.h"

namespace zk::test {

class RunStateTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetRunState(); }
};

}  // namespace zk::test
