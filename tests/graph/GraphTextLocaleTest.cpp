// The graph texts print their numbers the same on every desktop: a German LC_NUMERIC (decimal
// comma) must not turn "3.70" into "3,70" in the data grid, the scale labels or the header panels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GraphTestData.h"
#include "graph/DataGrid.h"
#include "graph/GraphText.h"
#include "graph/HeaderText.h"
#include "support/GermanNumbers.h"
#include "support/graph/RecordingCanvas.h"

using namespace graph;

namespace {

TEST(GraphTextLocale, GermanNumbersStillPrintAPoint) {
    testsupport::CGermanNumbers german;
    if (!german.Active()) GTEST_SKIP() << "no German locale (de_DE) could be had";

    EXPECT_EQ(GridValueText(3.7, GridValueKind::Power), "3.70");
    EXPECT_EQ(GridValueText(3.7, GridValueKind::Digital), "3.7");
    EXPECT_EQ(FormatDoubleSafe("%.2f", 3.7, "%.2f"), "3.70");
    EXPECT_EQ(ScaleLabels(10, -5, 4, 0), (std::vector<std::string>{"-5.0", "-2.5", "0.0", "2.5", "5.0"}));
    const stTOTALTEXT total = TotalText(3.7, false, 100);
    EXPECT_EQ(total.strInteger + total.strFraction, "3.70");
    EXPECT_EQ(AmountText(1234.5, 4), "1,234.5");

    // The data grid as it is drawn: 3.7 kWh in the first hour.
    CDataGrid grid(TermType::Day, 0.9999, 0.9999);
    grid.m_nDispSlots = 24;
    grid.m_nInterval = 60;
    CTestSeries series = CTestSeries::Bars(24, {3.7});
    stGRAPHDEF def = series.Def();
    ASSERT_EQ(grid.AddGraph(&def), 0);
    CRecordingCanvas canvas;
    grid.OnPaint();
    grid.Draw(canvas, {0, 0, 990, 87});
    EXPECT_NE(canvas.FindText("3.70"), nullptr);
    for (const std::string& strText : canvas.Texts()) EXPECT_EQ(strText.find(','), std::string::npos) << strText;
}

}  // namespace
