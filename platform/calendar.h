// The calendar date and time of the local clock, for the footers of exported tables. The
// virtual tick clock of the headless backend is platform.h; this one is the wall clock.
// ZK_DATETIME="YYYY-MM-DD HH:MM" stands in for it, so that tests and demonstrations repeat.
#pragma once

namespace zk::platform {

struct CalendarTime {
  int year = 0, month = 0, day = 0;  // month and day from 1
  int hour = 0, minute = 0;
};

// Now, in local time (or ZK_DATETIME when it is set and well formed).
CalendarTime localCalendarTime();

}  // namespace zk::platform
