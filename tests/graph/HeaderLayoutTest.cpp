// The role table of the four header panels, the totals layout by data kind and graph type, and
// the texts a panel shows for a condition block.
#include <gtest/gtest.h>

#include <set>

#include "graph/GraphDef.h"
#include "graph/HeaderLayout.h"
#include "support/Conditions.h"

using namespace graph;
using testsupport::Pattern;

TEST(HeaderLayout, ControlsOfSomeRoles) {
    // Each of the four comparison patterns maps to a different panel template id.
    EXPECT_EQ(HeaderTemplateId(Pattern(0)), 142);
    EXPECT_EQ(HeaderTemplateId(Pattern(1)), 141);
    EXPECT_EQ(HeaderTemplateId(Pattern(2)), 140);
    EXPECT_EQ(HeaderTemplateId(Pattern(3)), 139);
    // Previous/Next pairs the graph window hands to SetMoveButtons
    EXPECT_EQ(HeaderControlId(Pattern(0), HeaderRole::Previous, 0), 1132);
    EXPECT_EQ(HeaderControlId(Pattern(0), HeaderRole::Next, 1), 1137);
    EXPECT_EQ(HeaderControlId(Pattern(1), HeaderRole::Previous, 1), 1144);
    EXPECT_EQ(HeaderControlId(Pattern(2), HeaderRole::Next, 0), 1069);
    EXPECT_EQ(HeaderControlId(Pattern(3), HeaderRole::Previous, 1), 1026);
    EXPECT_EQ(HeaderControlId(Pattern(3), HeaderRole::ChangeNumbers, 0), 1000);
    EXPECT_EQ(HeaderControlId(Pattern(0), HeaderRole::CountTotal, 0), 1141);
    EXPECT_EQ(HeaderControlId(Pattern(1), HeaderRole::DigitalFraction, 1), 1117);
    EXPECT_EQ(HeaderControlId(Pattern(2), HeaderRole::Background, 1), 1066);
    // An id of 0 means the role has no control in that pattern's panel; the uniqueness test below
    // skips such ids.
    EXPECT_EQ(HeaderControlId(Pattern(0), HeaderRole::Background, 0), 0);

    // These are controls the template keeps hidden for one block. The single panel hides block 1's
    // title, pattern 1 hides block 1's period text and pattern 2 hides block 1's title, which
    // matches the texts HeaderTexts leaves out further down.
    EXPECT_TRUE(HeaderHiddenByTemplate(Pattern(0), HeaderRole::Title, 1));
    EXPECT_TRUE(HeaderHiddenByTemplate(Pattern(0), HeaderRole::CondLabel, 0));
    EXPECT_FALSE(HeaderHiddenByTemplate(Pattern(0), HeaderRole::Separator, 0));
    EXPECT_TRUE(HeaderHiddenByTemplate(Pattern(1), HeaderRole::PeriodText, 1));
    EXPECT_FALSE(HeaderHiddenByTemplate(Pattern(1), HeaderRole::ChangeNumbers, 1));
    EXPECT_TRUE(HeaderHiddenByTemplate(Pattern(2), HeaderRole::Title, 1));
    EXPECT_FALSE(HeaderHiddenByTemplate(Pattern(2), HeaderRole::Previous, 1));
    EXPECT_TRUE(HeaderHiddenByTemplate(Pattern(3), HeaderRole::Separator, 1));

    // Pattern 3 gives each block its own background bitmap, and the kind panels have bitmap ids of
    // their own.
    EXPECT_EQ(HeaderBitmapId(Pattern(3), HeaderRole::Background, 0), 138);
    EXPECT_EQ(HeaderBitmapId(Pattern(3), HeaderRole::Background, 1), 139);
    EXPECT_EQ(HeaderBitmapId(Pattern(1), HeaderRole::Background, 1), 141);
    EXPECT_EQ(HeaderBitmapId(Pattern(0), HeaderRole::EnergyPanel, 0), 142);
    EXPECT_EQ(HeaderBitmapId(Pattern(2), HeaderRole::DigitalLinePanel, 0), 193);
}

TEST(HeaderLayout, NoPanelUsesAControlTwice) {
    // Ids are collected per pattern, so two patterns may share an id, but within one pattern no id
    // may serve two roles or both blocks. The cast assumes the roles are numbered 0 to
    // HEADER_ROLE_COUNT - 1.
    for (int nPattern = 0; nPattern < 4; ++nPattern) {
        std::set<int> ids;
        for (int nRole = 0; nRole < HEADER_ROLE_COUNT; ++nRole) {
            for (int nCond = 0; nCond < 2; ++nCond) {
                const int nId = HeaderControlId(Pattern(nPattern), static_cast<HeaderRole>(nRole), nCond);
                if (nId == 0) continue;
                EXPECT_TRUE(ids.insert(nId).second) << "pattern " << nPattern << " id " << nId;
            }
        }
    }
}

// One expected case lists the totals roles shown for a data kind and graph type; every other
// totals role must be hidden.
struct stTOTALSCASE {
    logdata::DataKind nDataKind;
    logdata::GraphType nGraphType;
    std::set<HeaderRole> shown;  // of the totals roles
};

TEST(HeaderLayout, TotalsShownByKindAndType) {
    const HeaderRole totals[] = {HeaderRole::EnergyInteger,   HeaderRole::EnergyFraction,  HeaderRole::CO2Amount,
                                 HeaderRole::CO2Spare,        HeaderRole::CountTotal,      HeaderRole::DigitalInteger,
                                 HeaderRole::DigitalFraction, HeaderRole::ChargeLabel,     HeaderRole::ChargeAmount,
                                 HeaderRole::ChargeSpare,     HeaderRole::Currency,        HeaderRole::EnergyPanel,
                                 HeaderRole::AmountPanel,     HeaderRole::CountPanel,      HeaderRole::CountLinePanel,
                                 HeaderRole::DigitalPanel,    HeaderRole::DigitalLinePanel};
    using R = HeaderRole;
    // Electric power shows its energy, CO2-amount, charge and currency roles, but neither CO2Spare
    // nor ChargeSpare.
    const std::set<R> power = {R::EnergyPanel, R::EnergyInteger, R::EnergyFraction, R::AmountPanel,
                               R::CO2Amount,   R::ChargeLabel,   R::ChargeAmount,   R::Currency};
    const stTOTALSCASE cases[] = {
        {logdata::DataKind::Power, logdata::GraphType::Bar, power},
        {logdata::DataKind::Power, logdata::GraphType::Line, power},  // power is always drawn as bars
        {logdata::DataKind::Count, logdata::GraphType::Bar, {R::CountPanel, R::CountTotal}},
        {logdata::DataKind::Count, logdata::GraphType::Line, {R::CountLinePanel}},
        {logdata::DataKind::Digital, logdata::GraphType::Bar, {R::DigitalPanel, R::DigitalInteger, R::DigitalFraction}},
        {logdata::DataKind::Digital, logdata::GraphType::Line, {R::DigitalLinePanel}},
        {static_cast<logdata::DataKind>(7), logdata::GraphType::Bar,
         power},  // an unknown kind is shown as electric power
    };
    // Each case is checked against all seventeen totals roles, so a role missing from the set is
    // asserted hidden rather than left unchecked.
    for (const auto& c : cases) {
        for (R eRole : totals) {
            EXPECT_EQ(HeaderTotalsShows(eRole, c.nDataKind, c.nGraphType), c.shown.count(eRole) == 1)
                << "kind " << logdata::Code(c.nDataKind) << " type " << logdata::Code(c.nGraphType) << " role "
                << static_cast<int>(eRole);
        }
    }
    // A role outside the totals list, here Title, is reported as shown even for a count line
    // graph.
    EXPECT_TRUE(HeaderTotalsShows(HeaderRole::Title, logdata::DataKind::Count, logdata::GraphType::Line));
}

TEST(HeaderTexts, SingleElectricPowerDay) {
    logdata::stGRAPHCOND cond = testsupport::Condition(2013, 5, 14, {1, 2, 11});
    stHEADERINPUT in;
    in.pCond = &cond;
    in.dTotal = 1234.57;
    in.dCO2 = 0.5061737;
    in.dPrice = 11.0;
    in.strCurrency = "JPY";
    // Here now falls on the condition's own day, and Next comes out disabled while Previous stays
    // enabled.
    in.now = platform::LocalTime{2013, 5, 14, 9, 0, 0, 2};
    const stHEADERTEXTS t = HeaderTexts(in);
    EXPECT_EQ(t.strLabel, "Select \nindividually");
    EXPECT_EQ(t.strTitle, "01,02,11");
    // With these three numbers, the tooltip breaks after the second one with "\r\n".
    EXPECT_EQ(t.strTooltip, "01,02,\r\n11");
    EXPECT_EQ(t.strPeriod, "2013 / 05/ 14");
    EXPECT_EQ(t.strPrevious, "Previous day");
    EXPECT_EQ(t.strNext, "Next day");
    EXPECT_EQ(t.bPreviousEnabled, true);
    EXPECT_EQ(t.bNextEnabled, false);
    // The total is split into an integer part with thousands separators and a two-decimal
    // fraction: 1234.57 gives "1,234" and ".57".
    EXPECT_EQ(t.strTotal, "1,234");
    EXPECT_EQ(t.strFraction, ".57");
    // CO2 keeps five decimals, so 0.5061737 becomes 0.50617.
    EXPECT_EQ(t.strCO2, "0.50617");
    // The charge is total times price: 1234.57 × 11 = 13580.27, printed with separators.
    EXPECT_EQ(t.strCharge, "13,580.27");
    EXPECT_EQ(t.strChargeLabel, "Electricity rate (estimate)");
    EXPECT_EQ(t.strCurrency, "JPY");
}

// A text the panel does not show is an empty optional, not an empty string.
TEST(HeaderTexts, HiddenTextsAreAbsent) {
    logdata::stGRAPHCOND cond = testsupport::Condition(2013, 5, 1, {5});
    cond.nDataKind = logdata::DataKind::Count;
    stHEADERINPUT in;
    in.pCond = &cond;
    in.nTermType = TermType::Month;
    in.dTotal = 12345.6;
    in.now = platform::LocalTime{2024, 1, 1, 0, 0, 0, 1};

    // a count bar graph: the total without a fraction, no CO2 and no charge
    stHEADERTEXTS t = HeaderTexts(in);
    // A count total is cut to its integer part, so 12345.6 shows as "12,345", not rounded up.
    EXPECT_EQ(t.strTotal, "12,345");
    EXPECT_FALSE(t.strFraction.has_value());
    EXPECT_FALSE(t.strCO2.has_value());
    EXPECT_FALSE(t.strCharge.has_value());
    EXPECT_FALSE(t.strChargeLabel.has_value());
    EXPECT_EQ(t.strPrevious, "Previous month");

    // a count line graph: no total at all
    cond.nGraphType = logdata::GraphType::Line;
    t = HeaderTexts(in);
    EXPECT_FALSE(t.strTotal.has_value());
    EXPECT_EQ(t.strTitle, "05");

    // a digital bar graph: three decimals
    cond.nDataKind = logdata::DataKind::Digital;
    cond.nGraphType = logdata::GraphType::Bar;
    in.dTotal = 12.3456;
    t = HeaderTexts(in);
    EXPECT_EQ(t.strTotal, "12");
    // Digital bar totals use three decimals: 12.3456 gives "12" and ".346".
    EXPECT_EQ(t.strFraction, ".346");

    // numbers compared in one period: condition 2 has no period row
    in.eComparison = Pattern(1);
    // nCond 1 selects the second condition block; from here on the checks describe that block.
    in.nCond = 1;
    t = HeaderTexts(in);
    EXPECT_FALSE(t.strPeriod.has_value());
    EXPECT_FALSE(t.strPrevious.has_value());
    EXPECT_FALSE(t.bNextEnabled.has_value());
    EXPECT_EQ(t.strTitle, "05");

    // periods compared for the same numbers: condition 2 has no numbers row
    in.eComparison = Pattern(2);
    t = HeaderTexts(in);
    EXPECT_FALSE(t.strLabel.has_value());
    EXPECT_FALSE(t.strTitle.has_value());
    EXPECT_FALSE(t.strTooltip.has_value());
    EXPECT_EQ(t.strPeriod, "2013 / 05");
    EXPECT_EQ(t.strNext, "Next month");

    // the single panel has no second block
    in.eComparison = Pattern(0);
    t = HeaderTexts(in);
    // Under pattern 0, block 1 yields no texts at all, including the totals.
    EXPECT_FALSE(t.strTitle.has_value());
    EXPECT_FALSE(t.strTotal.has_value());
}
