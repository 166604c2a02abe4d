// The journal of the live data set since its load: one entry per recorded step (time, level,
// the command in words, for rotations the criterion values of the marked part before and
// after), notes such as the end of the rotation representation, and which steps are undone.
// The step store (history.*) writes it; the journal commands of the shell show and save it.
#pragma once

#include <string>
#include <vector>

#include "dataset/marked_criteria.h"

namespace zk {

struct JournalEntry {
  std::string time;  // "HH:MM"
  int level = 1;
  std::string text;  // CP437
  bool rotation = false;
  CriterionValues before, after;
  bool undone = false;
};

std::vector<JournalEntry>& journal();
// Appends an entry stamped with the current time; returns its index.
int AddJournalEntry(std::string text, int level);
void ClearJournal();

// The journal as CP437 text, lines ended by CR LF: a heading with the data set's name, then one
// line per entry (criterion values on a second, indented line).
std::string JournalText();

}  // namespace zk
