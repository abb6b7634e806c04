#include "condition/qt/SelGraphSgl.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "condition/NumberSelection.h"
#include "condition/ResText.h"
#include "condition/qt/DialogFonts.h"
#include "condition/qt/PageFavorite.h"
#include "condition/qt/PageSelDate.h"
#include "condition/qt/PageSelNo.h"
#include "logdata/DataFolder.h"
#include "platform/Clock.h"
#include "platform/ResourceModule.h"
#include "ui/IconResources.h"
#include "ui/UiContext.h"
#include "ui/XPStyleButtonST.h"

CSelGraphSgl::CSelGraphSgl(QWidget* pParent, int nEditMode, int nTermType, const logdata::stGRAPHCOND* pCond,
                           condition::stCONDFOLDERS folders)
    : CDialogBase(IDD, pParent), m_nEditMode(nEditMode), m_nTermType(nTermType), m_folders(std::move(folders)) {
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
        m_nEditMode = MODE_ALL;
    }
    if (m_nEditMode < MODE_ALL || m_nEditMode > MODE_NUMBERS) m_nEditMode = MODE_ALL;
    if (m_nTermType < 0) m_nTermType = 0;
    if (m_nTermType != 0) m_nIntervalKind = 0;
    condition::InitFavorites(m_Favorite, m_nFavLang, m_folders.strStartDir, CUiContext::Language());
}

CSelGraphSgl::~CSelGraphSgl() = default;

QRect CSelGraphSgl::TemplateRect(int nId) const {
    const platform::stDLGTEMPLATE* pTemplate = Template();
    const platform::stDLGCONTROL* pControl = pTemplate ? pTemplate->Find(nId) : nullptr;
    return pControl ? DluRect(pControl->x, pControl->y, pControl->cx, pControl->cy) : QRect();
}

bool CSelGraphSgl::IsChecked(int nId) const {
    auto* p = Item<QAbstractButton>(nId);
    return p && p->isChecked();
}

void CSelGraphSgl::SetChecked(int nId, bool bChecked) {
    if (auto* p = Item<QAbstractButton>(nId)) p->setChecked(bChecked);
}

void CSelGraphSgl::EnableItem(int nId, bool bEnable) {
    if (QWidget* p = GetDlgItem(nId)) p->setEnabled(bEnable);
}

void CSelGraphSgl::ShowItem(int nId, bool bShow) {
    if (QWidget* p = GetDlgItem(nId)) p->setVisible(bShow);
}

bool CSelGraphSgl::OnInitDialog() {
    // The numbers with data; without any the dialog does not open.
    logdata::ScanNumbers(m_folders.Base(), m_byDevModel, m_arrDataNo);
    if (m_arrDataNo.empty()) {
        ShowMessage(1110, MB_OK | MB_ICONWARNING);
        return false;
    }
    if (!condition::LoadFavorites(m_Favorite, m_nFavLang, m_folders.strStartDir)) {
        ShowMessage(1106, MB_OK | MB_ICONWARNING);
        condition::InitFavorites(m_Favorite, m_nFavLang, m_folders.strStartDir, CUiContext::Language());
    }
    m_nPageLayout = condition::PageLayoutForNumbers(m_arrDataNo);

    if (m_nEditMode != MODE_NUMBERS) {
        m_pPageDate = std::make_unique<CPageSelDate>(this, m_nTermType, m_nYear, m_nMonth, m_nDay);
        m_pPageDate->m_fnTermTypeChanged = [this](int nRadioId) { OnTermTypeChanged(nRadioId); };
    }
    if (m_nEditMode != MODE_PERIOD) {
        m_pPageNo = std::make_unique<CPageSelNo>(this, m_arrDataNo, m_Favorite, m_bNewCondition ? nullptr : &m_wSelect,
                                                 m_bNewCondition ? std::string() : m_strFavorite, m_byDevModel,
                                                 m_folders, m_nPageLayout);
    }
    if (m_nEditMode == MODE_ALL) {
        m_pPageFavorite = std::make_unique<CPageFavorite>(this, m_pPageNo.get(), m_Favorite, m_byDevModel);
        m_pPageFavorite->SetDoneHandler(
            [this](bool bRegistered, int nSlot) { SetFavoriteMode(false, bRegistered, nSlot); });
    }

    InitControls();
    ArrangeControls();
    if (m_nDataKind == logdata::Code(logdata::DataKind::Digital) && m_pPageDate) m_pPageDate->OnIndicationChanged(2);
    return true;
}

void CSelGraphSgl::InitControls() {
    setWindowIcon(LoadIconRes(128));
    MakeBoldFont(*this, &m_fontButton, 18, {IDOK, IDCANCEL, IDC_REGISTER});
    MakeBoldFont(*this, &m_fontText, 16,
                 {IDC_NUMBER_GROUP, IDC_PERIOD_GROUP, IDC_DEVICE_GROUP, IDC_LX30_MARK, IDC_LX50_MARK, IDC_LX30_NAME,
                  IDC_LX50_NAME, IDC_INTERVAL_GROUP, IDC_INTERVAL_60, IDC_INTERVAL_30, IDC_INTERVAL_15,
                  IDC_INDICATION_GROUP, IDC_POWER, IDC_COUNT, IDC_DIGITAL, IDC_GRAPHTYPE_GROUP, IDC_BAR, IDC_LINE});
    const bool bAll = m_nEditMode == MODE_ALL;
    SetDlgItemText(IDOK, QString::fromStdString(platform::LoadStr(bAll ? 234 : 236)));
    SetDlgItemText(IDCANCEL, QString::fromStdString(platform::LoadStr(bAll ? 235 : 237)));
    for (int nId : {int(IDOK), int(IDCANCEL), int(IDC_REGISTER)})
        if (auto* pButton = Item<CXPStyleButtonST>(nId)) pButton->SetThemeHelper(&m_theme);
    if (auto* pOK = Item<CXPStyleButtonST>(IDOK)) {
        pOK->SetIcon(169);
        pOK->SetAlign(CButtonST::ST_ALIGN_VERT);
    }
    SetSolidBackground(GetDlgItem(IDC_LX30_MARK), QColor(255, 0, 255));
    SetSolidBackground(GetDlgItem(IDC_LX50_MARK), QColor(204, 153, 255));
    SetDlgItemText(IDC_LX30_NAME,
                   QStringLiteral(": ") + QString::fromStdString(logdata::DevModelName(logdata::DevModel::LX30A)));
    SetDlgItemText(IDC_LX50_NAME,
                   QStringLiteral(": ") + QString::fromStdString(logdata::DevModelName(logdata::DevModel::LX50A)));

    SetChecked(IDC_POWER, m_nDataKind == 0);
    SetChecked(IDC_COUNT, m_nDataKind == 1);
    SetChecked(IDC_DIGITAL, m_nDataKind == 2);
    const bool bTypeChoice = m_nDataKind == 1 || m_nDataKind == 2;
    EnableItem(IDC_BAR, bTypeChoice);
    EnableItem(IDC_LINE, bTypeChoice);
    EnableItem(IDC_DIGITAL, !(m_nEditMode == MODE_NUMBERS && m_nTermType != 0));
    if (m_nDataKind == 0) m_nGraphType = 0;
    SetChecked(IDC_BAR, m_nGraphType != 1);
    SetChecked(IDC_LINE, m_nGraphType == 1);
    SetChecked(IDC_INTERVAL_60, m_nIntervalKind == 0);
    SetChecked(IDC_INTERVAL_30, m_nIntervalKind == 1);
    SetChecked(IDC_INTERVAL_15, m_nIntervalKind == 2);
    for (int nId : {IDC_INTERVAL_GROUP, IDC_INTERVAL_60, IDC_INTERVAL_30, IDC_INTERVAL_15})
        ShowItem(nId, m_nTermType == 0);
}

int CSelGraphSgl::CheckedIndication() const {
    if (IsChecked(IDC_POWER)) return 0;
    if (IsChecked(IDC_COUNT)) return 1;
    if (IsChecked(IDC_DIGITAL)) return 2;
    return 0;
}

void CSelGraphSgl::OnIndication(int nId) {
    if (nId == IDC_POWER) {
        SetChecked(IDC_BAR, true);
        SetChecked(IDC_LINE, false);
        EnableItem(IDC_BAR, false);
        EnableItem(IDC_LINE, false);
    } else {
        EnableItem(IDC_BAR, true);
        EnableItem(IDC_LINE, true);
    }
    if (m_pPageDate) m_pPageDate->OnIndicationChanged(nId - IDC_POWER);
}

void CSelGraphSgl::OnTermTypeChanged(int nRadioId) {
    if (nRadioId == CPageSelDate::IDC_YEAR || nRadioId == CPageSelDate::IDC_MONTH) {
        for (int nId : {IDC_INTERVAL_GROUP, IDC_INTERVAL_60, IDC_INTERVAL_30, IDC_INTERVAL_15}) ShowItem(nId, false);
        if (m_nEditMode != MODE_PERIOD) EnableItem(IDC_DIGITAL, false);
    } else if (nRadioId == CPageSelDate::IDC_DAY) {
        for (int nId : {IDC_INTERVAL_GROUP, IDC_INTERVAL_60, IDC_INTERVAL_30, IDC_INTERVAL_15}) ShowItem(nId, true);
        if (m_nEditMode != MODE_PERIOD) EnableItem(IDC_DIGITAL, true);
    }
}

bool CSelGraphSgl::OnCommand(int nId) {
    switch (nId) {
        case IDC_POWER:
        case IDC_COUNT:
        case IDC_DIGITAL:
            OnIndication(nId);
            return true;
        case IDC_REGISTER:
            if (m_nEditMode == MODE_ALL && !m_bFavoriteMode) SetFavoriteMode(true);
            return true;
        default:
            return CDialogBase::OnCommand(nId);
    }
}

void CSelGraphSgl::OnOK() {
    if (m_bFavoriteMode) return;
    const bool bNumbers = m_nEditMode != MODE_PERIOD;
    const bool bPeriod = m_nEditMode != MODE_NUMBERS;
    if (bNumbers && m_pPageNo) {
        const int nProblem =
            condition::CheckSelection(m_folders.Base(), m_pPageNo->Values(), m_byDevModel,
                                      logdata::DataKindFromCode(CheckedIndication()).value_or(logdata::DataKind::Power),
                                      IsChecked(IDC_LINE) && !IsChecked(IDC_BAR));
        if (nProblem == 1104) {
            ShowMessage(1104, MB_OK | MB_ICONWARNING);
            return;
        }
        if (nProblem == 1118) {
            ShowMessage(condition::LoadIntText(1118, logdata::MAX_LINES, "Selected points are over %d."),
                        MB_OK | MB_ICONWARNING);
            return;
        }
        m_strFavorite = m_pPageNo->m_strFavorite;
        m_wSelect = m_pPageNo->Values();
    }
    if (bPeriod && m_pPageDate) {
        m_nTermType = m_pPageDate->m_nTermType;
        const condition::stDATE date = m_pPageDate->Date();
        m_nYear = date.nYear;
        m_nMonth = date.nMonth;
        m_nDay = date.nDay;
        m_nIntervalKind = m_nTermType != 0 ? 0 : IsChecked(IDC_INTERVAL_30) ? 1 : IsChecked(IDC_INTERVAL_15) ? 2 : 0;
    }
    if (bNumbers) {
        m_nDataKind = CheckedIndication();
        m_nGraphType = IsChecked(IDC_LINE) && !IsChecked(IDC_BAR) ? 1 : 0;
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

void CSelGraphSgl::GetCondition(logdata::stGRAPHCOND& cond) const {
    if (m_nEditMode != MODE_NUMBERS) {
        cond.nYear = m_nYear;
        cond.nMonth = m_nMonth;
        cond.nDay = m_nDay;
        cond.nIntervalKind = logdata::IntervalKindFromCode(m_nIntervalKind).value_or(logdata::IntervalKind::Min60);
    }
    if (m_nEditMode != MODE_PERIOD) {
        cond.wSelect = m_wSelect;
        cond.strFavorite = m_strFavorite;
        cond.nDataKind = logdata::DataKindFromCode(m_nDataKind).value_or(logdata::DataKind::Power);
        cond.nGraphType = logdata::GraphTypeFromCode(m_nGraphType).value_or(logdata::GraphType::Bar);
    }
}

int CSelGraphSgl::EditCondition(QWidget* pParent, int nEditMode, const condition::stCONDFOLDERS& folders, bool bFresh,
                                int& nTermType, logdata::stGRAPHCOND& cond, logdata::DevModelTable& byDevModel) {
    CSelGraphSgl dlg(pParent, nEditMode, nTermType, bFresh ? nullptr : &cond, folders);
    const int nResult = dlg.DoModal();
    if (nResult != IDOK) return nResult;
    dlg.GetCondition(cond);
    if (dlg.m_nEditMode != MODE_NUMBERS) nTermType = dlg.m_nTermType;
    byDevModel = dlg.m_byDevModel;
    return nResult;
}

void CSelGraphSgl::SetFavoriteMode(bool bShow, bool bRegistered, int nSlot) {
    if (m_nEditMode != MODE_ALL || !m_pPageFavorite || !m_pPageNo || !m_pPageDate) return;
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
    if (bRegistered) {
        // Both files are written whole or not at all; the table is what the file holds afterwards.
        bool bOk = condition::SaveFavorites(m_pPageFavorite->Favorites(), m_nFavLang, nSlot, CUiContext::Language(),
                                            m_folders.strStartDir);
        if (bOk) bOk = condition::LoadFavorites(m_Favorite, m_nFavLang, m_folders.strStartDir);
        if (!bOk)
            ShowMessage(1107, MB_OK | MB_ICONWARNING);
        else
            m_pPageNo->SetFavorites(m_Favorite, nSlot);
    }
    for (int nId : disabled) EnableItem(nId, true);
    m_pPageDate->EnablePage(true);
    m_pPageNo->EnablePage(true);
    EnableItem(IDC_DIGITAL, m_pPageDate->m_nTermType == 0);
    m_pPageDate->OnIndicationChanged(CheckedIndication());
    m_bFavoriteMode = false;
    ArrangeControls();
}

void CSelGraphSgl::SpreadRadios(int nGroupId, std::initializer_list<int> radios) {
    QWidget* pGroup = GetDlgItem(nGroupId);
    if (!pGroup) return;
    const QRect rc = pGroup->geometry();
    const double dThird = rc.width() / 3.0;
    int i = 0;
    for (int nId : radios) {
        QWidget* pRadio = GetDlgItem(nId);
        if (!pRadio) continue;
        const int nWidth = static_cast<int>(dThird * 0.92);
        const int nHeight = pRadio->height();
        const int x = rc.left() + static_cast<int>(dThird * i + (dThird - nWidth) / 2);
        const int y = rc.top() + (rc.height() - nHeight) / 2 + 5;
        pRadio->setGeometry(x, y, nWidth, nHeight);
        ++i;
    }
}

void CSelGraphSgl::PlaceLegend(const QRect& rcBox) {
    if (QWidget* p = GetDlgItem(IDC_DEVICE_GROUP)) p->setGeometry(rcBox);
    auto place = [this](int nId, int x, int y) {
        if (QWidget* p = GetDlgItem(nId)) p->move(x, y);
    };
    place(IDC_LX30_MARK, rcBox.left() + 5, rcBox.top() + 18);
    place(IDC_LX50_MARK, rcBox.left() + 5, rcBox.top() + 36);
    place(IDC_LX30_NAME, rcBox.left() + 34, rcBox.top() + 18);
    place(IDC_LX50_NAME, rcBox.left() + 34, rcBox.top() + 36);
}

void CSelGraphSgl::ArrangeControls() {
    const bool bFirst = !m_bArranged;
    m_bArranged = true;
    auto geometry = [this](int nId) {
        QWidget* p = GetDlgItem(nId);
        return p ? p->geometry() : QRect();
    };
    auto setGeometry = [this](int nId, const QRect& rc) {
        if (QWidget* p = GetDlgItem(nId)) p->setGeometry(rc);
    };
    // Right edges and bottoms are "one past" in what follows (left + width, top + height).
    auto right = [](const QRect& rc) { return rc.x() + rc.width(); };
    auto bottom = [](const QRect& rc) { return rc.y() + rc.height(); };

    if (bFirst) {
        if (m_pPageNo && m_pPageNo->Create(this)) m_pPageNo->show();
        if (m_pPageDate && m_pPageDate->Create(this)) m_pPageDate->show();
        if (m_pPageFavorite && m_pPageFavorite->Create(this)) m_pPageFavorite->hide();
    }

    const QRect rcBoxSize = TemplateRect(IDC_DEVICE_GROUP);
    const QRect rcOK = geometry(IDOK);
    QRect rcPeriod;  // group 1165
    int nRightLimit = 0;
    int nLowest = 0;

    auto placePeriodPage = [&](QPoint ptGroup) {
        m_pPageDate->move(ptGroup.x() + 5, ptGroup.y() + 10);
        const QRect rcPage = m_pPageDate->geometry();
        rcPeriod = QRect(ptGroup, QPoint(right(rcPage) + 5 - 1, bottom(rcPage) + 5 - 1));
        setGeometry(IDC_PERIOD_GROUP, rcPeriod);
    };
    auto placeInterval = [&] {
        QRect rc = TemplateRect(IDC_INTERVAL_GROUP);
        rc.moveTopLeft(QPoint(rcPeriod.left(), bottom(rcPeriod) + 3));
        setGeometry(IDC_INTERVAL_GROUP, rc);
        const double dThird = rc.width() / 3.0;
        int i = 0;
        for (int nId : {IDC_INTERVAL_60, IDC_INTERVAL_30, IDC_INTERVAL_15}) {
            if (QWidget* p = GetDlgItem(nId))
                p->move(rc.left() + static_cast<int>(dThird * i + (dThird - p->width()) / 2),
                        rc.top() + (rc.height() - p->height()) / 2 + 5);
            ++i;
        }
        return rc;
    };

    if (m_nEditMode == MODE_ALL) {
        QRect rcNumber = TemplateRect(IDC_NUMBER_GROUP);
        m_pPageNo->move(rcNumber.left() + 5, rcNumber.top() + 10);
        const QRect rcPage = m_pPageNo->geometry();
        if (m_bFavoriteMode) {
            m_pPageFavorite->move(rcPage.left(), bottom(rcPage));
            m_pPageFavorite->show();
            m_pPageFavorite->raise();
            const QRect rcFav = m_pPageFavorite->geometry();
            rcNumber.setRight(right(rcFav) + 5 - 1);
            rcNumber.setBottom(bottom(rcFav) + 5 - 1);
        } else {
            m_pPageFavorite->hide();
            rcNumber.setRight(right(rcPage) + rcBoxSize.width() + 10 - 1);
            rcNumber.setBottom(bottom(rcPage) + 5 - 1);
        }
        setGeometry(IDC_NUMBER_GROUP, rcNumber);
        // The device legend and "Register to favorites" in the strip right of the number page.
        const int nStrip = right(rcNumber) - right(rcPage);
        QRect rcBox(right(rcPage) + (nStrip - rcBoxSize.width()) / 2, rcPage.top(), rcBoxSize.width(),
                    rcBoxSize.height());
        PlaceLegend(rcBox);
        QRect rcRegister = TemplateRect(IDC_REGISTER);
        rcRegister.moveTopLeft(QPoint(right(rcPage) + (nStrip - rcRegister.width()) / 2, bottom(rcBox) + 5));
        setGeometry(IDC_REGISTER, rcRegister);

        placePeriodPage(QPoint(rcNumber.left(), bottom(rcNumber) + 2));
        for (int nId : {IDC_INDICATION_GROUP, IDC_GRAPHTYPE_GROUP}) {
            QRect rc = TemplateRect(nId);
            rc.setRight(right(rcNumber) - 1);
            setGeometry(nId, rc);
        }
        SpreadRadios(IDC_INDICATION_GROUP, {IDC_POWER, IDC_COUNT, IDC_DIGITAL});
        SpreadRadios(IDC_GRAPHTYPE_GROUP, {IDC_BAR, IDC_LINE});
        nRightLimit = right(rcNumber) + rcNumber.left();
        QRect rcButton = rcOK;
        rcButton.moveTopLeft(
            QPoint(right(rcPeriod) + (nRightLimit - right(rcPeriod) - rcOK.width()) / 2, rcPeriod.top()));
        setGeometry(IDOK, rcButton);
        QRect rcCancel = geometry(IDCANCEL);
        rcCancel.moveTopLeft(QPoint(rcButton.left(), bottom(rcPeriod) - rcCancel.height()));
        setGeometry(IDCANCEL, rcCancel);
        const QRect rcInterval = placeInterval();

        const bool bPanel = m_bFavoriteMode;
        for (int nId : {int(IDC_PERIOD_GROUP), int(IDOK), int(IDCANCEL)}) ShowItem(nId, !bPanel);
        m_pPageDate->setVisible(!bPanel);
        const bool bInterval = !bPanel && m_pPageDate->m_nTermType == 0;
        for (int nId : {IDC_INTERVAL_GROUP, IDC_INTERVAL_60, IDC_INTERVAL_30, IDC_INTERVAL_15})
            ShowItem(nId, bInterval);
        nLowest = bPanel ? bottom(rcNumber) : bottom(rcInterval);
    } else if (m_nEditMode == MODE_PERIOD) {
        for (int nId : {IDC_DEVICE_GROUP, IDC_LX30_MARK, IDC_LX50_MARK, IDC_LX30_NAME, IDC_LX50_NAME,
                        IDC_INDICATION_GROUP, IDC_POWER, IDC_COUNT, IDC_DIGITAL, IDC_GRAPHTYPE_GROUP, IDC_BAR, IDC_LINE,
                        IDC_NUMBER_GROUP, IDC_REGISTER})
            ShowItem(nId, false);
        SetDlgItemText(IDC_NUMBER_GROUP, QString());
        SetDlgItemText(IDC_PERIOD_GROUP, QString::fromStdString(platform::LoadStr(239)));
        placePeriodPage(TemplateRect(IDC_INDICATION_GROUP).topLeft());
        const int nStrip = rcPeriod.left() + static_cast<int>(1.05 * rcOK.width());
        nRightLimit = right(rcPeriod) + nStrip;
        QRect rcButton = rcOK;
        rcButton.moveTopLeft(QPoint(right(rcPeriod) + (nStrip - rcOK.width()) / 2, rcPeriod.top()));
        setGeometry(IDOK, rcButton);
        QRect rcCancel = geometry(IDCANCEL);
        rcCancel.moveTopLeft(QPoint(rcButton.left(), bottom(rcPeriod) - rcCancel.height()));
        setGeometry(IDCANCEL, rcCancel);
        nLowest = bottom(placeInterval());
    } else {
        ShowItem(IDC_NUMBER_GROUP, false);
        ShowItem(IDC_REGISTER, false);
        SetDlgItemText(IDC_NUMBER_GROUP, QString());
        SetDlgItemText(IDC_PERIOD_GROUP, QString::fromStdString(platform::LoadStr(238)));
        const QRect rcNumber = TemplateRect(IDC_NUMBER_GROUP);
        m_pPageNo->move(rcNumber.left() + 5, rcNumber.top() + 10);
        const QRect rcPage = m_pPageNo->geometry();
        rcPeriod = QRect(rcNumber.topLeft(), QPoint(right(rcPage) + 5 - 1, bottom(rcPage) + 5 - 1));
        setGeometry(IDC_PERIOD_GROUP, rcPeriod);
        const int nStrip = rcPeriod.left() + static_cast<int>(1.05 * rcBoxSize.width());
        nRightLimit = right(rcPeriod) + nStrip;
        const QRect rcBox(right(rcPeriod) + (nStrip - rcBoxSize.width()) / 2, rcPeriod.top(), rcBoxSize.width(),
                          rcBoxSize.height());
        PlaceLegend(rcBox);
        for (int nId : {IDC_INDICATION_GROUP, IDC_GRAPHTYPE_GROUP}) {
            QRect rc = TemplateRect(nId);
            rc.setRight(right(rcBox) - 1);
            setGeometry(nId, rc);
        }
        SpreadRadios(IDC_INDICATION_GROUP, {IDC_POWER, IDC_COUNT, IDC_DIGITAL});
        SpreadRadios(IDC_GRAPHTYPE_GROUP, {IDC_BAR, IDC_LINE});
        QRect rcButton = rcOK;
        rcButton.moveTopLeft(QPoint(right(rcPeriod) + (nStrip - rcOK.width()) / 2, bottom(rcBox)));
        setGeometry(IDOK, rcButton);
        QRect rcCancel = geometry(IDCANCEL);
        rcCancel.moveTopLeft(QPoint(rcButton.left(), bottom(rcButton) + 3));
        setGeometry(IDCANCEL, rcCancel);
        for (int nId : {IDC_INTERVAL_GROUP, IDC_INTERVAL_60, IDC_INTERVAL_30, IDC_INTERVAL_15}) ShowItem(nId, false);
        nLowest = std::max(bottom(rcPeriod), bottom(rcCancel));
    }

    resize(nRightLimit, nLowest + 10);
    // Centred on the owner window (or the screen).
    QRect rcOwner;
    if (QWidget* pOwner = parentWidget())
        rcOwner = pOwner->window()->frameGeometry();
    else if (QScreen* pScreen = QGuiApplication::primaryScreen())
        rcOwner = pScreen->availableGeometry();
    if (!rcOwner.isEmpty()) {
        QRect rc = frameGeometry();
        rc.moveCenter(rcOwner.center());
        move(rc.topLeft());
    }
}
