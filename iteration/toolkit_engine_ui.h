// The toolkit's side of the engine's screen record (numerics/engine_ui.h): the value prompt, the
// warning and the message boxes of tui/messages.h, the iteration window of iteration_window.h
// and the key poll of the key input layer. Installed once at start-up and by the tests that
// watch the engine on the screen.
#pragma once

#include "numerics/engine_ui.h"

namespace zk::iteration {

// The record filled with the toolkit's functions (no table redraw).
numerics::EngineUi ToolkitEngineUi();
// Installs it (numerics::InstallEngineUi), keeping a table redraw already registered.
void UseToolkitEngineUi();

}  // namespace zk::iteration
