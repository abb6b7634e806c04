#pragma once
// Moments as the tests give them to the loader and the log files ("now", file times).
#include "platform/Clock.h"

namespace testsupport {

// The wall-clock moment of those parts; seconds and day of week stay 0.
inline platform::LocalTime At(int nYear, int nMonth, int nDay, int nHour = 0, int nMinute = 0) {
    platform::LocalTime t;
    t.nYear = nYear;
    t.nMonth = nMonth;
    t.nDay = nDay;
    t.nHour = nHour;
    t.nMinute = nMinute;
    return t;
}

}  // namespace testsupport
