/*
 * The single-condition graph dialog works in three modes, and the mode decides which pages exist:
 * a period page in All and Period, a number page in All and Numbers, and a favorites panel only in
 * All. The constructor seeds the member fields from a given record or from today's date.
 * OnInitDialog loads the numbers with data, builds the pages and then sets and places the
 * controls. OnOK checks the number selection and copies page and radio values into the fields,
 * which GetCondition writes out for the mode; EditCondition wraps construction, DoModal and
 * GetCondition. While the favorites panel is open, SetFavoriteMode disables the other pages and
 * buttons, and OK and Cancel act on the panel instead.
 */
#include "condition/qt/SelGraphSgl.h"

#include <algorithm>

#include "condition/ConditionStrings.h"
#include "condition/NumberSelection.h"
#include "condition/ResText.h"
#include "condition/qt/PageFavorite.h"
#include "condition/qt/PageSelDate.h"
#include "condition/qt/PageSelNo.h"
#include "logdata/DataFolder.h"
#include "platform/Clock.h"
#include "platform/ResourceModule.h"
#include "ui/Accessibility.h"
#include "ui/AccessibleStrings.h"
#include "ui/UiContext.h"

namespace {

// The one set of indication and graph-type control IDs, given to the base class and used as
// kCtrls[0] wherever radios are read, set or spread.
const CSelGraphBase::stCONDCTRLS kCtrls[1] = {
    {CSelGraphSgl::IDC_INDICATION_GROUP, CSelGraphSgl::IDC_POWER, CSelGraphSgl::IDC_COUNT, CSelGraphSgl::IDC_DIGITAL,
     CSelGraphSgl::IDC_GRAPHTYPE_GROUP, CSelGraphSgl::IDC_BAR, CSelGraphSgl::IDC_LINE},
};

}  // namespace

CSelGraphSgl::CSelGraphSgl(QWidget* pParent, condition::EditMode eEditMode, logdata::TermType eTermType,
                           const logdata::stGRAPHCOND* pCond, condition::stCONDFOLDERS folders)
    : CSelGraphBase(IDD, pParent, eEditMode, eTermType, std::move(folders), kCtrls) {
    // With a record, m_bNewCondition is false, so the number page later starts from its selection
    // and favorite name; without one, the date is today's and the mode is forced to All whatever
    // the caller asked.
    if (pCond) {
        m_nYear = pCond->nYear;
        m_nMonth = pCond->nMonth;
        m_nDay = pCond->nDay;
        m_nIntervalKind = logdata::Code(pCond->nIntervalKind);
        m_nDataKind = logdata::Code(pCond->nDataKind);
        m_nGraphType = logdata::Code(pCond->nGraphType);
        m_wSelect = pCond->wSelect;
        m_strFavorite = pCond->strFavorite;
        m_bNewCondition = false;
    } else {
        const platform::LocalTime today = platform::CClock::Now();
        m_nYear = today.nYear;
        m_nMonth = today.nMonth;
        m_nDay = today.nDay;
        m_bNewCondition = true;
        m_eEditMode = condition::EditMode::All;
    }
    // The interval only applies to daily periods; every other period kind stores 0, as OnOK does
    // again on the way out.
    if (m_eTermType != logdata::TermType::Day) m_nIntervalKind = 0;
}

CSelGraphSgl::~CSelGraphSgl() = default;

bool CSelGraphSgl::OnInitDialog() {
    setAccessibleName(AccessibleText(IDS_ACC_CONDITION));
    // The numbers with data; without any the dialog does not open.
    if (!LoadNumbers()) return false;

    // Each page is created only in the modes that show it, so SetFavoriteMode, OnOK and
    // OnIndicationChanged check the pointers before using them.
    if (m_eEditMode != condition::EditMode::Numbers) {
        m_pPageDate = std::make_unique<CPageSelDate>(this, m_eTermType, m_nYear, m_nMonth, m_nDay);
        // The period page reports changes of its period-kind radios back through this callback.
        m_pPageDate->m_fnTermTypeChanged = [this](int nRadioId) { OnTermTypeChanged(nRadioId); };
    }
    if (m_eEditMode != condition::EditMode::Period) {
        // A new condition gives the page no selection and an empty favorite name.
        m_pPageNo = std::make_unique<CPageSelNo>(this, m_arrDataNo, m_Favorite, m_bNewCondition ? nullptr : &m_wSelect,
                                                 m_bNewCondition ? std::string() : m_strFavorite, m_byDevModel,
                                                 m_folders, m_nPageLayout);
    }
    if (m_eEditMode == condition::EditMode::All) {
        m_pPageFavorite = std::make_unique<CPageFavorite>(this, m_pPageNo.get(), m_Favorite, m_byDevModel);
        m_pPageFavorite->SetDoneHandler(
            [this](bool bRegistered, int nSlot) { SetFavoriteMode(false, bRegistered, nSlot); });
    }

    InitControls();
    ArrangeControls();
    // A stored Digital indication is passed on to the period page only after the page is built and
    // placed, the same call a change of the indication radio makes through OnIndicationChanged.
    if (m_nDataKind == logdata::Code(logdata::DataKind::Digital) && m_pPageDate) m_pPageDate->OnIndicationChanged(2);
    return true;
}

void CSelGraphSgl::InitControls() {
    InitCommonControls(
        169, {IDOK, IDCANCEL, IDC_REGISTER},
        {IDC_NUMBER_GROUP, IDC_PERIOD_GROUP, IDC_DEVICE_GROUP, IDC_LX30_MARK, IDC_LX50_MARK, IDC_LX30_NAME,
         IDC_LX50_NAME, IDC_INTERVAL_GROUP, IDC_INTERVAL_60, IDC_INTERVAL_30, IDC_INTERVAL_15, IDC_INDICATION_GROUP,
         IDC_POWER, IDC_COUNT, IDC_DIGITAL, IDC_GRAPHTYPE_GROUP, IDC_BAR, IDC_LINE});
    // A data kind code of 0 forces graph type 0 before the radios are set; only graph type 1
    // checks the line radio.
    if (m_nDataKind == 0) m_nGraphType = 0;
    SetConditionRadios(kCtrls[0], m_nDataKind, m_nGraphType == 1);
    SetIntervalRadios(m_nIntervalKind);
    // The interval radios show only for a daily period.
    ShowInterval(m_eTermType == logdata::TermType::Day);
}

// There is a single condition, so nCond is not used.
void CSelGraphSgl::OnIndicationChanged(int /*nCond*/, int nIndication) {
    if (m_pPageDate) m_pPageDate->OnIndicationChanged(nIndication);
}

bool CSelGraphSgl::OnCommand(int nId) {
    switch (nId) {
        case IDC_REGISTER:
            // The button opens the panel only in All mode and only if it is not already open;
            // either way the command counts as handled.
            if (m_eEditMode == condition::EditMode::All && !m_bFavoriteMode) SetFavoriteMode(true);
            return true;
        default:
            return CSelGraphBase::OnCommand(nId);
    }
}

void CSelGraphSgl::OnOK() {
    // OK does nothing while the favorites panel is open.
    if (m_bFavoriteMode) return;
    const bool bNumbers = m_eEditMode != condition::EditMode::Period;
    const bool bPeriod = m_eEditMode != condition::EditMode::Numbers;
    if (bNumbers && m_pPageNo) {
        // The page's selection is judged against the device models, the checked indication (Power
        // when the code is not a DataKind) and whether the line graph is checked. On a problem a
        // warning is shown and the dialog stays open, with no field changed yet.
        const condition::SelectionProblem problem = condition::CheckSelection(
            m_folders.Base(), m_pPageNo->Values(), m_byDevModel,
            logdata::DataKindFromCode(CheckedIndication(kCtrls[0])).value_or(logdata::DataKind::Power),
            LineChecked(kCtrls[0]));
        if (problem == condition::SelectionProblem::NothingSelected) {
            ShowMessage(condition::IDS_NO_NUMBER_SELECTED, MB_OK | MB_ICONWARNING);
            return;
        }
        if (problem == condition::SelectionProblem::TooManyLines) {
            // The limit logdata::MAX_LINES is filled into the message, with the given text used as
            // the format when no resource text is found.
            ShowMessage(condition::LoadIntText(condition::IDS_TOO_MANY_LINES, logdata::MAX_LINES,
                                               "Selected points are over %d."),
                        MB_OK | MB_ICONWARNING);
            return;
        }
        m_strFavorite = m_pPageNo->m_strFavorite;
        m_wSelect = m_pPageNo->Values();
    }
    if (bPeriod && m_pPageDate) {
        m_eTermType = m_pPageDate->m_eTermType;
        const condition::stDATE date = m_pPageDate->Date();
        m_nYear = date.nYear;
        m_nMonth = date.nMonth;
        m_nDay = date.nDay;
        // The interval is read from the radios only for a daily period; otherwise it is 0,
        // matching the constructor.
        m_nIntervalKind = m_eTermType != logdata::TermType::Day ? 0 : CheckedInterval();
    }
    // The indication and graph type come from the radios in every mode but Period.
    if (bNumbers) {
        m_nDataKind = CheckedIndication(kCtrls[0]);
        m_nGraphType = LineChecked(kCtrls[0]) ? 1 : 0;
    }
    EndDialog(IDOK);
}

void CSelGraphSgl::OnCancel() {
    // While the favorites panel is open, leaving means leaving the panel.
    if (m_bFavoriteMode) {
        SetFavoriteMode(false);
        return;
    }
    EndDialog(IDCANCEL);
}

// Only the fields the mode edits are written; the rest of cond keeps its values. Codes that do not
// convert fall back to Min60, Power and Bar.
void CSelGraphSgl::GetCondition(logdata::stGRAPHCOND& cond) const {
    if (m_eEditMode != condition::EditMode::Numbers) {
        cond.nYear = m_nYear;
        cond.nMonth = m_nMonth;
        cond.nDay = m_nDay;
        cond.nIntervalKind = logdata::IntervalKindFromCode(m_nIntervalKind).value_or(logdata::IntervalKind::Min60);
    }
    if (m_eEditMode != condition::EditMode::Period) {
        cond.wSelect = m_wSelect;
        cond.strFavorite = m_strFavorite;
        cond.nDataKind = logdata::DataKindFromCode(m_nDataKind).value_or(logdata::DataKind::Power);
        cond.nGraphType = logdata::GraphTypeFromCode(m_nGraphType).value_or(logdata::GraphType::Bar);
    }
}

int CSelGraphSgl::EditCondition(QWidget* pParent, condition::EditMode eEditMode,
                                const condition::stCONDFOLDERS& folders, bool bFresh, condition::ConditionEdit& edit) {
    // A fresh edit passes no record, which makes the constructor switch to All. The check below
    // therefore reads dlg.m_eEditMode, not eEditMode, so the period kind is still copied when a
    // fresh edit was asked for in Numbers mode.
    CSelGraphSgl dlg(pParent, eEditMode, edit.term, bFresh ? nullptr : &edit.cond[0], folders);
    const int nResult = dlg.DoModal();
    if (nResult != IDOK) return nResult;
    dlg.GetCondition(edit.cond[0]);
    if (dlg.m_eEditMode != condition::EditMode::Numbers) edit.term = dlg.m_eTermType;
    // The device models are copied on every IDOK, whatever the mode.
    edit.devModels = dlg.m_byDevModel;
    return nResult;
}

void CSelGraphSgl::SetFavoriteMode(bool bShow, bool bRegistered, int nSlot) {
    // The panel needs All mode and all three pages; otherwise the call does nothing.
    if (m_eEditMode != condition::EditMode::All || !m_pPageFavorite || !m_pPageNo || !m_pPageDate) return;
    const int disabled[] = {IDOK,      IDCANCEL,  IDC_REGISTER, IDC_INTERVAL_60, IDC_INTERVAL_30, IDC_INTERVAL_15,
                            IDC_POWER, IDC_COUNT, IDC_DIGITAL};
    if (bShow) {
        m_pPageFavorite->ReloadFavorites(m_Favorite);
        m_pPageDate->EnablePage(false);
        m_pPageNo->EnablePage(false);
        for (int nId : disabled) EnableItem(nId, false);
        m_bFavoriteMode = true;
        ArrangeControls();
        return;
    }
    // Closing after a registration saves the panel's table and then reloads it into m_Favorite.
    // The number page gets the new names only if both steps succeed; otherwise a warning is shown
    // and the page keeps its old ones.
    if (bRegistered) {
        // Both files are written whole or not at all; the table is what the file holds afterwards.
        bool bOk = condition::SaveFavorites(m_pPageFavorite->Favorites(), m_nFavLang, nSlot, CUiContext::Language(),
                                            m_folders.strStartDir);
        if (bOk) bOk = condition::LoadFavorites(m_Favorite, m_nFavLang, m_folders.strStartDir);
        if (!bOk)
            ShowMessage(condition::IDS_FAVORITES_NOT_WRITTEN, MB_OK | MB_ICONWARNING);
        else
            m_pPageNo->SetFavorites(m_Favorite, nSlot);
    }
    for (int nId : disabled) EnableItem(nId, true);
    m_pPageDate->EnablePage(true);
    m_pPageNo->EnablePage(true);
    // This runs after the blanket enable above, so the Digital radio ends up enabled only for a
    // daily period.
    EnableItem(IDC_DIGITAL, m_pPageDate->m_eTermType == logdata::TermType::Day);
    // The period page is told the current indication again once it is enabled.
    m_pPageDate->OnIndicationChanged(CheckedIndication(kCtrls[0]));
    m_bFavoriteMode = false;
    ArrangeControls();
}

void CSelGraphSgl::ArrangeControls() {
    // The pages are created and shown only on the first call; later calls, such as those when the
    // panel opens or closes, only move and show controls.
    const bool bFirst = !m_bArranged;
    m_bArranged = true;
    if (bFirst) {
        if (m_pPageNo && m_pPageNo->Create(this)) m_pPageNo->show();
        if (m_pPageDate && m_pPageDate->Create(this)) m_pPageDate->show();
        if (m_pPageFavorite && m_pPageFavorite->Create(this)) m_pPageFavorite->hide();
    }

    // The device group's template size is the size of the legend box in All and Numbers mode.
    const QRect rcBoxSize = TemplateRect(IDC_DEVICE_GROUP);
    const QRect rcOK = ItemRect(IDOK);
    QRect rcPeriod;  // group 1165
    int nRightLimit = 0;
    int nLowest = 0;

    if (m_eEditMode == condition::EditMode::All) {
        QRect rcNumber = TemplateRect(IDC_NUMBER_GROUP);
        m_pPageNo->move(rcNumber.left() + 5, rcNumber.top() + 10);
        const QRect rcPage = m_pPageNo->geometry();
        // With the panel open, the number group grows to enclose the panel placed below the number
        // page. Otherwise it leaves a strip of legend width plus 10 to the right of the page.
        if (m_bFavoriteMode) {
            m_pPageFavorite->move(rcPage.left(), Bottom(rcPage));
            m_pPageFavorite->show();
            m_pPageFavorite->raise();
            const QRect rcFav = m_pPageFavorite->geometry();
            rcNumber.setRight(Right(rcFav) + 5 - 1);
            rcNumber.setBottom(Bottom(rcFav) + 5 - 1);
        } else {
            m_pPageFavorite->hide();
            rcNumber.setRight(Right(rcPage) + rcBoxSize.width() + 10 - 1);
            rcNumber.setBottom(Bottom(rcPage) + 5 - 1);
        }
        SetItemRect(IDC_NUMBER_GROUP, rcNumber);
        // The device legend and "Register to favorites" in the strip right of the number page.
        const int nStrip = Right(rcNumber) - Right(rcPage);
        // The legend is centred in that strip: for a strip of 110 and a box 100 wide, it starts 5
        // past the page's right edge.
        QRect rcBox(Right(rcPage) + (nStrip - rcBoxSize.width()) / 2, rcPage.top(), rcBoxSize.width(),
                    rcBoxSize.height());
        PlaceLegend(rcBox);
        QRect rcRegister = TemplateRect(IDC_REGISTER);
        rcRegister.moveTopLeft(QPoint(Right(rcPage) + (nStrip - rcRegister.width()) / 2, Bottom(rcBox) + 5));
        SetItemRect(IDC_REGISTER, rcRegister);

        // The period page is framed 2 below the number group, and the indication and graph-type
        // groups stretch to the number group's right edge.
        rcPeriod = FramePage(*m_pPageDate, IDC_PERIOD_GROUP, QPoint(rcNumber.left(), Bottom(rcNumber) + 2));
        for (int nId : {IDC_INDICATION_GROUP, IDC_GRAPHTYPE_GROUP}) {
            QRect rc = TemplateRect(nId);
            rc.setRight(Right(rcNumber) - 1);
            SetItemRect(nId, rc);
        }
        SpreadConditionRadios(kCtrls[0]);
        // The right limit adds the left margin again, so both sides of the dialog keep the same
        // margin.
        nRightLimit = Right(rcNumber) + rcNumber.left();
        PlaceOkCancel(Right(rcPeriod), nRightLimit, rcPeriod.top(), Bottom(rcPeriod));
        const QRect rcInterval = PlaceIntervalUnder(rcPeriod);

        // With the panel open, the period group, period page, OK, Cancel and interval are hidden,
        // and the dialog ends below the number group.
        const bool bPanel = m_bFavoriteMode;
        for (int nId : {int(IDC_PERIOD_GROUP), int(IDOK), int(IDCANCEL)}) ShowItem(nId, !bPanel);
        m_pPageDate->setVisible(!bPanel);
        ShowInterval(!bPanel && m_pPageDate->m_eTermType == logdata::TermType::Day);
        nLowest = bPanel ? Bottom(rcNumber) : Bottom(rcInterval);
    } else if (m_eEditMode == condition::EditMode::Period) {
        // Period mode hides everything about numbers, clears the number group's title and frames
        // the period page where the indication group starts in the template.
        ShowLegend(false);
        for (int nId : {IDC_INDICATION_GROUP, IDC_POWER, IDC_COUNT, IDC_DIGITAL, IDC_GRAPHTYPE_GROUP, IDC_BAR, IDC_LINE,
                        IDC_NUMBER_GROUP, IDC_REGISTER})
            ShowItem(nId, false);
        SetDlgItemText(IDC_NUMBER_GROUP, QString());
        SetDlgItemText(IDC_PERIOD_GROUP, QString::fromStdString(platform::LoadStr(condition::IDS_PERIOD_CONDITION)));
        rcPeriod = FramePage(*m_pPageDate, IDC_PERIOD_GROUP, TemplateRect(IDC_INDICATION_GROUP).topLeft());
        // The strip right of the period group is the left margin plus 1.05 times the OK button's
        // width, room for OK and Cancel.
        const int nStrip = rcPeriod.left() + static_cast<int>(1.05 * rcOK.width());
        nRightLimit = Right(rcPeriod) + nStrip;
        PlaceOkCancel(Right(rcPeriod), nRightLimit, rcPeriod.top(), Bottom(rcPeriod));
        nLowest = Bottom(PlaceIntervalUnder(rcPeriod));
    } else {
        ShowItem(IDC_NUMBER_GROUP, false);
        ShowItem(IDC_REGISTER, false);
        SetDlgItemText(IDC_NUMBER_GROUP, QString());
        SetDlgItemText(IDC_PERIOD_GROUP, QString::fromStdString(platform::LoadStr(condition::IDS_NUMBER_CONDITION)));
        // The numbers only: the period group frames the number page.
        rcPeriod = FramePage(*m_pPageNo, IDC_PERIOD_GROUP, TemplateRect(IDC_NUMBER_GROUP).topLeft());
        const int nStrip = rcPeriod.left() + static_cast<int>(1.05 * rcBoxSize.width());
        nRightLimit = Right(rcPeriod) + nStrip;
        const QRect rcBox(Right(rcPeriod) + (nStrip - rcBoxSize.width()) / 2, rcPeriod.top(), rcBoxSize.width(),
                          rcBoxSize.height());
        PlaceLegend(rcBox);
        for (int nId : {IDC_INDICATION_GROUP, IDC_GRAPHTYPE_GROUP}) {
            QRect rc = TemplateRect(nId);
            rc.setRight(Right(rcBox) - 1);
            SetItemRect(nId, rc);
        }
        SpreadConditionRadios(kCtrls[0]);
        const QRect rcCancel = PlaceOkCancel(Right(rcPeriod), nRightLimit, Bottom(rcBox), std::nullopt);
        ShowInterval(false);
        // The dialog's height follows whichever is lower, the framed page or the Cancel button.
        nLowest = std::max(Bottom(rcPeriod), Bottom(rcCancel));
    }

    ResizeCentred(nRightLimit, nLowest + 10);
    // Tab goes through the condition from the top: indication, graph type, numbers, period, then
    // the buttons.
    auto item = [this](int nId) { return GetDlgItem(nId); };
    // The page pointers are null where the mode has no page; the same list is passed in every
    // mode.
    ChainTabOrder({item(IDC_POWER), item(IDC_COUNT), item(IDC_DIGITAL), item(IDC_BAR), item(IDC_LINE), m_pPageNo.get(),
                   m_pPageFavorite.get(), item(IDC_REGISTER), m_pPageDate.get(), item(IDC_INTERVAL_60),
                   item(IDC_INTERVAL_30), item(IDC_INTERVAL_15), item(IDOK), item(IDCANCEL)});
}
