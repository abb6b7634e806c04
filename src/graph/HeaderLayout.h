#pragma once
#include <optional>
#include <string>

#include "condition/ConditionEdit.h"
#include "graph/GraphDef.h"
#include "logdata/GraphCond.h"
#include "platform/Clock.h"

namespace graph {

// The four header panels share one behaviour; they differ in their control numbers, in the
// controls their templates hide and in their layout. This table gives, per comparison (a single
// graph, numbers compared in one period, periods compared for the same numbers, both different),
// the control of every role of both condition blocks.

enum class HeaderRole : int {
    LabelNo,        // "No."
    LabelPeriod,    // "Period"
    FavoriteLabel,  // "Favorites" / "Select individually"
    Title,          // favorite name or number list
    NumberList,     // emptied; the title is widened over it
    PeriodText,     // "2013 / 05/ 14"
    CondLabel,      // "Condition1" in the series colour
    Previous,       // buttons
    Next,
    ChangeNumbers,
    ChangePeriod,
    EnergyInteger,  // totals and amounts
    EnergyFraction,
    CO2Amount,
    CO2Spare,
    CountTotal,
    DigitalInteger,
    DigitalFraction,
    ChargeLabel,
    ChargeAmount,
    ChargeSpare,
    Currency,
    EnergyPanel,  // pictures
    AmountPanel,
    CountPanel,
    CountLinePanel,
    DigitalPanel,
    DigitalLinePanel,
    Separator,
    Background,
    Count_
};
constexpr int HEADER_ROLE_COUNT = static_cast<int>(HeaderRole::Count_);

// The template of a comparison's panel: 142 (single), 141 (numbers), 140 (periods), 139 (both).
int HeaderTemplateId(condition::Comparison eComparison);

// The control of a role in condition block nCond (0 or 1) of a comparison's panel; 0 when the
// panel has no such control (the single panel has no block backgrounds).
int HeaderControlId(condition::Comparison eComparison, HeaderRole eRole, int nCond);

// True when the comparison's template hides that control for good (the second block of the single
// panel, the period row of the second condition in the numbers comparison, ...).
bool HeaderHiddenByTemplate(condition::Comparison eComparison, HeaderRole eRole, int nCond);

// The picture a role shows (bitmap numbers 138..144, 188, 191..193), 0 for roles without one.
// The block backgrounds differ by condition and by whether the panel draws a separator line.
int HeaderBitmapId(condition::Comparison eComparison, HeaderRole eRole, int nCond);

// Whether a totals role is shown for a data kind and graph type (electric power always shows the
// energy, CO2 and charge; a count or digital bar graph its total; a line graph only its caption
// panel). Roles that are not totals are not decided here (true).
bool HeaderTotalsShows(HeaderRole eRole, DataKind eDataKind, GraphType eGraphType);

// Every text a panel shows for one condition block, as its controls carry it; a text the panel
// hides (by template or by the totals layout) is absent.
struct stHEADERTEXTS {
    std::optional<std::string> strLabel;
    std::optional<std::string> strTitle;
    std::optional<std::string> strTooltip;
    std::optional<std::string> strPeriod;
    std::optional<std::string> strPrevious;
    std::optional<std::string> strNext;
    std::optional<bool> bPreviousEnabled;
    std::optional<bool> bNextEnabled;
    std::optional<std::string> strTotal;
    std::optional<std::string> strFraction;
    std::optional<std::string> strCO2;
    std::optional<std::string> strCharge;
    std::optional<std::string> strChargeLabel;
    std::optional<std::string> strCurrency;
};

struct stHEADERINPUT {
    condition::Comparison eComparison = condition::Comparison::Single;
    int nCond = 0;  // condition block 0 or 1
    TermType nTermType = TermType::Day;
    const logdata::stGRAPHCOND* pCond = nullptr;
    double dTotal = 0;
    double dCO2 = 0;
    double dPrice = 11.0;
    std::optional<double> dCharge;  // a charge of time-of-use prices, in place of total x price
    std::string strCurrency;
    int nLanguage = 1;
    platform::LocalTime now;
};
stHEADERTEXTS HeaderTexts(const stHEADERINPUT& in);

}  // namespace graph
