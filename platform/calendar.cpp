// The local wall clock through localtime_r, with the ZK_DATETIME stand-in; see calendar.h.
#include "platform/calendar.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace zk::platform {

namespace {

// "YYYY-MM-DD HH:MM" with plausible fields; false leaves `out` alone.
bool parseStandIn(const char* text, CalendarTime& out) {
  CalendarTime t;
  char end = 0;
  if (std::sscanf(text, "%4d-%2d-%2d %2d:%2d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute, &end) != 5)
    return false;
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
      t.minute > 59)
    return false;
  out = t;
  return true;
}

}  // namespace

CalendarTime localCalendarTime() {
  CalendarTime t;
  if (const char* standIn = std::getenv("ZK_DATETIME"); standIn && parseStandIn(standIn, t)) return t;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  return t;
}

}  // namespace zk::platform
