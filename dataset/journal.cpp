// The journal entries, the results recorded with them, the chain of the current level and the
// journal text; see journal.h.
#include "dataset/journal.h"

#include <charconv>
#include <cstdio>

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

// Six fixed decimals for the criterion line only; recorded results go through FullPrecision, which
// loses no digits.
std::string number(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", x);
  return buf;
}

std::string criteriaLine(const JournalEntry& e) {
  return cp("           Varimax ") + number(e.before.varimax) + cp(" → ") + number(e.after.varimax) +
         cp(", Quartimax ") + number(e.before.quartimax) + cp(" → ") + number(e.after.quartimax);
}

// "Chi² = 85.305…", "Phi = [1, 0.27…; 0.27…, 1]", "Kaiser-Normierung: nein".
std::string valueText(const JournalValue& v) {
  // Zero rows is what marks a setting: setting() stores 0 rows and no numbers, so this case has to
  // be taken before the numbers are looked at.
  if (v.rows == 0) {  // a list of names (tab-separated) reads with commas
    std::string text = v.name + ": ";
    for (const char c : v.text) text += c == '\t' ? std::string(", ") : std::string(1, c);
    return text;
  }
  if (v.numbers.size() == 1) return v.name + " = " + FullPrecision(v.numbers[0]);
  std::string out = v.name + " = [";
  for (std::size_t i = 0; i < v.numbers.size(); ++i) {
    // The numbers lie row by row, so a new row starts at each multiple of columns: {1, 0.5, 0.5,
    // 1} with 2 columns gives "[1, 0.5; 0.5, 1]", the semicolon falling at i = 2. Testing columns
    // > 0 first keeps the remainder from dividing by zero.
    if (i) out += v.columns > 0 && i % static_cast<std::size_t>(v.columns) == 0 ? "; " : ", ";
    out += FullPrecision(v.numbers[i]);
  }
  return out + "]";
}

// The results, one per line, indented like the criterion line.
std::string resultLines(const JournalEntry& e) {
  std::string out;
  for (const JournalValue& v : e.results) out += "           " + valueText(v) + "\r\n";
  return out;
}

}  // namespace

const JournalValue* JournalEntry::find(std::string_view name) const {
  for (const JournalValue& v : results)
    if (v.name == name) return &v;
  return nullptr;
}

double JournalEntry::number(std::string_view name, double fallback) const {
  const JournalValue* v = find(name);
  // A setting has no numbers and so gives the fallback; a matrix gives its top left element.
  return v && !v->numbers.empty() ? v->numbers[0] : fallback;
}

std::string JournalEntry::setting(std::string_view name, std::string_view fallback) const {
  const JournalValue* v = find(name);
  // A name that belongs to a number or matrix gives the fallback too, but a setting with empty
  // words gives the empty text.
  return v && v->rows == 0 ? v->text : std::string(fallback);
}

JournalResult::JournalResult(std::string_view kindOf, std::string lineText) : kind(kindOf), text(std::move(lineText)) {}

JournalResult& JournalResult::value(std::string_view name, double x) {
  values.push_back(JournalValue{std::string(name), {x}, 1, 1, {}});
  return *this;
}

JournalResult& JournalResult::matrix(std::string_view name, const std::vector<double>& numbers, int rows, int columns) {
  // The sizes are stored unchecked: numbers must hold rows times columns values, and rows must not
  // be 0, or valueText and JournalEntry::setting take the entry for a setting.
  values.push_back(JournalValue{std::string(name), numbers, rows, columns, {}});
  return *this;
}

JournalResult& JournalResult::setting(std::string_view name, std::string_view words) {
  values.push_back(JournalValue{std::string(name), {}, 0, 0, std::string(words)});
  return *this;
}

int AddJournalEntry(Journal& journal, std::string text, int level) {
  JournalEntry e;
  e.time = nowText();
  e.level = level < 1 ? 1 : level;
  e.text = std::move(text);
  journal.push_back(std::move(e));
  return static_cast<int>(journal.size()) - 1;
}

int RecordResultAt(Journal& journal, JournalResult result, int level) {
  const int index = AddJournalEntry(journal, std::move(result.text), level);
  // The reference is taken after the append because push_back may move the entries. Only the text
  // has been moved out of result so far; kind and values are still whole.
  JournalEntry& e = journal[static_cast<std::size_t>(index)];
  e.kind = std::move(result.kind);
  e.results = std::move(result.values);
  return index;
}

// Walks back from the newest entry and lowers `wanted` at each opening it passes. With levels 1, 2
// (sub), 2, 1, 2 (sub), 2 and level 2, it takes indices 5 and 4, then wants level 1, takes 3,
// skips 2 and 1 as an ended sub-analysis, and takes 0: the chain is 0, 3, 4, 5.
std::vector<int> JournalChain(const Journal& j, int level) {
  std::vector<int> chain;
  int wanted = level < 1 ? 1 : level;
  for (int i = static_cast<int>(j.size()) - 1; i >= 0; --i) {
    const JournalEntry& e = j[static_cast<std::size_t>(i)];
    if (e.level > wanted || e.undone) continue;
    chain.push_back(i);
    // An opening entry carries the level it opens, so it is still on the chain, and what lies
    // before it counts only up to the level above.
    if (e.kind == journal_kind::kSubAnalysis && e.level == wanted) wanted = e.level - 1;
    if (wanted < 1) break;
  }
  return {chain.rbegin(), chain.rend()};
}

const JournalEntry* LastOnChain(const Journal& j, std::string_view kind, int level) {
  const std::vector<int> chain = JournalChain(j, level);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (j[static_cast<std::size_t>(*it)].kind == kind) return &j[static_cast<std::size_t>(*it)];
  return nullptr;
}

const JournalEntry* SourceOnChain(const Journal& j, std::string_view kind, int level) {
  const std::vector<int> chain = JournalChain(j, level);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const int i = *it;
    // The neighbour is looked up in the journal itself, not on the chain, so index 0 has none and
    // must be skipped.
    if (j[static_cast<std::size_t>(i)].kind != journal_kind::kSubAnalysis || i == 0) continue;
    const JournalEntry& before = j[static_cast<std::size_t>(i - 1)];
    if (before.kind == kind && !before.undone) return &before;
  }
  return nullptr;
}

std::string FullPrecision(double x) {
  char buf[64];
  // to_chars writes no terminating zero, so the string is built up to r.ptr. It ignores the
  // locale: the decimal sign is a point everywhere.
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

std::string JournalNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : "\t") + n;
  return text;
}

std::vector<std::string> JournalNameList(std::string_view text) {
  std::vector<std::string> names;
  // Without this test the loop would return one empty name for an empty text.
  if (text.empty()) return names;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\t', start);
    names.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return names;
    start = end + 1;
  }
}

std::string JournalText(const Journal& journal, std::string_view fileBase) {
  std::string out = cp("Protokoll der Analyse: ") + std::string(fileBase) + "\r\n";
  out += cp("Zeit   Ebene  Schritt") + "\r\n";
  out += std::string(60, '\xC4') + "\r\n";
  for (const JournalEntry& e : journal) {
    // The whole journal is printed, not a chain, so undone steps and ended sub-analyses stay
    // visible. The entry's text goes in without cp() and must already be CP437.
    out += e.time + "  (" + std::to_string(e.level) + ")    " + e.text;
    if (e.undone) out += cp("   [rückgängig gemacht]");
    out += "\r\n";
    if (e.rotation) out += criteriaLine(e) + "\r\n";
    out += resultLines(e);
  }
  return out;
}

}  // namespace zk
