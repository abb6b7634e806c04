/*
 * Runs the comparative-graph condition dialog for two conditions. The constructor copies or
 * freshly builds both conditions, and OnInitDialog asks DblPageCounts how many number and period
 * pages the pattern and mode need and builds them. InitControls then sets the radios and titles,
 * and ArrangeControls lays everything out in pixels around the pages. OnOK checks the selected
 * numbers and the line point limits, collects the on-screen choices into a stDBLCHOICE and lets
 * ApplyDblChoice write them into m_cond. EditConditions wraps the whole cycle, and GetConditions
 * copies back only the parts that the edit mode covers.
 */
#include "condition/qt/SelGraphDbl.h"

#include <algorithm>

#include "condition/ConditionStrings.h"
#include "condition/ResText.h"
#include "condition/qt/PageSelDate.h"
#include "condition/qt/PageSelNo.h"
#include "logdata/DataFolder.h"
#include "platform/Clock.h"
#include "platform/ResourceModule.h"
#include "ui/Accessibility.h"
#include "ui/AccessibleStrings.h"

namespace {

// The indication and graph type controls of condition 1 and condition 2.
const CSelGraphBase::stCONDCTRLS kSide[2] = {
    {CSelGraphDbl::IDC_INDICATION_GROUP1, CSelGraphDbl::IDC_POWER1, CSelGraphDbl::IDC_COUNT1,
     CSelGraphDbl::IDC_DIGITAL1, CSelGraphDbl::IDC_GRAPHTYPE_GROUP1, CSelGraphDbl::IDC_BAR1, CSelGraphDbl::IDC_LINE1},
    {CSelGraphDbl::IDC_INDICATION_GROUP2, CSelGraphDbl::IDC_POWER2, CSelGraphDbl::IDC_COUNT2,
     CSelGraphDbl::IDC_DIGITAL2, CSelGraphDbl::IDC_GRAPHTYPE_GROUP2, CSelGraphDbl::IDC_BAR2, CSelGraphDbl::IDC_LINE2},
};

// Appends a suffix such as " 1" to a loaded string, turning one group title into its numbered
// per-condition form.
QString Titled(int nStringId, const char* pszSuffix) {
    return QString::fromStdString(platform::LoadStr(nStringId)) + QString::fromLatin1(pszSuffix);
}

}  // namespace

CSelGraphDbl::CSelGraphDbl(QWidget* pParent, condition::EditMode eEditMode, logdata::TermType eTermType,
                           condition::Comparison ePattern, const logdata::stGRAPHCOND* pCond1,
                           const logdata::stGRAPHCOND* pCond2, condition::stCONDFOLDERS folders)
    : CSelGraphBase(IDD, pParent, eEditMode, eTermType, std::move(folders), kSide),
      m_ePattern(condition::NormalizePattern(ePattern)) {
    // Each missing condition starts from Fresh(today), so a caller may pass one condition and not
    // the other.
    const logdata::stGRAPHCOND* given[2] = {pCond1, pCond2};
    const platform::LocalTime today = platform::CClock::Now();
    for (int i = 0; i < 2; ++i) {
        if (given[i])
            m_cond[i] = *given[i];
        else
            m_cond[i] = logdata::stGRAPHCOND::Fresh(today);
    }
    // Without a previous condition everything is chosen anew.
    m_bNewCondition = pCond1 == nullptr && pCond2 == nullptr;
    // A new condition has no saved part to keep, so the mode is widened to All whatever was asked.
    if (m_bNewCondition) m_eEditMode = condition::EditMode::All;
    // Outside a day both intervals are set to 60 minutes, since the interval radios are shown only
    // for a day.
    if (m_eTermType != logdata::TermType::Day)
        for (logdata::stGRAPHCOND& cond : m_cond) cond.nIntervalKind = logdata::IntervalKind::Min60;
}

CSelGraphDbl::~CSelGraphDbl() = default;

CPageSelNo* CSelGraphDbl::PageNo(int i) const {
    // Returns nullptr for any index other than 0 or 1, and also where that page was not built.
    return i == 0 || i == 1 ? m_pPageNo[i].get() : nullptr;
}

CPageSelDate* CSelGraphDbl::PageDate(int i) const {
    return i == 0 || i == 1 ? m_pPageDate[i].get() : nullptr;
}

bool CSelGraphDbl::OnInitDialog() {
    setAccessibleName(AccessibleText(IDS_ACC_COMPARE_CONDITION));
    // The numbers with data; without any the dialog does not open.
    if (!LoadNumbers()) return false;
    // The page counts index the two-slot page arrays below, so neither count may exceed 2.
    const condition::stDBLPAGES pages = condition::DblPageCounts(m_ePattern, m_eEditMode);
    m_nNoPages = pages.nNoPages;
    m_nDatePages = pages.nDatePages;

    // Two period pages are linked: condition 1's drives the kind of condition 2's, whose radios
    // are hidden.
    if (m_nDatePages == 2) {
        // Condition 2's page is built first because condition 1's page takes a pointer to it as
        // its linked page.
        m_pPageDate[1] = std::make_unique<CPageSelDate>(this, m_eTermType, m_cond[1].nYear, m_cond[1].nMonth,
                                                        m_cond[1].nDay, true, nullptr);
        m_pPageDate[0] = std::make_unique<CPageSelDate>(this, m_eTermType, m_cond[0].nYear, m_cond[0].nMonth,
                                                        m_cond[0].nDay, true, m_pPageDate[1].get());
    } else if (m_nDatePages == 1) {
        m_pPageDate[0] =
            std::make_unique<CPageSelDate>(this, m_eTermType, m_cond[0].nYear, m_cond[0].nMonth, m_cond[0].nDay);
    }
    // Only the first period page is wired to OnTermTypeChanged, so the interval and digital radios
    // follow condition 1's period kind.
    if (m_pPageDate[0]) m_pPageDate[0]->m_fnTermTypeChanged = [this](int nRadioId) { OnTermTypeChanged(nRadioId); };
    for (int i = 0; i < m_nNoPages; ++i) {
        // A new condition shows no selection and no favorite; otherwise each page starts from its
        // condition's saved numbers and favorite.
        m_pPageNo[i] = std::make_unique<CPageSelNo>(
            this, m_arrDataNo, m_Favorite, m_bNewCondition ? nullptr : &m_cond[i].wSelect,
            m_bNewCondition ? std::string() : m_cond[i].strFavorite, m_byDevModel, m_folders, m_nPageLayout);
    }

    // Condition 2's pages repeat condition 1's controls: their names say which condition they serve.
    if (m_pPageNo[1]) m_pPageNo[1]->SetAccessibleCondition(2);
    if (m_pPageDate[1]) m_pPageDate[1]->SetAccessibleCondition(2);

    // Texts and radios are set before ArrangeControls sizes the groups around the pages.
    InitControls();
    ArrangeControls();
    // The period pages learn the starting indication from both conditions' data kinds, as a later
    // click on an indication radio would tell them.
    TellPeriodPages(
        condition::InitialPeriodIndication(logdata::Code(m_cond[0].nDataKind), logdata::Code(m_cond[1].nDataKind)));
    return true;
}

void CSelGraphDbl::InitControls() {
    // The first list gets the button font and the theme helper, the second the text font.
    InitCommonControls(170, {IDOK, IDCANCEL},
                       {IDC_NUMBER_GROUP1,
                        IDC_PERIOD_GROUP1,
                        IDC_NUMBER_GROUP2,
                        IDC_PERIOD_GROUP2,
                        IDC_DEVICE_GROUP,
                        IDC_LX30_MARK,
                        IDC_LX50_MARK,
                        IDC_LX30_NAME,
                        IDC_LX50_NAME,
                        IDC_INTERVAL_GROUP,
                        IDC_INTERVAL_60,
                        IDC_INTERVAL_30,
                        IDC_INTERVAL_15,
                        IDC_INDICATION_GROUP1,
                        IDC_POWER1,
                        IDC_COUNT1,
                        IDC_DIGITAL1,
                        IDC_INDICATION_GROUP2,
                        IDC_POWER2,
                        IDC_COUNT2,
                        IDC_DIGITAL2,
                        IDC_GRAPHTYPE_GROUP1,
                        IDC_BAR1,
                        IDC_LINE1,
                        IDC_GRAPHTYPE_GROUP2,
                        IDC_BAR2,
                        IDC_LINE2});
    SetTitles();

    for (int i = 0; i < 2; ++i) {
        logdata::stGRAPHCOND& cond = m_cond[i];
        // Power is forced to bar so that the stored condition and the radios agree with the rule
        // OnCommand keeps.
        if (cond.nDataKind == logdata::DataKind::Power) cond.nGraphType = logdata::GraphType::Bar;
        SetConditionRadios(kSide[i], logdata::Code(cond.nDataKind), cond.nGraphType == logdata::GraphType::Line);
    }
    // Both conditions share one interval group, so it shows condition 1's interval.
    SetIntervalRadios(logdata::Code(m_cond[0].nIntervalKind));
    ShowInterval(m_eTermType == logdata::TermType::Day);
    // Condition 2's radios get accessible names that carry the condition number, since their
    // visible texts repeat condition 1's.
    for (int nId : {IDC_POWER2, IDC_COUNT2, IDC_DIGITAL2, IDC_BAR2, IDC_LINE2})
        if (QWidget* pRadio = GetDlgItem(nId))
            pRadio->setAccessibleName(
                AccessibleText(IDS_ACC_OF_CONDITION, {OneLineName(GetDlgItemText(nId)), QStringLiteral("2")}));
}

void CSelGraphDbl::SetTitles() {
    // Example: with two number pages the number groups read "title 1" and "title 2"; with one page
    // both carry the plain title.
    const bool bTwoNo = m_nNoPages == 2;
    SetDlgItemText(IDC_NUMBER_GROUP1, Titled(condition::IDS_NUMBER_CONDITION, bTwoNo ? " 1" : ""));
    SetDlgItemText(IDC_NUMBER_GROUP2, Titled(condition::IDS_NUMBER_CONDITION, bTwoNo ? " 2" : ""));
    SetDlgItemText(IDC_INDICATION_GROUP1, Titled(condition::IDS_INDICATION_DATA, bTwoNo ? " 1" : ""));
    SetDlgItemText(IDC_INDICATION_GROUP2, Titled(condition::IDS_INDICATION_DATA, bTwoNo ? " 2" : ""));
    SetDlgItemText(IDC_GRAPHTYPE_GROUP1, Titled(condition::IDS_GRAPH_TYPE, bTwoNo ? " 1" : ""));
    SetDlgItemText(IDC_GRAPHTYPE_GROUP2, Titled(condition::IDS_GRAPH_TYPE, bTwoNo ? " 2" : ""));
    const bool bTwoDate = m_nDatePages == 2;
    // Without number pages the number groups frame the period pages.
    const int nFirst = m_nNoPages == 0 ? IDC_NUMBER_GROUP1 : IDC_PERIOD_GROUP1;
    const int nSecond = m_nNoPages == 0 ? IDC_NUMBER_GROUP2 : IDC_PERIOD_GROUP2;
    SetDlgItemText(nFirst, Titled(condition::IDS_PERIOD_CONDITION, bTwoDate ? " 1" : ""));
    SetDlgItemText(nSecond, Titled(condition::IDS_PERIOD_CONDITION, bTwoDate ? " 2" : ""));
}

// Whether the condition other than nCond shows digital values, as PeriodIndication needs.
bool CSelGraphDbl::OtherDigital(int nCond) const {
    // Condition 2's radios are hidden where it shares condition 1's indication (one number page):
    // only what is on the screen counts.
    if (nCond == 0) return m_nNoPages == 2 && IsChecked(IDC_DIGITAL2);
    return IsChecked(IDC_DIGITAL1);
}

void CSelGraphDbl::TellPeriodPages(int nIndication) {
    // Both period pages get the same indication, whether one or two exist.
    for (const auto& pPage : m_pPageDate)
        if (pPage) pPage->OnIndicationChanged(nIndication);
}

void CSelGraphDbl::OnIndicationChanged(int nCond, int nIndication) {
    // Example: condition 1 switches to count while condition 2 shows digital values, so
    // PeriodIndication(1, true) is sent to the pages.
    TellPeriodPages(condition::PeriodIndication(nIndication, OtherDigital(nCond)));
}

void CSelGraphDbl::OnOK() {
    // Period mode skips the number and point checks.
    if (m_eEditMode != condition::EditMode::Period) {
        const bool bTwo = m_nNoPages == 2 && m_pPageNo[1];
        // CheckDblNumbers decides from the pattern which empty selection is a problem; each
        // problem shows its message and leaves the dialog open.
        const condition::stDBLCHECK numbers = condition::CheckDblNumbers(
            m_ePattern, m_pPageNo[0] && m_pPageNo[0]->SelectedCount() > 0, bTwo && m_pPageNo[1]->SelectedCount() > 0);
        if (numbers.problem == condition::DblProblem::NothingSelected) {
            ShowMessage(condition::IDS_NO_NUMBER_SELECTED, MB_OK | MB_ICONWARNING);
            return;
        }
        if (numbers.problem == condition::DblProblem::NothingSelectedInCondition) {
            // The condition number found by the check fills the message's %d.
            ShowMessage(condition::LoadIntText(condition::IDS_NO_NUMBER_OF_CONDITION, numbers.nCond,
                                               "None the numbers of condition %d have been selected."),
                        MB_OK | MB_ICONWARNING);
            return;
        }
        const std::string strBase = m_folders.Base();
        condition::stPOINTSIDE sides[2];
        // With one number page only condition 1 is counted, and sides[1] keeps its default values
        // for CheckPointLimits.
        for (int i = 0; i < (bTwo ? 2 : 1); ++i) {
            sides[i].bLine = LineChecked(kSide[i]);
            // Bars have no limit: their points need not be counted.
            if (sides[i].bLine)
                sides[i].nPoints = logdata::CountPoints(
                    strBase, m_pPageNo[i]->Values(), m_byDevModel,
                    logdata::DataKindFromCode(CheckedIndication(kSide[i])).value_or(logdata::DataKind::Power));
        }
        // Limits are checked per condition and, depending on the pattern, for both conditions
        // together; logdata::MAX_LINES fills the messages' limit.
        const condition::stDBLCHECK limit = condition::CheckPointLimits(m_ePattern, sides[0], sides[1]);
        if (limit.problem == condition::DblProblem::TooManyLinesTogether) {
            ShowMessage(condition::LoadIntText(condition::IDS_TOO_MANY_LINES_TOGETHER, logdata::MAX_LINES,
                                               "Total selected points for condition 1 and 2 are over %d."),
                        MB_OK | MB_ICONWARNING);
            return;
        }
        if (limit.problem == condition::DblProblem::TooManyLinesInCondition) {
            ShowMessage(condition::LoadTwoIntText(condition::IDS_TOO_MANY_LINES_OF_CONDITION, limit.nCond,
                                                  logdata::MAX_LINES, "Selected points for condition %d are over %d."),
                        MB_OK | MB_ICONWARNING);
            return;
        }
    }

    // Each side is filled from whatever widgets exist: a side without a number or period page
    // keeps stDBLCHOICE's defaults, and ApplyDblChoice decides by pattern and mode what reaches
    // m_cond.
    condition::stDBLCHOICE choice;
    for (int i = 0; i < 2; ++i) {
        condition::stDBLSIDE& side = choice.side[i];
        if (m_pPageNo[i]) {
            side.wSelect = m_pPageNo[i]->Values();
            side.strFavorite = m_pPageNo[i]->m_strFavorite;
        }
        // A hidden condition 2's radios are still read; InitControls set them from m_cond[1].
        side.nDataKind = CheckedIndication(kSide[i]);
        side.nGraphType = LineChecked(kSide[i]) ? 1 : 0;
        if (m_pPageDate[i]) {
            const condition::stDATE date = m_pPageDate[i]->Date();
            side.nYear = date.nYear;
            side.nMonth = date.nMonth;
            side.nDay = date.nDay;
        }
    }
    if (m_pPageDate[0]) choice.eTermType = m_pPageDate[0]->m_eTermType;
    // One interval serves both conditions.
    choice.nIntervalKind = CheckedInterval();
    // m_cond is written only after every check has passed, and the dialog then closes with IDOK.
    condition::ApplyDblChoice(m_ePattern, m_eEditMode, choice, m_cond[0], m_cond[1], m_eTermType);
    EndDialog(IDOK);
}

// Copies the period part unless the mode is Numbers and the number and indication part unless it
// is Period, so the other fields of cond1 and cond2 keep their values.
void CSelGraphDbl::GetConditions(logdata::stGRAPHCOND& cond1, logdata::stGRAPHCOND& cond2) const {
    logdata::stGRAPHCOND* conds[2] = {&cond1, &cond2};
    for (int i = 0; i < 2; ++i) {
        logdata::stGRAPHCOND& cond = *conds[i];
        if (m_eEditMode != condition::EditMode::Numbers) {
            cond.nYear = m_cond[i].nYear;
            cond.nMonth = m_cond[i].nMonth;
            cond.nDay = m_cond[i].nDay;
            cond.nIntervalKind = m_cond[i].nIntervalKind;
        }
        if (m_eEditMode != condition::EditMode::Period) {
            cond.wSelect = m_cond[i].wSelect;
            cond.strFavorite = m_cond[i].strFavorite;
            cond.nDataKind = m_cond[i].nDataKind;
            cond.nGraphType = m_cond[i].nGraphType;
        }
    }
}

// bFresh passes no conditions, which makes the dialog a new condition in All mode.
int CSelGraphDbl::EditConditions(QWidget* pParent, condition::EditMode eEditMode,
                                 const condition::stCONDFOLDERS& folders, bool bFresh, condition::ConditionEdit& edit) {
    CSelGraphDbl dlg(pParent, eEditMode, edit.term, edit.comparison, bFresh ? nullptr : &edit.cond[0],
                     bFresh ? nullptr : &edit.cond[1], folders);
    const int nResult = dlg.DoModal();
    // On any result other than IDOK, edit is left unchanged.
    if (nResult != IDOK) return nResult;
    dlg.GetConditions(edit.cond[0], edit.cond[1]);
    // dlg.m_eEditMode may have been widened to All by the constructor, so a fresh edit also copies
    // the term.
    if (dlg.m_eEditMode != condition::EditMode::Numbers) edit.term = dlg.m_eTermType;
    edit.devModels = dlg.m_byDevModel;
    return nResult;
}

void CSelGraphDbl::ArrangeControls() {
    // Pages are created and shown first so their geometry is known before the groups are wrapped
    // around them.
    for (const auto& pPage : m_pPageNo)
        if (pPage && pPage->Create(this)) pPage->show();
    for (const auto& pPage : m_pPageDate)
        if (pPage && pPage->Create(this)) pPage->show();
    // IDC_CONTENT_LINE serves only as a marker: its template left edge gives the content's left
    // margin.
    ShowItem(IDC_CONTENT_LINE, false);

    // The template's left edge of number group 1 is used as the gap between groups placed side by
    // side.
    const int nMargin = TemplateRect(IDC_NUMBER_GROUP1).left();
    const int nContentLeft = TemplateRect(IDC_CONTENT_LINE).left();
    QRect rcGroup1;         // condition 1's number group (in period-only mode its period group)
    QRect rcPeriod1;        // the group the interval group goes under
    int nContentRight = 0;  // right edge of the rightmost condition group

    // A period page framed by a group at the given top-left corner.
    auto framePeriod = [&](int i, int nGroupId, QPoint ptGroup) {
        const QRect rc = FramePage(*m_pPageDate[i], nGroupId, ptGroup);
        nContentRight = std::max(nContentRight, Right(rc));
        return rc;
    };

    if (m_nNoPages > 0) {
        // Number groups side by side, as far apart as the first is from the dialog's left edge.
        rcGroup1 = FramePage(*m_pPageNo[0], IDC_NUMBER_GROUP1, TemplateRect(IDC_NUMBER_GROUP1).topLeft());
        nContentRight = Right(rcGroup1);
        QRect rcGroups[2] = {rcGroup1, QRect()};
        if (m_nNoPages == 2) {
            // Example: group 1 at x 10 with width 300 (right 310) puts group 2 at 320, leaving the
            // same gap of 10.
            rcGroups[1] =
                FramePage(*m_pPageNo[1], IDC_NUMBER_GROUP2, QPoint(Right(rcGroup1) + rcGroup1.left(), rcGroup1.top()));
            nContentRight = Right(rcGroups[1]);
        } else {
            // With one number page, condition 2's number, indication and type controls are hidden,
            // yet OnOK still reads its radios.
            for (int nId : {int(IDC_NUMBER_GROUP2), kSide[1].nIndicationGroup, kSide[1].nPower, kSide[1].nCount,
                            kSide[1].nDigital, kSide[1].nTypeGroup, kSide[1].nBar, kSide[1].nLine})
                ShowItem(nId, false);
        }
        // Each condition's indication and graph type groups as wide as its number group.
        for (int i = 0; i < m_nNoPages; ++i) {
            for (int nId : {kSide[i].nIndicationGroup, kSide[i].nTypeGroup}) {
                // Keeps the template's top and height and takes only the left edge and width from
                // the number group.
                QRect rc = TemplateRect(nId);
                rc.setLeft(rcGroups[i].left());
                rc.setWidth(rcGroups[i].width());
                SetItemRect(nId, rc);
            }
            SpreadConditionRadios(kSide[i]);
        }
        if (m_nDatePages > 0) {
            // Condition 1's period page 20 below its number page, condition 2's beside it.
            const QRect rcPage = m_pPageNo[0]->geometry();
            // The group starts 5 left of and 10 above the wanted page position, because FramePage
            // puts the page at +5, +10. Example: a number page bottom of 200 gives a group top of
            // 210 and a period page top of 220.
            const QPoint ptGroup(rcPage.left() - 5, Bottom(rcPage) + 20 - 10);
            rcPeriod1 = framePeriod(0, IDC_PERIOD_GROUP1, ptGroup);
            if (m_nDatePages == 2)
                framePeriod(1, IDC_PERIOD_GROUP2, QPoint(Right(rcPeriod1) + nMargin, rcPeriod1.top()));
            else
                ShowItem(IDC_PERIOD_GROUP2, false);
        } else {
            ShowItem(IDC_PERIOD_GROUP1, false);
            ShowItem(IDC_PERIOD_GROUP2, false);
        }
    } else {
        // Period only: the number groups frame the period pages where the indication group was.
        for (int nId : {IDC_PERIOD_GROUP1, IDC_PERIOD_GROUP2}) ShowItem(nId, false);
        for (const stCONDCTRLS& ids : kSide)
            for (int nId :
                 {ids.nIndicationGroup, ids.nPower, ids.nCount, ids.nDigital, ids.nTypeGroup, ids.nBar, ids.nLine})
                ShowItem(nId, false);
        // In period-only mode condition 1's period page takes the indication group's template
        // position, inside IDC_NUMBER_GROUP1.
        rcGroup1 = framePeriod(0, IDC_NUMBER_GROUP1, TemplateRect(IDC_INDICATION_GROUP1).topLeft());
        rcPeriod1 = rcGroup1;
        if (m_nDatePages == 2)
            framePeriod(1, IDC_NUMBER_GROUP2, QPoint(Right(rcGroup1) + nMargin, rcGroup1.top()));
        else
            ShowItem(IDC_NUMBER_GROUP2, false);
    }

    // The shared interval under condition 1's period group.
    QRect rcInterval;
    if (m_nDatePages > 0)
        rcInterval = PlaceIntervalUnder(rcPeriod1);
    else
        ShowInterval(false);

    // OK in the middle of the content below the groups (right of a lone interval group), the legend
    // and Cancel at the content's right edge: Cancel under the legend, or without one level with OK.
    const int nTop = m_nDatePages > 0 ? rcInterval.top() : Bottom(rcGroup1) + 3;
    const QSize szOK = ItemRect(IDOK).size();
    // Example: nContentLeft 10, nContentRight 610 and OK 80 wide give nLeft (610 − 10 − 80) / 2 =
    // 260.
    int nLeft = (nContentRight - nContentLeft - szOK.width()) / 2;
    // A lone interval group (one period page and at most one number page) puts OK 10 to its right
    // instead.
    if (m_nDatePages == 1 && m_nNoPages <= 1) nLeft = Right(rcInterval) + 10;
    // Cancel's right edge goes to the content's right edge and, without a legend, its bottom is
    // level with OK's bottom.
    stCANCELPLACE cancel{nContentRight, std::nullopt, nTop + szOK.height()};
    if (m_nNoPages > 0) {
        const QRect rcBoxSize = TemplateRect(IDC_DEVICE_GROUP);
        // The legend keeps its template size and is right-aligned to the content at the buttons'
        // top; Cancel then goes 3 below it.
        const QRect rcBox(nContentRight - rcBoxSize.width(), nTop, rcBoxSize.width(), rcBoxSize.height());
        PlaceLegend(rcBox);
        cancel.nTop = Bottom(rcBox) + 3;
    } else {
        ShowLegend(false);
    }
    const QRect rcCancel = PlaceOkCancel(QPoint(nLeft, nTop), cancel);

    // The height is the lowest of Cancel, OK and the interval group plus 3; the width adds the
    // left margin again on the right.
    int nLowest = std::max(Bottom(rcCancel), nTop + szOK.height());
    if (m_nDatePages > 0) nLowest = std::max(nLowest, Bottom(rcInterval));
    ResizeCentred(nContentRight + nContentLeft, nLowest + 3);
    // Tab goes through condition 1, then condition 2, then the interval and the buttons.
    auto item = [this](int nId) { return GetDlgItem(nId); };
    ChainTabOrder({item(IDC_POWER1), item(IDC_COUNT1), item(IDC_DIGITAL1), item(IDC_BAR1), item(IDC_LINE1),
                   m_pPageNo[0].get(), m_pPageDate[0].get(), item(IDC_POWER2), item(IDC_COUNT2), item(IDC_DIGITAL2),
                   item(IDC_BAR2), item(IDC_LINE2), m_pPageNo[1].get(), m_pPageDate[1].get(), item(IDC_INTERVAL_60),
                   item(IDC_INTERVAL_30), item(IDC_INTERVAL_15), item(IDOK), item(IDCANCEL)});
}
