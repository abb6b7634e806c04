/*
 * Runs the period page: three radios choose year, month or day, and a year picker, a month combo
 * box and a calendar show one date, which the calendar owns. Changes in the picker or the combo
 * box are written into the calendar and read back through ShowDateInControls, which the calendar
 * also calls on its own changes; m_bSetting keeps those writes from echoing. SetTermType decides
 * which controls are active, and a linked first page passes each kind on to its partner.
 */
#include "condition/qt/PageSelDate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QRadioButton>

#include "condition/qt/CalendarDlg.h"
#include "condition/qt/DialogFonts.h"
#include "platform/Clock.h"
#include "ui/Accessibility.h"
#include "ui/AccessibleStrings.h"
#include "ui/UiContext.h"

// The calendar is created here with the starting date, before the page's controls exist; it gets
// its window in OnInitDialog.
CPageSelDate::CPageSelDate(CDialogBase* pOwner, logdata::TermType eTermType, int nYear, int nMonth, int nDay,
                           bool bLinked, CPageSelDate* pPartner)
    : CConditionPage(IDD, pOwner),
      m_eTermType(eTermType),
      m_bLinked(bLinked),
      m_pPartner(pPartner),
      m_pCalendar(std::make_unique<CCalendarDlg>(this, nYear, nMonth, nDay)) {}

CPageSelDate::~CPageSelDate() = default;

condition::stDATE CPageSelDate::Date() const {
    return m_pCalendar->Date();
}

bool CPageSelDate::OnInitDialog() {
    MakeBoldFont(*this, &m_fontRadio, 21, {IDC_YEAR, IDC_MONTH, IDC_DAY});
    MakeBoldFont(*this, &m_fontPicker, 24, {IDC_PICKER, IDC_MONTHS});
    MakeBoldFont(*this, &m_fontLabel, 18, {1170, 1171});
    // The unnumbered separator between the kinds and the pickers.
    for (QFrame* pFrame : Client()->findChildren<QFrame*>(QString::number(-1), Qt::FindDirectChildrenOnly)) {
        pFrame->setFrameShape(QFrame::VLine);
        pFrame->setFrameShadow(QFrame::Sunken);
    }

    // The calendar in the right half of the page.
    if (!m_pCalendar->Create(this)) return false;
    // The calendar takes 95% of the right half's width and of the height and is centred there; for
    // a 400×300 client, that is 190×285 at (205, 7).
    const int W = Client()->width();
    const int H = Client()->height();
    const int nWidth = static_cast<int>(W / 2 * 0.95);
    const int nHeight = static_cast<int>(H * 0.95);
    m_pCalendar->setGeometry(W / 2 + (W / 2 - nWidth) / 2, (H - nHeight) / 2, nWidth, nHeight);
    m_pCalendar->ArrangeCells();
    if (CUiContext::Language() == 0) {
        m_pCalendar->m_crDay[0] = QColor(255, 0, 0);
        m_pCalendar->m_crDay[6] = QColor(0, 0, 255);
    }
    m_pCalendar->m_nFirstDay = 0;
    // Each date change made in the calendar is copied back into the picker and the combo box.
    m_pCalendar->m_fnDateChanged = [this] { ShowDateInControls(); };
    m_pCalendar->SetAccessibleCondition(AccessibleCondition());
    m_pCalendar->setAccessibleName(ConditionName(AccessibleText(IDS_ACC_CALENDAR)));
    m_pCalendar->FillMonth();
    m_pCalendar->show();
    // The pickers have no caption of their own: the radios of their kinds name them.
    if (QWidget* pPicker = GetDlgItem(IDC_PICKER))
        pPicker->setAccessibleName(ConditionName(LabelName(GetDlgItemText(IDC_YEAR))));
    if (QWidget* pMonths = GetDlgItem(IDC_MONTHS))
        pMonths->setAccessibleName(ConditionName(LabelName(GetDlgItemText(IDC_MONTH))));

    if (auto* pPicker = Item<QDateEdit>(IDC_PICKER)) {
        pPicker->setCalendarPopup(false);
        pPicker->setDisplayFormat(QStringLiteral("yyyy"));
        // The upper end is never before FIRST_YEAR, so the range stays valid even if the clock
        // reports an earlier year.
        const int nThisYear = platform::CClock::Now().nYear;
        pPicker->setDateRange(QDate(condition::FIRST_YEAR, 1, 1),
                              QDate(std::max(nThisYear, condition::FIRST_YEAR), 12, 31));
        connect(pPicker, &QDateEdit::dateChanged, this, [this](const QDate& date) {
            // Changes made by ShowDateInControls are ignored here, so only the user's year changes
            // reach the calendar.
            if (!m_bSetting) OnPickerChanged(date.year());
        });
    }
    if (auto* pMonths = Item<QComboBox>(IDC_MONTHS)) {
        pMonths->clear();
        for (int m = 1; m <= 12; ++m) {
            // The loop stops at the first month that fails to be added, so the box can hold fewer
            // than 12 items.
            const int nBefore = pMonths->count();
            pMonths->addItem(QString::number(m));
            if (pMonths->count() != nBefore + 1) break;
        }
        // activated fires only on a user's choice and not on setCurrentIndex, so the page's own
        // updates do not loop back here.
        connect(pMonths, &QComboBox::activated, this, [this](int nItem) { OnMonthChosen(nItem); });
    }
    ShowDateInControls();
    SetTermType(m_eTermType);
    return true;
}

void CPageSelDate::ShowDateInControls() {
    const condition::stDATE date = m_pCalendar->Date();
    // Held while the controls are set, so the picker's dateChanged does not feed the date back
    // into the calendar.
    m_bSetting = true;
    if (auto* pPicker = Item<QDateEdit>(IDC_PICKER)) {
        pPicker->setDate(QDate(date.nYear, date.nMonth, date.nDay));
        // Assistive tools read a spin box's "value", "minimum" and "maximum"; a date edit has
        // none, so the year picker carries them.
        pPicker->setProperty("value", date.nYear);
        pPicker->setProperty("minimum", pPicker->minimumDate().year());
        pPicker->setProperty("maximum", pPicker->maximumDate().year());
    }
    // Month m selects item m-1 (March gives item 2); if the box holds fewer items than that, item
    // 0 is chosen.
    if (auto* pMonths = Item<QComboBox>(IDC_MONTHS))
        pMonths->setCurrentIndex(pMonths->count() >= date.nMonth ? date.nMonth - 1 : 0);
    m_bSetting = false;
}

void CPageSelDate::SetTermType(logdata::TermType eTermType) {
    // A kind whose code does not convert back to a kind is rejected, and nothing changes.
    if (!logdata::TermTypeFromCode(logdata::Code(eTermType))) return;
    m_eTermType = eTermType;
    const int nCheckedId = eTermType == logdata::TermType::Day     ? IDC_DAY
                           : eTermType == logdata::TermType::Month ? IDC_MONTH
                                                                   : IDC_YEAR;
    for (int nId : {IDC_YEAR, IDC_MONTH, IDC_DAY}) {
        auto* pRadio = Item<QRadioButton>(nId);
        if (!pRadio) continue;
        // The second page of a linked pair follows the first: its radios are never shown.
        if (m_bLinked && !m_pPartner)
            pRadio->hide();
        else
            pRadio->setChecked(nId == nCheckedId);
    }
    // Only days use the calendar, the combo box serves months and days, and the year picker stays
    // enabled for every kind.
    m_pCalendar->SetCalendarEnabled(eTermType == logdata::TermType::Day);
    if (QWidget* p = GetDlgItem(IDC_MONTHS)) p->setEnabled(eTermType != logdata::TermType::Year);
    if (QWidget* p = GetDlgItem(IDC_PICKER)) p->setEnabled(true);
}

void CPageSelDate::OnRadioClicked(int nId) {
    const logdata::TermType eKind = nId == IDC_YEAR    ? logdata::TermType::Year
                                    : nId == IDC_MONTH ? logdata::TermType::Month
                                                       : logdata::TermType::Day;
    SetTermType(eKind);
    // A linked first page passes the kind to its partner before the owner is told the radio id.
    if (m_bLinked && m_pPartner) m_pPartner->SetTermType(eKind);
    if (m_fnTermTypeChanged) m_fnTermTypeChanged(nId);
}

void CPageSelDate::OnMonthChosen(int nItem) {
    // The calendar is updated first, then the picker and the combo box are refreshed from the date
    // it now holds.
    m_pCalendar->SetDate(0, nItem + 1, 0, true);
    ShowDateInControls();
}

void CPageSelDate::OnPickerChanged(int nYear) {
    m_pCalendar->SetDate(nYear, 0, 0, true);
    ShowDateInControls();
}

void CPageSelDate::OnIndicationChanged(int nIndication) {
    // Indication 2 disables the three kind radios and any other value enables them; the current
    // kind is left as it is.
    for (int nId : {IDC_YEAR, IDC_MONTH, IDC_DAY})
        if (QWidget* p = GetDlgItem(nId)) p->setEnabled(nIndication != 2);
}

void CPageSelDate::EnablePage(bool bEnable) {
    for (int nId : {IDC_YEAR, IDC_MONTH, IDC_DAY})
        if (QWidget* p = GetDlgItem(nId)) p->setEnabled(bEnable);
    // Enabling reapplies the current kind, which re-enables the calendar, the combo box and the
    // picker as that kind allows.
    if (bEnable) {
        SetTermType(m_eTermType);
        return;
    }
    for (int nId : {IDC_PICKER, IDC_MONTHS})
        if (QWidget* p = GetDlgItem(nId)) p->setEnabled(false);
    m_pCalendar->SetCalendarEnabled(false);
}

bool CPageSelDate::OnCommand(int nId) {
    if (nId == IDC_YEAR || nId == IDC_MONTH || nId == IDC_DAY) {
        OnRadioClicked(nId);
        return true;
    }
    if (nId == IDOK || nId == IDCANCEL) return true;  // the page's own hidden buttons are not used
    return CDialogBase::OnCommand(nId);
}
