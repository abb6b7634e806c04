// The table of values behind the graph window (the CSV of Save screen and of lumetra-cli) and the
// grid's text on the clipboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/GraphTable.h"
#include "graph/SingleGraph.h"
#include "support/GermanNumbers.h"

using namespace graph;

namespace {

// Every expected CSV begins with these three bytes ahead of the header row, so the rfind(..., 0)
// checks below match them together with the first rows.
const std::string kBom = "\xEF\xBB\xBF";

// Builds a condition for one date with wSelect set at each listed number. The numbers row prints
// them as two-digit values joined by commas, so {1, 2} becomes "01,02".
logdata::stGRAPHCOND Cond(int nYear, int nMonth, int nDay, std::vector<int> numbers) {
    logdata::stGRAPHCOND cond;
    cond.nYear = nYear;
    cond.nMonth = nMonth;
    cond.nDay = nDay;
    for (int n : numbers) cond.wSelect[static_cast<size_t>(n)] = 1;
    return cond;
}

// Loaded data of nSlots slots: the sums of the listed slots (the others without data).
logdata::stCONDDATA Data(int nSlots, std::vector<std::pair<int, double>> sums, double dTotal, double dCO2) {
    logdata::stCONDDATA data;
    data.nSlotCount = nSlots;
    // Only the listed slots get bSlotHas set. Every other slot keeps its default and comes out as
    // an empty cell, as in the "3,,," rows of the year test.
    for (auto [k, v] : sums) {
        data.dSlotSum[static_cast<size_t>(k)] = v;
        data.bSlotHas[static_cast<size_t>(k)] = 1;
    }
    data.dTotal = dTotal;
    data.dCO2 = dCO2;
    return data;
}

void AddLine(logdata::stCONDDATA& data, const std::string& strLabel, std::vector<std::pair<int, double>> values) {
    // The line goes in at index nLineCount, which is then raised, so lines become columns after
    // the sum in the order they were added.
    logdata::stGRAPHLINE& line = data.lines[static_cast<size_t>(data.nLineCount++)];
    line.strLabel = strLabel;
    for (auto [k, v] : values) {
        line.dValue[static_cast<size_t>(k)] = v;
        line.bHas[static_cast<size_t>(k)] = 1;
    }
}

std::string Csv(TermType eTermType, const logdata::stGRAPHCOND& c1, const logdata::stCONDDATA& d1,
                const logdata::stGRAPHCOND* pC2 = nullptr, const logdata::stCONDDATA* pD2 = nullptr,
                stTABLESETTINGS settings = {}) {
    // A null second pair means a single period, so no second sum column is written.
    const logdata::stGRAPHCOND* conds[2] = {&c1, pC2};
    const logdata::stCONDDATA* data[2] = {&d1, pD2};
    return GraphTableCsv(eTermType, conds, data, settings);
}

}  // namespace

TEST(GraphTableCsv, YearOfCountLinesWithEveryRowAfterTheSlots) {
    logdata::stGRAPHCOND cond = Cond(2023, 6, 15, {1, 2});
    cond.nDataKind = DataKind::Count;
    cond.nGraphType = GraphType::Line;
    cond.strFavorite = "Office";
    logdata::stCONDDATA data = Data(12, {{0, 7}, {1, 0.5}, {11, 3}}, 10.5, 0.25);
    data.nDataKind = DataKind::Count;
    AddLine(data, "01-0-1", {{0, 4}, {11, 3}});
    AddLine(data, "a,\"b\"", {{0, 3}, {1, 0.5}});  // a label that needs quotes
    stTABLESETTINGS settings;
    settings.dPrice = 2;
    settings.strCurrency = "JPY";
    // The label with a comma and quotes is wrapped in quotes with its inner quotes doubled, in
    // both the header and the name row. The count series has no unit, so the unit row holds only
    // its title. With one condition, the sum's name is the kind alone.
    EXPECT_EQ(Csv(TermType::Year, cond, data, nullptr, nullptr, settings),
              kBom +
                  "slot,sum,01-0-1,\"a,\"\"b\"\"\"\n"
                  "1,7,4,3\n"
                  "2,0.5,,0.5\n"
                  "3,,,\n4,,,\n5,,,\n6,,,\n7,,,\n8,,,\n9,,,\n10,,,\n11,,,\n"
                  "12,3,3,\n"
                  "total,10.5\n"
                  "co2,0.25\n"
                  "charge,21\n"
                  "unit\n"
                  "name,Count,01-0-1,\"a,\"\"b\"\"\"\n"
                  "period,2023\n"
                  "numbers,\"01,02\"\n"
                  "favorite,Office\n"
                  "currency,JPY\n");
}

TEST(GraphTableCsv, BarsOfAPowerDayKeepTheirRowsAndNoLines) {
    // A record of a line graph whose data carries lines: bars only list the sum (the kind decides).
    logdata::stGRAPHCOND cond = Cond(2024, 5, 2, {7});
    cond.nIntervalKind = logdata::IntervalKind::Min15;
    // The sum 0.1 + 0.2 is written as 0.30000000000000004, so the CSV keeps every digit of the
    // double. With no price set, the charge of 17.05 equals 1.55 × 11.
    logdata::stCONDDATA data = Data(96, {{0, 0.1 + 0.2}, {95, 1.25}}, 1.55, 0.0006355);
    AddLine(data, "07-0-1", {{0, 1}});
    const std::string csv = Csv(TermType::Day, cond, data);
    ASSERT_EQ(csv.rfind(kBom + "slot,sum\n00:00,0.30000000000000004\n00:15,\n00:30,\n", 0), 0u) << csv;
    EXPECT_NE(csv.find("\n23:30,\n23:45,1.25\ntotal,1.55\nco2,0.0006355\ncharge,17.05\nunit,kWh\nname,kWh\n"
                       "period,2024 / 05/ 02\nnumbers,07\nfavorite\ncurrency\n"),
              std::string::npos)
        << csv;
    // One header row, 96 quarter-hour rows and nine summary rows; the line added above gives no
    // column, because the condition is a bar graph.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 96 + 9);
}

TEST(GraphTableCsv, TwoPeriodsOfDifferentLengthSideBySide) {
    // February 2024 (29 days) beside January 2024 (31 days): the rows run to the longer month.
    const logdata::stGRAPHCOND c1 = Cond(2024, 2, 10, {1, 11});
    const logdata::stGRAPHCOND c2 = Cond(2024, 1, 10, {1, 11});
    const logdata::stCONDDATA d1 = Data(29, {{0, 1}, {28, 2}}, 3, 0.00123);
    const logdata::stCONDDATA d2 = Data(31, {{0, 4}, {29, 5}, {30, 6}}, 15, 0.00615);
    stTABLESETTINGS settings;
    settings.dPrice = 10;
    // The rows run to 31, the longer month, and the February column is empty in rows 30 and 31.
    // The charges are 3 × 10 = 30 and 15 × 10 = 150.
    const std::string csv = Csv(TermType::Month, c1, d1, &c2, &d2, settings);
    EXPECT_EQ(csv.rfind(kBom + "slot,sum,2:sum\n1,1,4\n2,,\n", 0), 0u) << csv;
    EXPECT_NE(csv.find("\n29,2,\n30,,5\n31,,6\n"
                       "total,3,15\nco2,0.00123,0.00615\ncharge,30,150\nunit,kWh,kWh\n"
                       "name,kWh(Cond1),kWh(Cond2)\nperiod,2024 / 02,2024 / 01\n"
                       "numbers,\"01,11\",\"01,11\"\nfavorite\ncurrency\n"),
              std::string::npos)
        << csv;
}

TEST(GraphTableCsv, LinesOfTwoConditionsAndTheSummaryUnderEachSum) {
    logdata::stGRAPHCOND c1 = Cond(2024, 5, 2, {1});
    c1.nDataKind = DataKind::Digital;
    c1.nGraphType = GraphType::Line;
    logdata::stGRAPHCOND c2 = Cond(2024, 5, 2, {2});
    logdata::stCONDDATA d1 = Data(24, {{0, 2.5}}, 2.5, 0);
    d1.nDataKind = DataKind::Digital;
    AddLine(d1, "01-0-1", {{0, 2.5}});
    const logdata::stCONDDATA d2 = Data(24, {{0, 1}}, 1, 0.00041);
    stTABLESETTINGS settings;
    // Condition 1 is a digital line graph, so it gets a sum column and a line column; condition 2
    // adds only "2:sum". The summary rows fill only the sum columns, and the digital sum has no
    // unit. The charges are 2.5 × 11 = 27.5 and 1 × 11 = 11.
    const std::string csv = Csv(TermType::Day, c1, d1, &c2, &d2, settings);
    EXPECT_EQ(csv.rfind(kBom + "slot,sum,01-0-1,2:sum\n00:00,2.5,2.5,1\n01:00,,,\n", 0), 0u) << csv;
    EXPECT_NE(csv.find("\ntotal,2.5,,1\nco2,0,,0.00041\ncharge,27.5,,11\nunit,,,kWh\n"
                       "name,Digital(Cond1),01-0-1(Cond1),kWh(Cond2)\nperiod,2024 / 05/ 02,,2024 / 05/ 02\n"
                       "numbers,01,,02\n"),
              std::string::npos)
        << csv;
}

TEST(GraphTableCsv, APeriodWithoutDataListsEverySlotEmpty) {
    // Even with no data, each of April's 30 days gets a row with an empty cell, and the zero
    // totals print as "0".
    const std::string csv = Csv(TermType::Month, Cond(2023, 4, 1, {3}), Data(30, {}, 0, 0));
    std::string expected = kBom + "slot,sum\n";
    for (int d = 1; d <= 30; ++d) expected += std::to_string(d) + ",\n";
    expected += "total,0\nco2,0\ncharge,0\nunit,kWh\nname,kWh\nperiod,2023 / 04\nnumbers,03\nfavorite\ncurrency\n";
    EXPECT_EQ(csv, expected);
}

TEST(GraphTableCsv, NumbersKeepTheirDecimalPointUnderAGermanLocale) {
    testsupport::CGermanNumbers german;
    // The test is skipped where no German locale is available. Numbers keep a point and get no
    // thousands separator, and the charge is 1234.5 × 11 = 13579.5.
    if (!german.Active()) GTEST_SKIP() << "no German locale here";
    const std::string csv = Csv(TermType::Year, Cond(2023, 1, 1, {1}), Data(12, {{0, 1234.5}}, 1234.5, 0.506145));
    EXPECT_EQ(csv.rfind(kBom + "slot,sum\n1,1234.5\n", 0), 0u) << csv;
    EXPECT_NE(csv.find("\ntotal,1234.5\nco2,0.506145\ncharge,13579.5\n"), std::string::npos) << csv;
}

TEST(GraphDocumentInfo, PeriodsAndNumbersOfOneOrTwoConditions) {
    logdata::stGRAPHCOND c1 = Cond(2024, 5, 2, {1, 2});
    c1.strFavorite = "Office";
    const logdata::stGRAPHCOND c2 = Cond(2024, 4, 30, {11});
    // A day prints as "2024 / 05/ 02" and a month as "2024 / 05". The favorite goes before the
    // numbers, and a second condition follows after " | ".
    stGRAPHDOCINFO info = GraphDocumentInfo(TermType::Day, &c1, nullptr, 1);
    EXPECT_EQ(info.strPeriod, "2024 / 05/ 02");
    EXPECT_EQ(info.strNumbers, "Office 01,02");
    info = GraphDocumentInfo(TermType::Month, &c1, &c2, 1);
    EXPECT_EQ(info.strPeriod, "2024 / 05 | 2024 / 04");
    EXPECT_EQ(info.strNumbers, "Office 01,02 | 11");
}

TEST(DataGridTsv, TheVisiblePartOfTheGridAsItReads) {
    const logdata::stCONDDATA data = Data(24, {{6, 1.255}, {8, 12}}, 13.26, 0);
    CSingleGraph graph(Cond(2024, 5, 2, {1}), TermType::Day, data);
    // The whole day: the hours, the kind as the row's title, "---" where a slot has no data.
    std::string tsv = DataGridTsv(graph.m_grid);
    std::string expected = "Hour";
    for (int h = 0; h < 24; ++h) expected += "\t" + std::string(h < 10 ? "0" : "") + std::to_string(h) + ":00";
    expected += "\nkWh";
    for (int h = 0; h < 24; ++h) expected += h == 6 ? "\t1.25" : h == 8 ? "\t12.00" : "\t---";
    EXPECT_EQ(tsv, expected + "\n");
    // The view 6 - 12 lists its six hours only.
    graph.SetView(6, 6);
    tsv = DataGridTsv(graph.m_grid);
    // These cells match the whole-day row for hours 6 to 11, so narrowing the view drops columns
    // without shifting any values.
    EXPECT_EQ(tsv, "Hour\t06:00\t07:00\t08:00\t09:00\t10:00\t11:00\nkWh\t1.25\t---\t12.00\t---\t---\t---\n");
}
