#include "support/FixedClock.h"

#include <optional>

namespace testsupport {

// Fixes the platform clock in the constructor and clears it in the destructor. SetFixed is one
// static setting, so if such objects are nested, the inner one's destructor also releases the
// outer one's moment.
CFixedClock::CFixedClock(const platform::LocalTime& now) {
    platform::CClock::SetFixed(now);
}

CFixedClock::CFixedClock(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nDayOfWeek)
    : CFixedClock(platform::LocalTime{nYear, nMonth, nDay, nHour, nMinute, 0, nDayOfWeek}) {}

CFixedClock::~CFixedClock() {
    platform::CClock::SetFixed(std::nullopt);
}

}  // namespace testsupport
