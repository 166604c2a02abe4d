// The number of cases behind the live correlation matrix, for the tests and the factor models:
// the set's count (the reader's, or the system file's), else asked for.
#pragma once

namespace zk {

// caseCount when it is known, else asked with "Anzahl Fälle:" until a whole number 2..32767 is
// given (stored in caseCount). False on ESC.
bool LiveCaseCount(long long& n);
// The count LiveCaseCount would give without asking: 0 when it would have to ask.
long long KnownCaseCount();

}  // namespace zk
