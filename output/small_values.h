// The one rule for leaving small values blank, shared by the table on the screen and the
// report: a value is blank when its shown size (rounded to the shown decimals) is below the
// threshold; a threshold of 0 shows every value.
#pragma once

namespace zk {

bool BelowThreshold(double value, int decimals, double threshold);

}  // namespace zk
