// The case count of the live correlation matrix; see case_count.h.
#include "matrix/case_count.h"

#include <cctype>
#include <cstdint>
#include <string>

#include "dataset/analysis_set.h"
#include "numerics/engine_ui.h"
#include "platform/cp437.h"
#include "platform/platform.h"

namespace zk {

namespace {

constexpr long long kMaxCases = 32767;  // the largest count the prompt takes, as it says
constexpr int kPromptColumn = 30;

// A whole number of at most nine digits between blanks; false for anything else.
bool parseCases(const std::string& text, long long& value) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const std::string t = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (t.size() > 9) return false;
  for (char c : t)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  value = std::stoll(t);
  return true;
}

}  // namespace

long long KnownCaseCount() { return analysisSet().caseCount > 0 ? analysisSet().caseCount : 0; }

bool LiveCaseCount(long long& n) {
  AnalysisSet& s = analysisSet();
  n = KnownCaseCount();
  if (n > 0) return true;
  const std::string prompt = cp("Anzahl Fälle:");
  const std::string again = prompt + "\\" + cp(" ganze Zahl von 2 bis 32767 ");
  std::string text;
  for (bool first = true;; first = false) {
    if (!numerics::engineUi().inputValue(text, first ? prompt : again, 6, kPromptColumn,
                                         platform::screen().lines() / 2))
      return false;
    if (parseCases(text, n) && n >= 2 && n <= kMaxCases) break;
  }
  s.caseCount = n;
  return true;
}

}  // namespace zk
