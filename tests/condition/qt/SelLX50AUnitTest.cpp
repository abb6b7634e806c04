// The LX50-A circuit choice offscreen: boxes of the units a number has, "select all the expansion
// unit", the two ways to set the mask, the question before setting it in all numbers and the notice
// about unclear units.
#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include "ConditionFixture.h"
#include "condition/qt/ExUnitUnknown.h"
#include "condition/qt/SelLX50AUnit.h"
#include "support/qt/DialogControls.h"
#include "support/qt/DialogTest.h"

namespace {

using testsupport::Click;
using testsupport::IsChecked;
using testsupport::IsEnabled;

// The exact question text the responder expects to see before "set in all" takes effect; each
// Expect on m_responder answers one showing of this text, in the order they are queued.
const QString kSetAll = QStringLiteral("Set it in all LX50-A.OK?");

class SelLX50AUnitTest : public testsupport::CDialogTest {
protected:
    testsupport::CTempDir m_tmp;
    // The fixture's own temporary folder; each test writes its LX50-A numbers there with AddLx50,
    // and the dialog reads them from that folder when it builds.
    const std::string& Base() const { return m_tmp.Path(); }
};

TEST_F(SelLX50AUnitTest, OnlyTheUnitsTheNumberHasCanBeTicked) {
    condtest::AddLx50(Base(), 12, {1, 0, 2});  // units 1 and 3
    // Starting from 0xFFFF asks for every box, so only the boxes of units that exist end up both
    // enabled and ticked; the loop checks both states for units 1 to 7.
    CSelLX50AUnit dlg(nullptr, 0xFFFF, 12, Base());
    ASSERT_TRUE(dlg.Build());
    for (int k = 1; k <= 7; ++k) {
        const bool bExists = k == 1 || k == 3;
        SCOPED_TRACE(k);
        EXPECT_EQ(IsEnabled(dlg, CSelLX50AUnit::CircuitBoxId(k, 1)), bExists);
        EXPECT_EQ(IsEnabled(dlg, CSelLX50AUnit::CircuitBoxId(k, 2)), bExists);
        EXPECT_EQ(IsChecked(dlg, CSelLX50AUnit::CircuitBoxId(k, 1)), bExists);
        EXPECT_EQ(IsChecked(dlg, CSelLX50AUnit::CircuitBoxId(k, 2)), bExists);
        EXPECT_EQ(IsEnabled(dlg, CSelLX50AUnit::UnitLabelId(k)), bExists);
    }
    EXPECT_TRUE(IsChecked(dlg, 1270));
    EXPECT_TRUE(IsChecked(dlg, 1271));
    EXPECT_TRUE(IsChecked(dlg, CSelLX50AUnit::IDC_SELECT_ALL));
    EXPECT_TRUE(IsEnabled(dlg, CSelLX50AUnit::IDC_SELECT_ALL));
    // In these masks bits 0 and 1 are the main circuits and unit k's circuit c is bit 2k + c - 1,
    // so units 1 and 3 keep bits 0-3 and 6-7 of 0xFFFF: 0x0003 + 0x000C + 0x00C0 = 0x00CF.
    EXPECT_EQ(dlg.GetCheckedCircuits(), 0x00CF);

    // Labels of units 1 (power) and 3 (pulse input) take their type's colour; unit 2 keeps the default.
    EXPECT_EQ(dlg.GetDlgItem(1269)->palette().color(QPalette::Window), QColor(204, 153, 255));
    EXPECT_EQ(dlg.GetDlgItem(1288)->palette().color(QPalette::Window), QColor(90, 205, 255));
    EXPECT_FALSE(dlg.GetDlgItem(1287)->autoFillBackground());
    EXPECT_EQ(dlg.GetDlgItem(1295)->palette().color(QPalette::Window), QColor(60, 255, 60));
}

TEST_F(SelLX50AUnitTest, SelectAllFollowsTheBoxesAndSetsThem) {
    condtest::AddLx50(Base(), 12, {1, 0, 2});
    // 0x0001 leaves every unit box clear, so "select all" must start unticked even though units
    // exist.
    CSelLX50AUnit dlg(nullptr, 0x0001, 12, Base());
    ASSERT_TRUE(dlg.Build());
    EXPECT_FALSE(IsChecked(dlg, CSelLX50AUnit::IDC_SELECT_ALL));

    Click(dlg, CSelLX50AUnit::IDC_SELECT_ALL);
    // 0x0001 + 0x000C (unit 1) + 0x00C0 (unit 3) = 0x00CD: select all ticks only the existing
    // units and leaves the main-circuit bits as they were.
    EXPECT_EQ(dlg.GetCheckedCircuits(), 0x00CD);  // 01 and both circuits of units 1 and 3

    // Clearing one circuit clears "select all"; ticking it again brings it back.
    Click(dlg, CSelLX50AUnit::CircuitBoxId(3, 2));
    EXPECT_FALSE(IsChecked(dlg, CSelLX50AUnit::IDC_SELECT_ALL));
    Click(dlg, CSelLX50AUnit::CircuitBoxId(3, 2));
    EXPECT_TRUE(IsChecked(dlg, CSelLX50AUnit::IDC_SELECT_ALL));

    // Unticking "select all" clears every expansion box but not bit 0, which gives back the
    // starting 0x0001.
    Click(dlg, CSelLX50AUnit::IDC_SELECT_ALL);
    EXPECT_EQ(dlg.GetCheckedCircuits(), 0x0001);
}

TEST_F(SelLX50AUnitTest, WithoutExpansionUnitsOnlyTheMainCircuitsCount) {
    condtest::AddLx50(Base(), 12);
    CSelLX50AUnit dlg(nullptr, 0xFFFF, 12, Base());
    ASSERT_TRUE(dlg.Build());
    // With no expansion unit there is nothing for "select all" to tick, so it is disabled and
    // unticked, and 0xFFFF is cut to bits 0 and 1.
    EXPECT_FALSE(IsEnabled(dlg, CSelLX50AUnit::IDC_SELECT_ALL));
    EXPECT_FALSE(IsChecked(dlg, CSelLX50AUnit::IDC_SELECT_ALL));
    EXPECT_EQ(dlg.GetCheckedCircuits(), 0x0003);
}

TEST_F(SelLX50AUnitTest, SetOnlyOneWithNothingTickedGivesZero) {
    condtest::AddLx50(Base(), 12, {1});
    // 0x0005 is bit 0 and unit 1's circuit 1 (bit 2); the two clicks below clear both, so "set
    // one" returns a mask of 0 and still closes with IDOK.
    CSelLX50AUnit dlg(nullptr, 0x0005, 12, Base());
    m_script.Expect(CSelLX50AUnit::IDD, [](CDialogBase& d) {
        Click(d, 1270);
        Click(d, CSelLX50AUnit::CircuitBoxId(1, 1));
        Click(d, CSelLX50AUnit::IDC_SET_ONE);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nResult, CSelLX50AUnit::RESULT_ONE);
    EXPECT_EQ(dlg.m_wCircuits, 0);
}

TEST_F(SelLX50AUnitTest, SetInAllAsksAndAddsEveryExpansionCircuitWhenAllAreTicked) {
    condtest::AddLx50(Base(), 12, {0, 1});  // only unit 2
    CSelLX50AUnit dlg(nullptr, 0x0000, 12, Base());
    bool bOpenAfterNo = false;
    std::uint16_t wAfterNo = 0;
    // No first, then Yes: the first click on "set all" must leave the dialog open with its boxes
    // untouched, and only the second one closes it.
    m_responder.Expect(kSetAll, IDNO).Expect(kSetAll, IDYES);
    m_script.Expect(CSelLX50AUnit::IDD, [&](CDialogBase& d) {
        Click(d, 1270);
        Click(d, CSelLX50AUnit::IDC_SELECT_ALL);
        Click(d, CSelLX50AUnit::IDC_SET_ALL);  // No: the dialog stays as it was
        bOpenAfterNo = d.isVisible();
        wAfterNo = static_cast<CSelLX50AUnit&>(d).GetCheckedCircuits();
        Click(d, CSelLX50AUnit::IDC_SET_ALL);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bOpenAfterNo);
    // Box 1270 sets bit 0 and "select all" adds unit 2's bits 4 and 5: 0x0001 + 0x0030 = 0x0031.
    EXPECT_EQ(wAfterNo, 0x0031);
    EXPECT_EQ(dlg.m_nResult, CSelLX50AUnit::RESULT_ALL);
    // With "select all" ticked, "set all" turns on every expansion bit from 2 to 15, including
    // units this number lacks; bit 1 was never ticked and stays clear, so 0xFFFF - 0x0002 =
    // 0xFFFD.
    EXPECT_EQ(dlg.m_wCircuits, 0xFFFD);
    ASSERT_EQ(m_responder.Shown().size(), 2u);
    // The question uses a question icon and Yes/No buttons, so the two queued answers are valid
    // replies to it.
    EXPECT_EQ(m_responder.Shown()[0].nFlags & MB_ICONMASK, unsigned(MB_ICONQUESTION));
    EXPECT_EQ(m_responder.Shown()[0].nFlags & MB_TYPEMASK, unsigned(MB_YESNO));
}

TEST_F(SelLX50AUnitTest, SetInAllWithoutSelectAllKeepsTheTickedCircuits) {
    condtest::AddLx50(Base(), 12, {0, 1});
    CSelLX50AUnit dlg(nullptr, 0x0012, 12, Base());  // 02 and circuit 1 of unit 2
    m_responder.Expect(kSetAll, IDYES);
    // 0x0012 ticks only unit 2's circuit 1 (bit 4) besides bit 1, so "select all" is off and "set
    // all" keeps the mask exactly as ticked.
    m_script.Expect(CSelLX50AUnit::IDD, [](CDialogBase& d) { Click(d, CSelLX50AUnit::IDC_SET_ALL); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_wCircuits, 0x0012);
}

TEST_F(SelLX50AUnitTest, CancelEscapeAndEnter) {
    condtest::AddLx50(Base(), 12, {1});
    // Cancel is tried both with the Cancel button and with Escape, each time on a new dialog with
    // the same starting mask.
    for (const bool bEscape : {false, true}) {
        CSelLX50AUnit dlg(nullptr, 0x0005, 12, Base());
        bool bOpenAfterEnter = false;
        m_script.Expect(CSelLX50AUnit::IDD, [&](CDialogBase& d) {
            Click(d, 1270);
            QTest::keyClick(&d, Qt::Key_Return);  // Enter does nothing
            bOpenAfterEnter = d.isVisible();
            if (bEscape)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                Click(d, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(bOpenAfterEnter);
        EXPECT_EQ(dlg.m_nResult, CSelLX50AUnit::RESULT_CANCEL);
        // Clicking box 1270 changed only the box; on cancel m_wCircuits keeps the mask passed to
        // the constructor.
        EXPECT_EQ(dlg.m_wCircuits, 0x0005);
    }
}

TEST_F(SelLX50AUnitTest, UnclearUnitsAreRedAndNoticedOnce) {
    // Units 1 and 3 are given as 255 and count as unclear, which is why m_nUnknownUnits ends at 2;
    // unit 2 is a known type.
    condtest::AddLx50(Base(), 12, {255, 1, 255});
    CSelLX50AUnit dlg(nullptr, 0x0001, 12, Base());
    // The notice is scripted first: it has to be closed before the unit dialog itself is shown.
    m_script.Expect(CExUnitUnknown::IDD, [](CDialogBase& d) {
        EXPECT_EQ(d.GetDlgItemText(1329), QStringLiteral("There are some unclear expansion units."));
        EXPECT_EQ(d.GetDlgItem(1331)->palette().color(QPalette::Window), QColor(255, 0, 0));
        Click(d, IDOK);
    });
    m_script.Expect(CSelLX50AUnit::IDD, [](CDialogBase& d) {
        EXPECT_EQ(d.GetDlgItem(1269)->palette().color(QPalette::Window), QColor(255, 0, 0));
        EXPECT_EQ(d.GetDlgItem(1288)->palette().color(QPalette::Window), QColor(255, 0, 0));
        // An unclear unit exists: its circuits can be ticked.
        EXPECT_TRUE(IsEnabled(d, CSelLX50AUnit::CircuitBoxId(1, 1)));
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_nUnknownUnits, 2);
    // Seen lists each dialog that was shown, proving the notice came once and before the unit
    // choice.
    EXPECT_EQ(m_script.Seen(), (std::vector<int>{CExUnitUnknown::IDD, CSelLX50AUnit::IDD}));
}

}  // namespace
