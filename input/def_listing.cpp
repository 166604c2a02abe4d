// Parsing the definition listing; see def_listing.h for the layout.
#include "input/def_listing.h"

#include <algorithm>

#include "input/field_text.h"
#include "platform/cp437.h"

namespace zk::input {

namespace {

// Turns the text of a definition listing into a PairLayout in one forward pass. LineSource hands
// out views of the lines and counts them, and ParseDef first skips to the start marker, then takes
// the records line, then sorts each further line into variable, end line or description. The
// records line has to come first because the record number of each variable is checked against it.
// A failure carries the line number and, for a bad variable, a copy of the line, from which
// DefProblemText builds the message.
constexpr int kMaxRecordsPerCase = 32767;

// The listing split into lines, ending at the first 0x1A (the DOS end-of-file mark).
class LineSource {
 public:
  explicit LineSource(std::string_view text) : text_(text.substr(0, text.find('\x1a'))) {}
  bool next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Stepping over the line feed can put pos_ one past the text, which the test at the top
    // accepts as the end. A final line feed therefore yields no extra empty line.
    pos_ = end + 1;
    ++lineNo_;
    return true;
  }
  int lineNo() const { return lineNo_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  int lineNo_ = 0;
};

// Columns first..last (from 1) of a line, as far as the line reaches.
std::string_view columns(std::string_view line, std::size_t first, std::size_t last) {
  // substr throws when its start lies beyond the text, so a line too short for the field gives an
  // empty view, which the number reader then rejects.
  if (line.size() < first) return {};
  return line.substr(first - 1, last - first + 1);
}

bool readColumnsNumber(std::string_view line, std::size_t first, std::size_t last, int& value) {
  long v = 0;
  if (!parseInteger(trimBlanks(columns(line, first, last)), v)) return false;
  value = static_cast<int>(v);
  return true;
}

// The records line: its first blank-delimited word, 1 when that is not a count of records.
int recordsFrom(std::string_view line) {
  line = trimBlanks(line);
  const std::string_view word = line.substr(0, line.find(' '));
  long v = 0;
  // "2 records per case" gives 2; an empty line, a word or 40000 gives 1. The upper limit also
  // bounds the size of varsInRecord.
  if (!parseInteger(word, v) || v < 1 || v > kMaxRecordsPerCase) return 1;
  return static_cast<int>(v);
}

DefResult problemAt(DefProblem p, const LineSource& src, std::string_view line) {
  return {p, src.lineNo(), std::string(line)};
}

}  // namespace

DefResult ParseDef(std::string_view text, PairLayout& layout, const VariableEcho& echo) {
  layout = PairLayout();
  layout.description = " -kein Rohdateninfo -";
  LineSource src(text);
  std::string_view line;

  bool marker = false;
  while (src.next(line))
    if (line.substr(0, 19) == "WRITE has generated") {
      marker = true;
      break;
    }
  if (!marker) return {DefProblem::NoStartMarker, 0, ""};

  // The result can be ignored: if the listing stops here, the later calls fail as well and the
  // parse ends with NoEndLine.
  src.next(line);  // the line after the marker says nothing we need
  if (src.next(line)) layout.recordsPerCase = recordsFrom(line);
  layout.varsInRecord.assign(static_cast<std::size_t>(layout.recordsPerCase) + 1, 0);

  bool ended = false;
  while (src.next(line)) {
    if (line.find("Numeric") != std::string_view::npos) {
      // Variables past the limit are counted before their columns are read, so an unreadable one
      // among them does not fail the load.
      if (layout.vars.size() == static_cast<std::size_t>(kMaxVars)) {
        ++layout.extraVars;
        continue;
      }
      PairVariable v;
      v.name = trimBlanks(columns(line, 3, 10));
      if (!readColumnsNumber(line, 18, 19, v.record) || !readColumnsNumber(line, 21, 23, v.startCol) ||
          !readColumnsNumber(line, 26, 28, v.endCol))
        return problemAt(DefProblem::UnreadableVariable, src, line);
      // This check also keeps the index into varsInRecord below within its bounds.
      if (v.record < 1 || v.record > layout.recordsPerCase)
        return problemAt(DefProblem::RecordOutOfRange, src, line);
      if (v.startCol < 1 || v.endCol < v.startCol) return problemAt(DefProblem::BadColumns, src, line);
      v.label = trimBlanks(line.substr(line.find("Numeric") + 7));
      layout.vars.push_back(v);
      ++layout.varsInRecord[static_cast<std::size_t>(v.record)];
      if (echo) echo(v);
    } else if (line.find("Number of cases") != std::string_view::npos) {
      ended = true;
      break;
    } else {
      // The position found in the upper-cased copy is used on the original line, so upper-casing
      // must not change the length.
      const std::size_t at = germanUpCase(line).find("* DEF");
      if (at != std::string::npos) {
        const std::string_view cut = line.substr(0, 78);
        // The 5 is the length of "* DEF". A mark near or past column 78 may leave nothing after it
        // in the cut line; the test avoids a substr beyond its end and gives an empty description.
        layout.description = at + 5 <= cut.size() ? trimBlanks(cut.substr(at + 5)) : std::string_view();
      }
    }
  }
  if (!ended) return {DefProblem::NoEndLine, src.lineNo(), ""};
  if (layout.vars.empty()) return {DefProblem::NoVariables, src.lineNo(), ""};
  return {};
}

std::string DefProblemText(const DefResult& r) {
  // Listing lines go into a message box whose lines are split at "\": show them without it.
  std::string shown = r.lineText.substr(0, 60);
  std::replace(shown.begin(), shown.end(), '\\', '/');
  // Only the literal goes through cp; the listing line is CP437 already.
  const std::string where = cp("Zeile ") + std::to_string(r.lineNo) + ":\\ " + shown;
  switch (r.problem) {
    case DefProblem::None: return "";
    case DefProblem::NoStartMarker:
      return cp("Startkennzeichen nicht gefunden.\\ \\ erfolglose Suche nach dem Text:\\ \\  "
                "\"WRITE has generated\" an Spalte 1 \\ \\ ");
    case DefProblem::UnreadableVariable:
      return cp("Satz oder Spalten der Variablen unlesbar, ") + where;
    case DefProblem::RecordOutOfRange:
      return cp("Satznummer der Variablen außerhalb der Sätze je Fall, ") + where;
    case DefProblem::BadColumns:
      return cp("Spaltenangabe der Variablen ungültig, ") + where;
    case DefProblem::NoEndLine:
      return cp("Ende der Variablenliste fehlt:\\ keine Zeile mit \"Number of cases\" gefunden.");
    case DefProblem::NoVariables:
      return cp("Keine numerische Variable definiert.");
  }
  return "";
}

}  // namespace zk::input
