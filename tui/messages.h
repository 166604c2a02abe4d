// Messages, questions and inputs: the "Meldung" box, notes, yes/no questions, file-name and
// value prompts with the line editor, and the main program's file-name questions. All texts
// are CP437. The boxes save what they cover and put it back exactly.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zk::tui {

void ShowMessage(std::string_view text1, std::string_view text2, std::string_view text3);
void ShowText(std::string_view text);  // ShowMessage(text, "", "")
void ShowNote(std::string_view text);  // first line of text is the title

// Grid questions in warning colours; the result is the chosen hot key (27 for ESC).
char Confirm(std::string_view title, std::string_view text);
char ConfirmWarning(std::string_view text);
bool ConfirmOverwrite();  // true when "J" was chosen

bool InputFileName(std::string_view prompt, std::string& name);
bool InputValue(std::string& text, std::string_view prompt, int width, int column, int row);
void WaitEnter();

bool AskRawPair(std::string& name, std::string_view pattern);
bool AskDbase(std::string& name, std::string_view pattern);
bool AskExisting(std::string& name, std::string_view pattern);
bool AskForWrite(std::string& name, std::string_view pattern);

// Tests and logs see every message and note text as it is shown (the three parts joined).
using MessageObserver = std::function<void(std::string_view text)>;
void setMessageObserver(MessageObserver observer);
void notifyMessageObserver(std::string_view text);

}  // namespace zk::tui
