// Messages and inputs. Until the menu toolkit draws the boxes, messages reach the observer only
// and every input is answered as cancelled.
#include "tui/messages.h"

#include <string>

namespace zk::tui {

namespace {
MessageObserver& observer() {
  static MessageObserver o;
  return o;
}
}  // namespace

void setMessageObserver(MessageObserver o) { observer() = std::move(o); }
void notifyMessageObserver(std::string_view text) {
  if (observer()) observer()(text);
}

void ShowMessage(std::string_view t1, std::string_view t2, std::string_view t3) {
  std::string all(t1);
  all += t2;
  all += t3;
  notifyMessageObserver(all);
}
void ShowText(std::string_view text) { ShowMessage(text, "", ""); }
void ShowNote(std::string_view text) { notifyMessageObserver(text); }
char Confirm(std::string_view, std::string_view) { return 27; }
char ConfirmWarning(std::string_view) { return 27; }
bool ConfirmOverwrite() { return false; }
bool InputFileName(std::string_view, std::string&) { return false; }
bool InputValue(std::string&, std::string_view, int, int, int) { return false; }
void WaitEnter() {}
bool AskRawPair(std::string&, std::string_view) { return false; }
bool AskDbase(std::string&, std::string_view) { return false; }
bool AskExisting(std::string&, std::string_view) { return false; }
bool AskForWrite(std::string&, std::string_view) { return false; }

}  // namespace zk::tui
