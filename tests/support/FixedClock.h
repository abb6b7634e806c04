#pragma once
#include "platform/Clock.h"

namespace testsupport {

// Stops the program's clock at one moment for the life of the object, then lets it run again.
class CFixedClock {
public:
    explicit CFixedClock(const platform::LocalTime& now);
    // The moment by its parts; nDayOfWeek 0 is Sunday and must be the date's own.
    CFixedClock(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nDayOfWeek);
    ~CFixedClock();
    CFixedClock(const CFixedClock&) = delete;
    CFixedClock& operator=(const CFixedClock&) = delete;
};

}  // namespace testsupport
