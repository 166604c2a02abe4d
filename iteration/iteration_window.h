// The iteration window a rotation command shows while it runs: the command title, the sweep
// count, the largest angles of the sweep and of the current step, and the marks of the two
// rotation weights. A toolkit menu record (tui/); the engine writes its fields through
// numerics/engine_ui.h, which toolkit_engine_ui.* fills with these functions.
// Rows and columns count from 1, as the toolkit counts them.
#pragma once

#include <string>
#include <string_view>

#include "dataset/analysis_set.h"

namespace zk::iteration {

// Opens the window for a CP437 title. A "\" in the title splits it over the first two lines
// (the second then replaces the empty line). The frame's top-left corner goes to column 30,
// line 10, moved up or left where the window would not fit. Cursor and text attribute are
// saved (PushPos) and the covered area too (PlaceMenu); CloseIterationWindow puts both back.
// The counters are written in text attribute 0x8F.
void OpenIterationWindow(std::string_view title, const AnalysisOptions& options);
void CloseIterationWindow();
bool iterationWindowOpen();

// Puts the screen under the window back and later draws the window again over what is there
// then, with the same title and empty fields (around a table redraw).
void HideIterationWindow();
void ShowIterationWindowAgain();

// The sweep count, right-aligned in 6 characters at column X+13 of line Y+3.
void ShowIteration(int n);
// sweepMax and stepMax of rotationState() at column X+11 of lines Y+4 and Y+5, 10 wide with
// 4 decimals (degrees).
void ShowAngles();
// Text (CP437) at column X+13 of line Y+3, the field of the sweep count.
void WriteCountField(std::string_view text);

// value right-aligned in `width` characters with `decimals` places, as printf's "%*.*f" writes
// it (a negative value that rounds to zero keeps its "-"; exact binary ties may round away
// from zero). In integer arithmetic: the counters are written after every outer step, and
// printf would cost more than the sums of a small pair.
std::string FormatFixed(double value, int width, int decimals);

// Position of the frame's top-left corner (X, Y) of the open window; 0 when none is open.
int iterationWindowLeft();
int iterationWindowTop();
int iterationWindowWidth();
int iterationWindowHeight();

}  // namespace zk::iteration
