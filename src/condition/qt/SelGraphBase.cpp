/*
 * Holds the control logic shared by the condition dialogs. The constructor normalises the mode and
 * seeds empty favorites, LoadNumbers scans the data folder and reads the favorites file, and
 * InitCommonControls styles the buttons and the device legend. Radio handling is driven by the
 * m_conds span: OnCommand matches a clicked indication radio against each condition's ids, sets
 * that condition's bar and line radios and passes the click to the subclass's OnIndicationChanged.
 * The remaining helpers place groups, pages, radios and OK/Cancel in pixel rectangles whose right
 * and bottom edges are one past the last pixel, and each id-based helper does nothing for an id
 * with no widget.
 */
#include "condition/qt/SelGraphBase.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>

#include "condition/ComparePattern.h"
#include "condition/ConditionStrings.h"
#include "condition/NumberSelection.h"
#include "condition/qt/DialogFonts.h"
#include "condition/qt/PageSelDate.h"
#include "logdata/DataFolder.h"
#include "platform/ResourceModule.h"
#include "ui/IconResources.h"
#include "ui/UiContext.h"
#include "ui/XPStyleButtonST.h"

namespace {

// The group box and the three interval radios together, so ShowInterval shows or hides the whole
// interval block at once.
const int kIntervalIds[] = {CSelGraphBase::IDC_INTERVAL_GROUP, CSelGraphBase::IDC_INTERVAL_60,
                            CSelGraphBase::IDC_INTERVAL_30, CSelGraphBase::IDC_INTERVAL_15};

}  // namespace

CSelGraphBase::CSelGraphBase(int nTemplateId, QWidget* pParent, condition::EditMode eEditMode,
                             logdata::TermType eTermType, condition::stCONDFOLDERS folders,
                             std::span<const stCONDCTRLS> conds)
    : CDialogBase(nTemplateId, pParent),
      m_eEditMode(condition::NormalizeEditMode(eEditMode)),
      m_eTermType(eTermType),
      m_folders(std::move(folders)),
      m_conds(conds) {
    // Favorites start as empty slots for the UI language, so m_Favorite can be used even before
    // LoadFavorites runs or when it fails.
    condition::InitFavorites(m_Favorite, m_nFavLang, m_folders.strStartDir, CUiContext::Language());
}

CSelGraphBase::~CSelGraphBase() = default;

bool CSelGraphBase::LoadNumbers() {
    // Fills m_byDevModel and m_arrDataNo from the data folder; an empty list stops the dialog
    // before any page is built.
    logdata::ScanNumbers(m_folders.Base(), m_byDevModel, m_arrDataNo);
    if (m_arrDataNo.empty()) {
        ShowMessage(condition::IDS_NO_DATA, MB_OK | MB_ICONWARNING);
        return false;
    }
    // A failed read shows a warning and falls back to the same empty slots as the constructor, so
    // the dialog still opens.
    if (!condition::LoadFavorites(m_Favorite, m_nFavLang, m_folders.strStartDir)) {
        ShowMessage(condition::IDS_FAVORITES_NOT_READ, MB_OK | MB_ICONWARNING);
        condition::InitFavorites(m_Favorite, m_nFavLang, m_folders.strStartDir, CUiContext::Language());
    }
    // The number page layout follows from which numbers have data, so it can only be computed
    // after the scan.
    m_nPageLayout = condition::PageLayoutForNumbers(m_arrDataNo);
    return true;
}

void CSelGraphBase::InitCommonControls(int nOkIcon, std::initializer_list<int> buttons,
                                       std::initializer_list<int> texts) {
    setWindowIcon(LoadIconRes(128));
    MakeBoldFont(*this, &m_fontButton, 18, buttons);
    MakeBoldFont(*this, &m_fontText, 16, texts);
    // In All mode OK ends in a graph; in the other modes OK saves the edited condition, and Cancel
    // reads as closing without saving.
    const bool bAll = m_eEditMode == condition::EditMode::All;
    SetDlgItemText(IDOK,
                   QString::fromStdString(platform::LoadStr(bAll ? condition::IDS_SHOW_GRAPH : condition::IDS_SAVE)));
    SetDlgItemText(IDCANCEL, QString::fromStdString(platform::LoadStr(bAll ? condition::IDS_CANCEL
                                                                           : condition::IDS_CLOSE_WITHOUT_SAVING)));
    // Only ids for which Item returns a picture button get the shared theme helper; the other ids
    // are skipped.
    for (int nId : buttons)
        if (auto* pButton = Item<CXPStyleButtonST>(nId)) pButton->SetThemeHelper(&m_theme);
    if (auto* pOK = Item<CXPStyleButtonST>(IDOK)) {
        pOK->SetIcon(nOkIcon);
        pOK->SetAlign(CButtonST::ST_ALIGN_VERT);
    }
    // The two legend marks get solid colours, and the names get a ": " prefix so each legend row
    // reads as a mark followed by ": model name".
    SetSolidBackground(GetDlgItem(IDC_LX30_MARK), QColor(255, 0, 255));
    SetSolidBackground(GetDlgItem(IDC_LX50_MARK), QColor(204, 153, 255));
    SetDlgItemText(IDC_LX30_NAME,
                   QStringLiteral(": ") + QString::fromStdString(logdata::DevModelName(logdata::DevModel::LX30A)));
    SetDlgItemText(IDC_LX50_NAME,
                   QStringLiteral(": ") + QString::fromStdString(logdata::DevModelName(logdata::DevModel::LX50A)));
}

// Example: nIndication 1 with bLine true checks Count, enables Bar and Line and checks Line;
// nIndication 0 with bLine true checks Power, disables both type radios and checks Bar.
void CSelGraphBase::SetConditionRadios(const stCONDCTRLS& ctrls, int nIndication, bool bLine) {
    SetChecked(ctrls.nPower, nIndication == 0);
    SetChecked(ctrls.nCount, nIndication == 1);
    SetChecked(ctrls.nDigital, nIndication == 2);
    const bool bTypeChoice = nIndication != 0;
    EnableItem(ctrls.nBar, bTypeChoice);
    EnableItem(ctrls.nLine, bTypeChoice);
    // Digital values are days only: numbers-only on a month or a year cannot choose them.
    EnableItem(ctrls.nDigital, !(m_eEditMode == condition::EditMode::Numbers && m_eTermType != logdata::TermType::Day));
    // Electric power is always drawn as bars.
    if (nIndication == 0) bLine = false;
    SetChecked(ctrls.nBar, !bLine);
    SetChecked(ctrls.nLine, bLine);
}

// Returns the first checked radio of power, count and digital; with none checked, or with missing
// controls, it falls back to 0 (power).
int CSelGraphBase::CheckedIndication(const stCONDCTRLS& ctrls) const {
    if (IsChecked(ctrls.nPower)) return 0;
    if (IsChecked(ctrls.nCount)) return 1;
    if (IsChecked(ctrls.nDigital)) return 2;
    return 0;
}

// Line counts only when Line is checked and Bar is not, so a state with both or neither checked
// reads as bar.
bool CSelGraphBase::LineChecked(const stCONDCTRLS& ctrls) const {
    return IsChecked(ctrls.nLine) && !IsChecked(ctrls.nBar);
}

void CSelGraphBase::SetIntervalRadios(int nIntervalKind) {
    SetChecked(IDC_INTERVAL_60, nIntervalKind == 0);
    SetChecked(IDC_INTERVAL_30, nIntervalKind == 1);
    SetChecked(IDC_INTERVAL_15, nIntervalKind == 2);
}

// 60 minutes (0) is the result whenever neither 30 nor 15 is checked.
int CSelGraphBase::CheckedInterval() const {
    return IsChecked(IDC_INTERVAL_30) ? 1 : IsChecked(IDC_INTERVAL_15) ? 2 : 0;
}

void CSelGraphBase::ShowInterval(bool bShow) {
    for (int nId : kIntervalIds) ShowItem(nId, bShow);
}

void CSelGraphBase::ShowLegend(bool bShow) {
    for (int nId : {IDC_DEVICE_GROUP, IDC_LX30_MARK, IDC_LX50_MARK, IDC_LX30_NAME, IDC_LX50_NAME}) ShowItem(nId, bShow);
}

void CSelGraphBase::OnTermTypeChanged(int nRadioId) {
    bool bDay;
    // Year and month hide the interval and disable digital values; day shows and enables them; any
    // other radio id returns without changing anything.
    if (nRadioId == CPageSelDate::IDC_YEAR || nRadioId == CPageSelDate::IDC_MONTH)
        bDay = false;
    else if (nRadioId == CPageSelDate::IDC_DAY)
        bDay = true;
    else
        return;
    ShowInterval(bDay);
    // In Period mode the digital radios are left as they were.
    if (m_eEditMode != condition::EditMode::Period)
        for (const stCONDCTRLS& ctrls : m_conds) EnableItem(ctrls.nDigital, bDay);
}

bool CSelGraphBase::OnCommand(int nId) {
    // Finds the condition the clicked id belongs to; an id that belongs to no condition goes on to
    // the base class.
    for (size_t i = 0; i < m_conds.size(); ++i) {
        const stCONDCTRLS& ctrls = m_conds[i];
        if (nId != ctrls.nPower && nId != ctrls.nCount && nId != ctrls.nDigital) continue;
        // Electric power is drawn as bars only.
        const bool bPower = nId == ctrls.nPower;
        if (bPower) {
            SetChecked(ctrls.nBar, true);
            SetChecked(ctrls.nLine, false);
        }
        EnableItem(ctrls.nBar, !bPower);
        EnableItem(ctrls.nLine, !bPower);
        // The indication is taken as the id's offset from the power radio, which requires each
        // condition's power, count and digital ids to follow one another (offsets 0, 1, 2).
        OnIndicationChanged(static_cast<int>(i), nId - ctrls.nPower);
        return true;
    }
    return CDialogBase::OnCommand(nId);
}

QRect CSelGraphBase::WrapPage(QPoint ptTopLeft, const QRect& rcPage) {
    // Example: a page at (15, 30) sized 100×50 has Right 115 and Bottom 80; the inclusive corner
    // (119, 84) gives the group one-past edges of 120 and 85, which is 5 beyond the page.
    return QRect(ptTopLeft, QPoint(Right(rcPage) + 5 - 1, Bottom(rcPage) + 5 - 1));
}

QRect CSelGraphBase::TemplateRect(int nId) const {
    const platform::stDLGTEMPLATE* pTemplate = Template();
    // Returns an empty rectangle when there is no template or the id is not in it; otherwise the
    // rectangle is converted from dialog units.
    const platform::stDLGCONTROL* pControl = pTemplate ? pTemplate->Find(nId) : nullptr;
    return pControl ? DluRect(pControl->x, pControl->y, pControl->cx, pControl->cy) : QRect();
}

QRect CSelGraphBase::ItemRect(int nId) const {
    QWidget* p = GetDlgItem(nId);
    return p ? p->geometry() : QRect();
}

void CSelGraphBase::SetItemRect(int nId, const QRect& rc) {
    if (QWidget* p = GetDlgItem(nId)) p->setGeometry(rc);
}

QRect CSelGraphBase::FramePage(QWidget& page, int nGroupId, QPoint ptGroup) {
    // The page is moved first so that WrapPage reads its final geometry. Example: ptGroup (10, 20)
    // puts the page at (15, 30).
    page.move(ptGroup.x() + 5, ptGroup.y() + 10);
    const QRect rc = WrapPage(ptGroup, page.geometry());
    SetItemRect(nGroupId, rc);
    return rc;
}

void CSelGraphBase::SpreadRadios(int nGroupId, std::initializer_list<int> radios) {
    QWidget* pGroup = GetDlgItem(nGroupId);
    if (!pGroup) return;
    const QRect rc = pGroup->geometry();
    // Each radio gets 92% of a third of the group's width, centred in its third, and is centred
    // vertically 5 below the group's middle. Example: a 300-wide group gives thirds of 100 and
    // radios 92 wide at offsets 4, 104 and 204.
    const double dThird = rc.width() / 3.0;
    int i = 0;
    for (int nId : radios) {
        QWidget* pRadio = GetDlgItem(nId);
        // A missing radio is skipped without advancing i, so the radios after it move into its
        // third.
        if (!pRadio) continue;
        const int nWidth = static_cast<int>(dThird * 0.92);
        const int nHeight = pRadio->height();
        const int x = rc.left() + static_cast<int>(dThird * i + (dThird - nWidth) / 2);
        const int y = rc.top() + (rc.height() - nHeight) / 2 + 5;
        pRadio->setGeometry(x, y, nWidth, nHeight);
        ++i;
    }
}

void CSelGraphBase::SpreadConditionRadios(const stCONDCTRLS& ctrls) {
    // The type group has only two radios, so they fill the first two thirds and the last third
    // stays empty.
    SpreadRadios(ctrls.nIndicationGroup, {ctrls.nPower, ctrls.nCount, ctrls.nDigital});
    SpreadRadios(ctrls.nTypeGroup, {ctrls.nBar, ctrls.nLine});
}

void CSelGraphBase::PlaceLegend(const QRect& rcBox) {
    SetItemRect(IDC_DEVICE_GROUP, rcBox);
    auto place = [this](int nId, int x, int y) {
        if (QWidget* p = GetDlgItem(nId)) p->move(x, y);
    };
    place(IDC_LX30_MARK, rcBox.left() + 5, rcBox.top() + 18);
    place(IDC_LX50_MARK, rcBox.left() + 5, rcBox.top() + 36);
    place(IDC_LX30_NAME, rcBox.left() + 34, rcBox.top() + 18);
    place(IDC_LX50_NAME, rcBox.left() + 34, rcBox.top() + 36);
}

QRect CSelGraphBase::PlaceIntervalUnder(const QRect& rcPeriod) {
    // Keeps the template's size and only moves the group to 3 below the period group; unlike
    // SpreadRadios, the radios keep their own width and are only moved.
    QRect rc = TemplateRect(IDC_INTERVAL_GROUP);
    rc.moveTopLeft(QPoint(rcPeriod.left(), Bottom(rcPeriod) + 3));
    SetItemRect(IDC_INTERVAL_GROUP, rc);
    const double dThird = rc.width() / 3.0;
    int i = 0;
    for (int nId : {IDC_INTERVAL_60, IDC_INTERVAL_30, IDC_INTERVAL_15}) {
        if (QWidget* p = GetDlgItem(nId))
            p->move(rc.left() + static_cast<int>(dThird * i + (dThird - p->width()) / 2),
                    rc.top() + (rc.height() - p->height()) / 2 + 5);
        ++i;
    }
    return rc;
}

QRect CSelGraphBase::PlaceOkCancel(QPoint ptOK, const stCANCELPLACE& place) {
    QRect rcOK = ItemRect(IDOK);
    rcOK.moveTopLeft(ptOK);
    SetItemRect(IDOK, rcOK);
    QRect rcCancel = ItemRect(IDCANCEL);
    // Example: OK placed at (200, 300), 80×25, with place {nRight 400, none, nBottom 360} and
    // Cancel 80×25 gives Cancel a left edge of 320 and a top of 335; nTop wins when both nTop and
    // nBottom are given.
    const int nLeft = place.nRight ? *place.nRight - rcCancel.width() : rcOK.left();
    int nTop = Bottom(rcOK) + 3;
    if (place.nTop)
        nTop = *place.nTop;
    else if (place.nBottom)
        nTop = *place.nBottom - rcCancel.height();
    rcCancel.moveTopLeft(QPoint(nLeft, nTop));
    SetItemRect(IDCANCEL, rcCancel);
    return rcCancel;
}

QRect CSelGraphBase::PlaceOkCancel(int nStripLeft, int nStripRight, int nTop, std::optional<int> nCancelBottom) {
    // Example: the strip 0..400 with OK 80 wide puts OK's left edge at 160.
    const int nWidth = ItemRect(IDOK).width();
    return PlaceOkCancel(QPoint(nStripLeft + (nStripRight - nStripLeft - nWidth) / 2, nTop),
                         {std::nullopt, std::nullopt, nCancelBottom});
}

void CSelGraphBase::ResizeCentred(int nWidth, int nHeight) {
    // Resizing comes first so that the frameGeometry used for centring already has the new size.
    resize(nWidth, nHeight);
    QRect rcOwner;
    if (QWidget* pOwner = parentWidget())
        rcOwner = pOwner->window()->frameGeometry();
    else if (QScreen* pScreen = QGuiApplication::primaryScreen())
        rcOwner = pScreen->availableGeometry();
    // Without a parent the primary screen's free area is used; if that rectangle is empty too, the
    // dialog stays where it is.
    if (!rcOwner.isEmpty()) {
        QRect rc = frameGeometry();
        rc.moveCenter(rcOwner.center());
        move(rc.topLeft());
    }
}

bool CSelGraphBase::IsChecked(int nId) const {
    // A null result from Item reads as unchecked.
    auto* p = Item<QAbstractButton>(nId);
    return p && p->isChecked();
}

void CSelGraphBase::SetChecked(int nId, bool bChecked) {
    if (auto* p = Item<QAbstractButton>(nId)) p->setChecked(bChecked);
}

void CSelGraphBase::EnableItem(int nId, bool bEnable) {
    if (QWidget* p = GetDlgItem(nId)) p->setEnabled(bEnable);
}

void CSelGraphBase::ShowItem(int nId, bool bShow) {
    if (QWidget* p = GetDlgItem(nId)) p->setVisible(bShow);
}
