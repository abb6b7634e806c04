/*
 * Builds a fresh condition from today's date and turns a model, an interval kind and a period kind
 * into the label, the slot minutes and the slot count that loads and graphs use.
 */
#include "logdata/GraphCond.h"

namespace logdata {

stGRAPHCOND stGRAPHCOND::Fresh(const platform::LocalTime& today) {
    stGRAPHCOND cond;
    cond.nYear = today.nYear;
    cond.nMonth = today.nMonth;
    cond.nDay = today.nDay;
    return cond;
}

std::string DevModelName(DevModel eModel) {
    if (eModel == DevModel::LX30A) return "LX30-A";
    if (eModel == DevModel::LX50A) return "LX50-A";
    return std::string();
}

int IntervalMinutes(IntervalKind eInterval) {
    switch (eInterval) {
        case IntervalKind::Min30:
            return 30;
        case IntervalKind::Min15:
            return 15;
        default:
            return 60;
    }
}

int SlotCount(const stGRAPHCOND& cond, TermType eTermType) {
    switch (eTermType) {
        case TermType::Day:
            // A day has 1440 minutes, so 60, 30 and 15 minute slots give 24, 48 and 96; an
            // interval kind that is neither Min30 nor Min15 counts as 60 minutes.
            return 24 * 60 / IntervalMinutes(cond.nIntervalKind);
        case TermType::Month:
            return platform::DaysInMonth(cond.nYear, cond.nMonth);
        case TermType::Year:
            return 12;
    }
    return 0;
}

}  // namespace logdata
