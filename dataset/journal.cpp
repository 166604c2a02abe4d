// The journal entries and their text; see journal.h.
#include "dataset/journal.h"

#include <cstdio>

#include "dataset/analysis_set.h"
#include "dataset/run_state.h"
#include "platform/calendar.h"
#include "platform/cp437.h"

namespace zk {

namespace {

std::string nowText() {
  const platform::CalendarTime t = platform::localCalendarTime();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", t.hour, t.minute);
  return buf;
}

std::string number(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", x);
  return buf;
}

std::string criteriaLine(const JournalEntry& e) {
  return cp("           Varimax ") + number(e.before.varimax) + cp(" → ") + number(e.after.varimax) +
         cp(", Quartimax ") + number(e.before.quartimax) + cp(" → ") + number(e.after.quartimax);
}

}  // namespace

std::vector<JournalEntry>& journal() { return runState().journal; }

int AddJournalEntry(std::string text, int level) {
  JournalEntry e;
  e.time = nowText();
  e.level = level < 1 ? 1 : level;
  e.text = std::move(text);
  journal().push_back(std::move(e));
  return static_cast<int>(journal().size()) - 1;
}

void ClearJournal() { journal().clear(); }

std::string JournalText() {
  const AnalysisSet& s = analysisSet();
  std::string out = cp("Protokoll der Analyse: ") + s.fileBase.str() + "\r\n";
  out += cp("Zeit   Ebene  Schritt") + "\r\n";
  out += std::string(60, '\xC4') + "\r\n";
  for (const JournalEntry& e : journal()) {
    out += e.time + "  (" + std::to_string(e.level) + ")    " + e.text;
    if (e.undone) out += cp("   [rückgängig gemacht]");
    out += "\r\n";
    if (e.rotation) out += criteriaLine(e) + "\r\n";
  }
  return out;
}

}  // namespace zk
