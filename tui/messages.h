// Messages, questions and inputs: the "Meldung" box, notes, yes/no questions in warning colours,
// file-name and value prompts with the line editor (line_editor.*). All texts are CP437. The
// boxes save what they cover and put it back exactly. The file-name questions built on them
// are file_questions.*.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tui/file_questions.h"

namespace zk::tui {

// Box texts are menu texts; outside text in them goes between verbatim marks (Verbatim in
// menu_text.h). A line wider than the screen allows loses its middle (of its longest outside
// text, usually a path) to "...".
// The three parts are joined into the box's lines between the title "Meldung" and " OK (√)".
void ShowMessage(std::string_view text1, std::string_view text2, std::string_view text3);
void ShowText(std::string_view text);  // ShowMessage(text, "", "")
// The box text with a blank at the end of every line that lacks one, so that no line of a text
// made of parts (a reader's reason, a path) runs into the right frame.
std::string WithRightMargin(std::string_view text);
void ShowNote(std::string_view text);  // first line of text is the title
// The message of a result that has a table (a test, a model's fit): the text, then the line
// kResultMessageKeys instead of "OK". True when the table is to open (Enter, a left click or any
// other key), false for ESC or the right button: the message alone was wanted. With an observer
// set it answers true.
inline constexpr char kResultMessageKeys[] = " Enter: Tabelle  ESC: nur Meldung ";  // a blank before the frame
bool ShowResultMessage(std::string_view text);

// The box for graphics that cannot be shown, with the system's reason (the plot, the viewer).
void ShowGraphicsFailure(std::string_view error);
// Saves the text screen and switches to graphics. When graphics cannot be opened, shows the
// failure box, brings the text screen back and returns false.
bool EnterGraphicsScreen();

// Grid questions in warning colours; the result is the chosen hot key (27 for ESC).
char Confirm(std::string_view title, std::string_view text);
char ConfirmWarning(std::string_view text);
bool ConfirmOverwrite();  // true when a "J" was chosen

// False on ESC (the name or text is then unchanged).
bool InputFileName(std::string_view prompt, std::string& name);
bool InputValue(std::string& text, std::string_view prompt, int width, int column, int row);
// Drops waiting real keys, then reads keys until Enter.
void WaitEnter();
// Drops waiting real keys, then waits for any key or click (the key 5 dumps the screen first).
void WaitKey();

// A one-line note for the status line (the last screen line), in the colours of the "Meldung"
// box: posted by a command, written over the status line by the next DrawPostedStatusNote (the
// status line drawers call it last) and then gone. Observers see it like every message.
void PostStatusNote(std::string_view text);
void DrawPostedStatusNote(int line);
const std::string& PostedStatusNote();  // "" when none waits

// Tests and logs see every message, note and question text as it is shown (the parts joined,
// lines fitted, without verbatim marks).
// While an observer is set it stands in for the user: no box is drawn, messages return at
// once, questions answer ESC (27, false) and inputs are cancelled, so code under test that
// reports something never waits for a key.
using MessageObserver = std::function<void(std::string_view text)>;
void setMessageObserver(MessageObserver observer);
void notifyMessageObserver(std::string_view text);

}  // namespace zk::tui
