#include "condition/qt/SelGraphDbl.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "condition/NumberSelection.h"
#include "condition/ResText.h"
#include "condition/qt/DialogFonts.h"
#include "condition/qt/PageSelDate.h"
#include "condition/qt/PageSelNo.h"
#include "logdata/DataFolder.h"
#include "platform/Clock.h"
#include "platform/ResourceModule.h"
#include "ui/IconResources.h"
#include "ui/UiContext.h"
#include "ui/XPStyleButtonST.h"

namespace {

// The controls of one condition: indication group and radios, graph type group and radios.
struct stSIDEIDS {
    int nIndicationGroup, nPower, nCount, nDigital, nTypeGroup, nBar, nLine;
};
const stSIDEIDS kSide[2] = {
    {CSelGraphDbl::IDC_INDICATION_GROUP1, CSelGraphDbl::IDC_POWER1, CSelGraphDbl::IDC_COUNT1,
     CSelGraphDbl::IDC_DIGITAL1, CSelGraphDbl::IDC_GRAPHTYPE_GROUP1, CSelGraphDbl::IDC_BAR1, CSelGraphDbl::IDC_LINE1},
    {CSelGraphDbl::IDC_INDICATION_GROUP2, CSelGraphDbl::IDC_POWER2, CSelGraphDbl::IDC_COUNT2,
     CSelGraphDbl::IDC_DIGITAL2, CSelGraphDbl::IDC_GRAPHTYPE_GROUP2, CSelGraphDbl::IDC_BAR2, CSelGraphDbl::IDC_LINE2},
};

const int kIntervalIds[] = {CSelGraphDbl::IDC_INTERVAL_GROUP, CSelGraphDbl::IDC_INTERVAL_60,
                            CSelGraphDbl::IDC_INTERVAL_30, CSelGraphDbl::IDC_INTERVAL_15};

// Right edges and bottoms are "one past" (left + width, top + height).
int Right(const QRect& rc) {
    return rc.x() + rc.width();
}
int Bottom(const QRect& rc) {
    return rc.y() + rc.height();
}
// A group from its top-left corner to 5 beyond the page it frames.
QRect Wrap(QPoint ptTopLeft, const QRect& rcPage) {
    return QRect(ptTopLeft, QPoint(Right(rcPage) + 5 - 1, Bottom(rcPage) + 5 - 1));
}

QString Titled(int nStringId, const char* pszSuffix) {
    return QString::fromStdString(platform::LoadStr(nStringId)) + QString::fromLatin1(pszSuffix);
}

}  // namespace

CSelGraphDbl::CSelGraphDbl(QWidget* pParent, int nEditMode, int nTermType, int nPattern,
                           const logdata::stGRAPHCOND* pCond1, const logdata::stGRAPHCOND* pCond2,
                           condition::stCONDFOLDERS folders)
    : CDialogBase(IDD, pParent),
      m_nEditMode(condition::NormalizeEditMode(nEditMode)),
      m_nTermType(nTermType),
      m_nPattern(condition::NormalizePattern(nPattern)),
      m_folders(std::move(folders)) {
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
    if (m_bNewCondition) m_nEditMode = MODE_ALL;
    if (m_nTermType < 0) m_nTermType = 0;
    if (m_nTermType != 0)
        for (logdata::stGRAPHCOND& cond : m_cond) cond.nIntervalKind = logdata::IntervalKind::Min60;
    condition::InitFavorites(m_Favorite, m_nFavLang, m_folders.strStartDir, CUiContext::Language());
}

CSelGraphDbl::~CSelGraphDbl() = default;

CPageSelNo* CSelGraphDbl::PageNo(int i) const {
    return i == 0 || i == 1 ? m_pPageNo[i].get() : nullptr;
}

CPageSelDate* CSelGraphDbl::PageDate(int i) const {
    return i == 0 || i == 1 ? m_pPageDate[i].get() : nullptr;
}

QRect CSelGraphDbl::TemplateRect(int nId) const {
    const platform::stDLGTEMPLATE* pTemplate = Template();
    const platform::stDLGCONTROL* pControl = pTemplate ? pTemplate->Find(nId) : nullptr;
    return pControl ? DluRect(pControl->x, pControl->y, pControl->cx, pControl->cy) : QRect();
}

bool CSelGraphDbl::IsChecked(int nId) const {
    auto* p = Item<QAbstractButton>(nId);
    return p && p->isChecked();
}

void CSelGraphDbl::SetChecked(int nId, bool bChecked) {
    if (auto* p = Item<QAbstractButton>(nId)) p->setChecked(bChecked);
}

void CSelGraphDbl::EnableItem(int nId, bool bEnable) {
    if (QWidget* p = GetDlgItem(nId)) p->setEnabled(bEnable);
}

void CSelGraphDbl::ShowItem(int nId, bool bShow) {
    if (QWidget* p = GetDlgItem(nId)) p->setVisible(bShow);
}

bool CSelGraphDbl::OnInitDialog() {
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
    const condition::stDBLPAGES pages = condition::DblPageCounts(m_nPattern, m_nEditMode);
    m_nNoPages = pages.nNoPages;
    m_nDatePages = pages.nDatePages;

    // Two period pages are linked: condition 1's drives the kind of condition 2's, whose radios
    // are hidden.
    if (m_nDatePages == 2) {
        m_pPageDate[1] = std::make_unique<CPageSelDate>(this, m_nTermType, m_cond[1].nYear, m_cond[1].nMonth,
                                                        m_cond[1].nDay, true, nullptr);
        m_pPageDate[0] = std::make_unique<CPageSelDate>(this, m_nTermType, m_cond[0].nYear, m_cond[0].nMonth,
                                                        m_cond[0].nDay, true, m_pPageDate[1].get());
    } else if (m_nDatePages == 1) {
        m_pPageDate[0] =
            std::make_unique<CPageSelDate>(this, m_nTermType, m_cond[0].nYear, m_cond[0].nMonth, m_cond[0].nDay);
    }
    if (m_pPageDate[0]) m_pPageDate[0]->m_fnTermTypeChanged = [this](int nRadioId) { OnTermTypeChanged(nRadioId); };
    for (int i = 0; i < m_nNoPages; ++i) {
        m_pPageNo[i] = std::make_unique<CPageSelNo>(
            this, m_arrDataNo, m_Favorite, m_bNewCondition ? nullptr : &m_cond[i].wSelect,
            m_bNewCondition ? std::string() : m_cond[i].strFavorite, m_byDevModel, m_folders, m_nPageLayout);
    }

    InitControls();
    ArrangeControls();
    TellPeriodPages(
        condition::InitialPeriodIndication(logdata::Code(m_cond[0].nDataKind), logdata::Code(m_cond[1].nDataKind)));
    return true;
}

void CSelGraphDbl::InitControls() {
    setWindowIcon(LoadIconRes(128));
    MakeBoldFont(*this, &m_fontButton, 18, {IDOK, IDCANCEL});
    MakeBoldFont(*this, &m_fontText, 16,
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
    const bool bAll = m_nEditMode == MODE_ALL;
    SetDlgItemText(IDOK, QString::fromStdString(platform::LoadStr(bAll ? 234 : 236)));
    SetDlgItemText(IDCANCEL, QString::fromStdString(platform::LoadStr(bAll ? 235 : 237)));
    for (int nId : {int(IDOK), int(IDCANCEL)})
        if (auto* pButton = Item<CXPStyleButtonST>(nId)) pButton->SetThemeHelper(&m_theme);
    if (auto* pOK = Item<CXPStyleButtonST>(IDOK)) {
        pOK->SetIcon(170);
        pOK->SetAlign(CButtonST::ST_ALIGN_VERT);
    }
    SetSolidBackground(GetDlgItem(IDC_LX30_MARK), QColor(255, 0, 255));
    SetSolidBackground(GetDlgItem(IDC_LX50_MARK), QColor(204, 153, 255));
    SetDlgItemText(IDC_LX30_NAME,
                   QStringLiteral(": ") + QString::fromStdString(logdata::DevModelName(logdata::DevModel::LX30A)));
    SetDlgItemText(IDC_LX50_NAME,
                   QStringLiteral(": ") + QString::fromStdString(logdata::DevModelName(logdata::DevModel::LX50A)));
    SetTitles();

    for (int i = 0; i < 2; ++i) {
        const stSIDEIDS& ids = kSide[i];
        logdata::stGRAPHCOND& cond = m_cond[i];
        SetChecked(ids.nPower, cond.nDataKind == logdata::DataKind::Power);
        SetChecked(ids.nCount, cond.nDataKind == logdata::DataKind::Count);
        SetChecked(ids.nDigital, cond.nDataKind == logdata::DataKind::Digital);
        const bool bTypeChoice = cond.nDataKind != logdata::DataKind::Power;
        EnableItem(ids.nBar, bTypeChoice);
        EnableItem(ids.nLine, bTypeChoice);
        // Digital values are days only: numbers-only on a month or a year cannot choose them.
        EnableItem(ids.nDigital, !(m_nEditMode == MODE_NUMBERS && m_nTermType != 0));
        if (cond.nDataKind == logdata::DataKind::Power) cond.nGraphType = logdata::GraphType::Bar;
        SetChecked(ids.nBar, cond.nGraphType != logdata::GraphType::Line);
        SetChecked(ids.nLine, cond.nGraphType == logdata::GraphType::Line);
    }
    SetChecked(IDC_INTERVAL_60, m_cond[0].nIntervalKind == logdata::IntervalKind::Min60);
    SetChecked(IDC_INTERVAL_30, m_cond[0].nIntervalKind == logdata::IntervalKind::Min30);
    SetChecked(IDC_INTERVAL_15, m_cond[0].nIntervalKind == logdata::IntervalKind::Min15);
    for (int nId : kIntervalIds) ShowItem(nId, m_nTermType == 0);
}

void CSelGraphDbl::SetTitles() {
    const bool bTwoNo = m_nNoPages == 2;
    SetDlgItemText(IDC_NUMBER_GROUP1, Titled(238, bTwoNo ? " 1" : ""));
    SetDlgItemText(IDC_NUMBER_GROUP2, Titled(238, bTwoNo ? " 2" : ""));
    SetDlgItemText(IDC_INDICATION_GROUP1, Titled(249, bTwoNo ? " 1" : ""));
    SetDlgItemText(IDC_INDICATION_GROUP2, Titled(249, bTwoNo ? " 2" : ""));
    SetDlgItemText(IDC_GRAPHTYPE_GROUP1, Titled(250, bTwoNo ? " 1" : ""));
    SetDlgItemText(IDC_GRAPHTYPE_GROUP2, Titled(250, bTwoNo ? " 2" : ""));
    const bool bTwoDate = m_nDatePages == 2;
    // Without number pages the number groups frame the period pages.
    const int nFirst = m_nNoPages == 0 ? IDC_NUMBER_GROUP1 : IDC_PERIOD_GROUP1;
    const int nSecond = m_nNoPages == 0 ? IDC_NUMBER_GROUP2 : IDC_PERIOD_GROUP2;
    SetDlgItemText(nFirst, Titled(239, bTwoDate ? " 1" : ""));
    SetDlgItemText(nSecond, Titled(239, bTwoDate ? " 2" : ""));
}

int CSelGraphDbl::CheckedIndication(int nCond) const {
    const stSIDEIDS& ids = kSide[nCond];
    if (IsChecked(ids.nPower)) return 0;
    if (IsChecked(ids.nCount)) return 1;
    if (IsChecked(ids.nDigital)) return 2;
    return 0;
}

bool CSelGraphDbl::LineChecked(int nCond) const {
    return IsChecked(kSide[nCond].nLine) && !IsChecked(kSide[nCond].nBar);
}

bool CSelGraphDbl::OtherDigital(int nCond) const {
    // Condition 2's radios are hidden where it shares condition 1's indication (one number page):
    // only what is on the screen counts.
    if (nCond == 0) return m_nNoPages == 2 && IsChecked(IDC_DIGITAL2);
    return IsChecked(IDC_DIGITAL1);
}

void CSelGraphDbl::TellPeriodPages(int nIndication) {
    for (const auto& pPage : m_pPageDate)
        if (pPage) pPage->OnIndicationChanged(nIndication);
}

void CSelGraphDbl::OnIndication(int nCond, int nId) {
    const stSIDEIDS& ids = kSide[nCond];
    if (nId == ids.nPower) {
        SetChecked(ids.nBar, true);
        SetChecked(ids.nLine, false);
        EnableItem(ids.nBar, false);
        EnableItem(ids.nLine, false);
    } else {
        EnableItem(ids.nBar, true);
        EnableItem(ids.nLine, true);
    }
    TellPeriodPages(condition::PeriodIndication(nId - ids.nPower, OtherDigital(nCond)));
}

void CSelGraphDbl::OnTermTypeChanged(int nRadioId) {
    if (nRadioId == CPageSelDate::IDC_YEAR || nRadioId == CPageSelDate::IDC_MONTH) {
        for (int nId : kIntervalIds) ShowItem(nId, false);
        if (m_nEditMode != MODE_PERIOD) {
            EnableItem(IDC_DIGITAL1, false);
            EnableItem(IDC_DIGITAL2, false);
        }
    } else if (nRadioId == CPageSelDate::IDC_DAY) {
        for (int nId : kIntervalIds) ShowItem(nId, true);
        if (m_nEditMode != MODE_PERIOD) {
            EnableItem(IDC_DIGITAL1, true);
            EnableItem(IDC_DIGITAL2, true);
        }
    }
}

bool CSelGraphDbl::OnCommand(int nId) {
    for (int i = 0; i < 2; ++i) {
        if (nId == kSide[i].nPower || nId == kSide[i].nCount || nId == kSide[i].nDigital) {
            OnIndication(i, nId);
            return true;
        }
    }
    return CDialogBase::OnCommand(nId);
}

void CSelGraphDbl::OnOK() {
    if (m_nEditMode != MODE_PERIOD) {
        const bool bTwo = m_nNoPages == 2 && m_pPageNo[1];
        const condition::stDBLCHECK numbers = condition::CheckDblNumbers(
            m_nPattern, m_pPageNo[0] && m_pPageNo[0]->SelectedCount() > 0, bTwo && m_pPageNo[1]->SelectedCount() > 0);
        if (numbers.nMessage == 1104) {
            ShowMessage(1104, MB_OK | MB_ICONWARNING);
            return;
        }
        if (numbers.nMessage == 1109) {
            ShowMessage(
                condition::LoadIntText(1109, numbers.nCond, "None the numbers of condition %d have been selected."),
                MB_OK | MB_ICONWARNING);
            return;
        }
        const std::string strBase = m_folders.Base();
        condition::stPOINTSIDE sides[2];
        for (int i = 0; i < (bTwo ? 2 : 1); ++i) {
            sides[i].bLine = LineChecked(i);
            // Bars have no limit: their points need not be counted.
            if (sides[i].bLine)
                sides[i].nPoints = logdata::CountPoints(
                    strBase, m_pPageNo[i]->Values(), m_byDevModel,
                    logdata::DataKindFromCode(CheckedIndication(i)).value_or(logdata::DataKind::Power));
        }
        const condition::stDBLCHECK limit = condition::CheckPointLimits(m_nPattern, sides[0], sides[1]);
        if (limit.nMessage == 1120) {
            ShowMessage(condition::LoadIntText(1120, logdata::MAX_LINES,
                                               "Total selected points for condition 1 and 2 are over %d."),
                        MB_OK | MB_ICONWARNING);
            return;
        }
        if (limit.nMessage == 1119) {
            ShowMessage(condition::LoadTwoIntText(1119, limit.nCond, logdata::MAX_LINES,
                                                  "Selected points for condition %d are over %d."),
                        MB_OK | MB_ICONWARNING);
            return;
        }
    }

    condition::stDBLCHOICE choice;
    for (int i = 0; i < 2; ++i) {
        condition::stDBLSIDE& side = choice.side[i];
        if (m_pPageNo[i]) {
            side.wSelect = m_pPageNo[i]->Values();
            side.strFavorite = m_pPageNo[i]->m_strFavorite;
        }
        side.nDataKind = CheckedIndication(i);
        side.nGraphType = LineChecked(i) ? 1 : 0;
        if (m_pPageDate[i]) {
            const condition::stDATE date = m_pPageDate[i]->Date();
            side.nYear = date.nYear;
            side.nMonth = date.nMonth;
            side.nDay = date.nDay;
        }
    }
    if (m_pPageDate[0]) choice.nTermType = m_pPageDate[0]->m_nTermType;
    choice.nIntervalKind = IsChecked(IDC_INTERVAL_30) ? 1 : IsChecked(IDC_INTERVAL_15) ? 2 : 0;
    condition::ApplyDblChoice(m_nPattern, m_nEditMode, choice, m_cond[0], m_cond[1], m_nTermType);
    EndDialog(IDOK);
}

void CSelGraphDbl::GetConditions(logdata::stGRAPHCOND& cond1, logdata::stGRAPHCOND& cond2) const {
    logdata::stGRAPHCOND* conds[2] = {&cond1, &cond2};
    for (int i = 0; i < 2; ++i) {
        logdata::stGRAPHCOND& cond = *conds[i];
        if (m_nEditMode != MODE_NUMBERS) {
            cond.nYear = m_cond[i].nYear;
            cond.nMonth = m_cond[i].nMonth;
            cond.nDay = m_cond[i].nDay;
            cond.nIntervalKind = m_cond[i].nIntervalKind;
        }
        if (m_nEditMode != MODE_PERIOD) {
            cond.wSelect = m_cond[i].wSelect;
            cond.strFavorite = m_cond[i].strFavorite;
            cond.nDataKind = m_cond[i].nDataKind;
            cond.nGraphType = m_cond[i].nGraphType;
        }
    }
}

int CSelGraphDbl::EditConditions(QWidget* pParent, int nEditMode, int nPattern, const condition::stCONDFOLDERS& folders,
                                 bool bFresh, int& nTermType, logdata::stGRAPHCOND& cond1, logdata::stGRAPHCOND& cond2,
                                 logdata::DevModelTable& byDevModel) {
    CSelGraphDbl dlg(pParent, nEditMode, nTermType, nPattern, bFresh ? nullptr : &cond1, bFresh ? nullptr : &cond2,
                     folders);
    const int nResult = dlg.DoModal();
    if (nResult != IDOK) return nResult;
    dlg.GetConditions(cond1, cond2);
    if (dlg.m_nEditMode != MODE_NUMBERS) nTermType = dlg.m_nTermType;
    byDevModel = dlg.m_byDevModel;
    return nResult;
}

void CSelGraphDbl::SpreadRadios(int nGroupId, std::initializer_list<int> radios) {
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

void CSelGraphDbl::PlaceLegend(const QRect& rcBox) {
    if (QWidget* p = GetDlgItem(IDC_DEVICE_GROUP)) p->setGeometry(rcBox);
    auto place = [this](int nId, int x, int y) {
        if (QWidget* p = GetDlgItem(nId)) p->move(x, y);
    };
    place(IDC_LX30_MARK, rcBox.left() + 5, rcBox.top() + 18);
    place(IDC_LX50_MARK, rcBox.left() + 5, rcBox.top() + 36);
    place(IDC_LX30_NAME, rcBox.left() + 34, rcBox.top() + 18);
    place(IDC_LX50_NAME, rcBox.left() + 34, rcBox.top() + 36);
}

void CSelGraphDbl::ArrangeControls() {
    auto setGeometry = [this](int nId, const QRect& rc) {
        if (QWidget* p = GetDlgItem(nId)) p->setGeometry(rc);
    };
    for (const auto& pPage : m_pPageNo)
        if (pPage && pPage->Create(this)) pPage->show();
    for (const auto& pPage : m_pPageDate)
        if (pPage && pPage->Create(this)) pPage->show();
    ShowItem(IDC_CONTENT_LINE, false);

    const int nMargin = TemplateRect(IDC_NUMBER_GROUP1).left();
    const int nContentLeft = TemplateRect(IDC_CONTENT_LINE).left();
    QRect rcGroup1;         // condition 1's number group (in period-only mode its period group)
    QRect rcPeriod1;        // the group the interval group goes under
    int nContentRight = 0;  // right edge of the rightmost condition group

    // A period page framed by a group at the given top-left corner (page at +5, +10).
    auto framePeriod = [&](int i, int nGroupId, QPoint ptGroup) {
        m_pPageDate[i]->move(ptGroup.x() + 5, ptGroup.y() + 10);
        const QRect rc = Wrap(ptGroup, m_pPageDate[i]->geometry());
        setGeometry(nGroupId, rc);
        nContentRight = std::max(nContentRight, Right(rc));
        return rc;
    };

    if (m_nNoPages > 0) {
        // Number groups side by side, as far apart as the first is from the dialog's left edge.
        rcGroup1 = TemplateRect(IDC_NUMBER_GROUP1);
        m_pPageNo[0]->move(rcGroup1.left() + 5, rcGroup1.top() + 10);
        rcGroup1 = Wrap(rcGroup1.topLeft(), m_pPageNo[0]->geometry());
        setGeometry(IDC_NUMBER_GROUP1, rcGroup1);
        nContentRight = Right(rcGroup1);
        QRect rcGroups[2] = {rcGroup1, QRect()};
        if (m_nNoPages == 2) {
            const QPoint pt(Right(rcGroup1) + rcGroup1.left(), rcGroup1.top());
            m_pPageNo[1]->move(pt.x() + 5, pt.y() + 10);
            rcGroups[1] = Wrap(pt, m_pPageNo[1]->geometry());
            setGeometry(IDC_NUMBER_GROUP2, rcGroups[1]);
            nContentRight = Right(rcGroups[1]);
        } else {
            for (int nId : {int(IDC_NUMBER_GROUP2), kSide[1].nIndicationGroup, kSide[1].nPower, kSide[1].nCount,
                            kSide[1].nDigital, kSide[1].nTypeGroup, kSide[1].nBar, kSide[1].nLine})
                ShowItem(nId, false);
        }
        // Each condition's indication and graph type groups as wide as its number group.
        for (int i = 0; i < m_nNoPages; ++i) {
            for (int nId : {kSide[i].nIndicationGroup, kSide[i].nTypeGroup}) {
                QRect rc = TemplateRect(nId);
                rc.setLeft(rcGroups[i].left());
                rc.setWidth(rcGroups[i].width());
                setGeometry(nId, rc);
            }
            SpreadRadios(kSide[i].nIndicationGroup, {kSide[i].nPower, kSide[i].nCount, kSide[i].nDigital});
            SpreadRadios(kSide[i].nTypeGroup, {kSide[i].nBar, kSide[i].nLine});
        }
        if (m_nDatePages > 0) {
            // Condition 1's period page 20 below its number page, condition 2's beside it.
            const QRect rcPage = m_pPageNo[0]->geometry();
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
        for (const stSIDEIDS& ids : kSide)
            for (int nId :
                 {ids.nIndicationGroup, ids.nPower, ids.nCount, ids.nDigital, ids.nTypeGroup, ids.nBar, ids.nLine})
                ShowItem(nId, false);
        rcGroup1 = framePeriod(0, IDC_NUMBER_GROUP1, TemplateRect(IDC_INDICATION_GROUP1).topLeft());
        rcPeriod1 = rcGroup1;
        if (m_nDatePages == 2)
            framePeriod(1, IDC_NUMBER_GROUP2, QPoint(Right(rcGroup1) + nMargin, rcGroup1.top()));
        else
            ShowItem(IDC_NUMBER_GROUP2, false);
    }

    // The shared interval under condition 1's period group.
    QRect rcInterval;
    if (m_nDatePages > 0) {
        rcInterval = TemplateRect(IDC_INTERVAL_GROUP);
        rcInterval.moveTopLeft(QPoint(rcPeriod1.left(), Bottom(rcPeriod1) + 3));
        setGeometry(IDC_INTERVAL_GROUP, rcInterval);
        const double dThird = rcInterval.width() / 3.0;
        int i = 0;
        for (int nId : {IDC_INTERVAL_60, IDC_INTERVAL_30, IDC_INTERVAL_15}) {
            if (QWidget* p = GetDlgItem(nId))
                p->move(rcInterval.left() + static_cast<int>(dThird * i + (dThird - p->width()) / 2),
                        rcInterval.top() + (rcInterval.height() - p->height()) / 2 + 5);
            ++i;
        }
    } else {
        for (int nId : kIntervalIds) ShowItem(nId, false);
    }

    // OK in the middle of the content below the groups, the legend and Cancel at its right edge.
    QRect rcOK = TemplateRect(IDOK);
    const int nTop = m_nDatePages > 0 ? rcInterval.top() : Bottom(rcGroup1) + 3;
    int nLeft = (nContentRight - nContentLeft - rcOK.width()) / 2;
    if (m_nDatePages == 1 && m_nNoPages <= 1) nLeft = Right(rcInterval) + 10;
    rcOK.moveTopLeft(QPoint(nLeft, nTop));
    setGeometry(IDOK, rcOK);
    QRect rcCancel = TemplateRect(IDCANCEL);
    if (m_nNoPages > 0) {
        const QRect rcBoxSize = TemplateRect(IDC_DEVICE_GROUP);
        const QRect rcBox(nContentRight - rcBoxSize.width(), nTop, rcBoxSize.width(), rcBoxSize.height());
        PlaceLegend(rcBox);
        rcCancel.moveTopLeft(QPoint(nContentRight - rcCancel.width(), Bottom(rcBox) + 3));
    } else {
        for (int nId : {IDC_DEVICE_GROUP, IDC_LX30_MARK, IDC_LX50_MARK, IDC_LX30_NAME, IDC_LX50_NAME})
            ShowItem(nId, false);
        rcCancel.moveTopLeft(QPoint(nContentRight - rcCancel.width(), Bottom(rcOK) - rcCancel.height()));
    }
    setGeometry(IDCANCEL, rcCancel);

    int nLowest = std::max(Bottom(rcCancel), Bottom(rcOK));
    if (m_nDatePages > 0) nLowest = std::max(nLowest, Bottom(rcInterval));
    resize(nContentRight + nContentLeft, nLowest + 3);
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
