#include "condition/qt/CalendarDlg.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <functional>

#include "condition/qt/DialogFonts.h"
#include "platform/Clock.h"
#include "platform/ResourceModule.h"

namespace {

// One heading or day cell: painted in the colours its calendar gives, clicks go to the calendar.
class CCalendarCell : public QLabel {
public:
    CCalendarCell(QWidget* pParent, const CCalendarDlg* pCalendar, int nId, std::function<void()> onClick)
        : QLabel(pParent), m_pCalendar(pCalendar), m_nId(nId), m_fnClick(std::move(onClick)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), m_pCalendar->CellBackColor(m_nId));
        painter.setPen(m_pCalendar->CellTextColor(m_nId));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
    void mousePressEvent(QMouseEvent* pEvent) override {
        if (pEvent->button() == Qt::LeftButton && isEnabled() && m_fnClick) m_fnClick();
        QLabel::mousePressEvent(pEvent);
    }

private:
    const CCalendarDlg* m_pCalendar;
    int m_nId;
    std::function<void()> m_fnClick;
};

}  // namespace

CCalendarDlg::CCalendarDlg(QWidget* pParent, int nYear, int nMonth, int nDay) : CDialogBase(IDD, pParent) {
    m_crDay.fill(QColor(0, 0, 0));
    m_crHighlightText = QApplication::palette().color(QPalette::Active, QPalette::HighlightedText);
    const platform::LocalTime now = platform::CClock::Now();
    m_tDate = {now.nYear, now.nMonth, now.nDay};
    if (auto date = condition::ClipDate(m_tDate, nYear, nMonth, nDay)) m_tDate = *date;
}

QWidget* CCalendarDlg::CreateControl(const platform::stDLGCONTROL& control, QWidget* pParent) {
    if (control.strClass != "STATIC") return CDialogBase::CreateControl(control, pParent);
    const int nId = control.nId;
    auto* pCell = new CCalendarCell(pParent, this, nId, [this, nId] {
        if (nId >= IDC_CELL_FIRST) OnCellClicked(nId - IDC_CELL_FIRST);
    });
    pCell->setText(QString::fromStdString(control.strText));
    return pCell;
}

bool CCalendarDlg::OnInitDialog() {
    MakeBoldFont(*this, &m_fontHead, 16, {1148, 1149, 1150, 1151, 1152, 1153, 1154});
    if (MakeBoldFont(*this, &m_fontDay, 18, {IDC_CELL_FIRST}))
        for (int i = 1; i < condition::CALENDAR_CELLS; ++i)
            if (QWidget* p = GetDlgItem(IDC_CELL_FIRST + i)) p->setFont(m_fontDay);
    FillMonth();
    return true;
}

bool CCalendarDlg::SetDate(int nYear, int nMonth, int nDay, bool bRedraw) {
    const auto date = condition::ClipDate(m_tDate, nYear, nMonth, nDay);
    if (!date) return false;
    m_tDate = *date;
    if (bRedraw) FillMonth();
    return true;
}

void CCalendarDlg::FillMonth() {
    for (int i = 0; i < 7; ++i)
        SetDlgItemText(IDC_HEAD_FIRST + i,
                       QString::fromStdString(platform::LoadStr(condition::HeadingStringId(i, m_nFirstDay))));
    m_nCellDay = condition::FillMonthCells(m_tDate.nYear, m_tDate.nMonth, m_nFirstDay);
    for (int i = 0; i < condition::CALENDAR_CELLS; ++i) {
        const int nDay = m_nCellDay[static_cast<size_t>(i)];
        SetDlgItemText(IDC_CELL_FIRST + i, nDay ? QString::number(nDay) : QString());
    }
    m_nSelCell = condition::CellOfDay(m_nCellDay, m_tDate.nDay);
    RedrawCells();
}

void CCalendarDlg::ArrangeCells() {
    const int cw = width() / 7;
    const int ch = height() / 7;
    for (int i = 0; i < 7; ++i)
        if (QWidget* p = GetDlgItem(IDC_HEAD_FIRST + i)) p->setGeometry(i * cw, 0, cw, ch);
    for (int j = 0; j < condition::CALENDAR_CELLS; ++j)
        if (QWidget* p = GetDlgItem(IDC_CELL_FIRST + j)) p->setGeometry((j % 7) * cw, (j / 7 + 1) * ch, cw, ch);
    resize(7 * cw, 7 * ch);
}

void CCalendarDlg::SetCalendarEnabled(bool bEnable) {
    m_bEnabled = bEnable;
    for (int i = 0; i < 7 + condition::CALENDAR_CELLS; ++i)
        if (QWidget* p = GetDlgItem(IDC_HEAD_FIRST + i)) p->setEnabled(bEnable);
    RedrawCells();
}

void CCalendarDlg::OnCellClicked(int nCell) {
    if (nCell < 0 || nCell >= condition::CALENDAR_CELLS || !m_bEnabled) return;
    const int nDay = m_nCellDay[static_cast<size_t>(nCell)];
    if (nDay == 0) return;
    m_nSelCell = nCell;
    m_tDate.nDay = nDay;
    RedrawCells();
}

QColor CCalendarDlg::CellBackColor(int nId) const {
    if (nId - IDC_CELL_FIRST == m_nSelCell && m_nSelCell >= 0)
        return m_bEnabled ? QColor(63, 63, 63) : QColor(192, 192, 192);
    return QColor(255, 255, 255);
}

QColor CCalendarDlg::CellTextColor(int nId) const {
    if (nId - IDC_CELL_FIRST == m_nSelCell && m_nSelCell >= 0)
        return m_bEnabled ? m_crHighlightText : QColor(255, 255, 255);
    const int nColumn = nId < IDC_CELL_FIRST ? nId - IDC_HEAD_FIRST : (nId - IDC_CELL_FIRST) % 7;
    const QColor color = m_crDay[static_cast<size_t>((nColumn + m_nFirstDay) % 7)];
    // A disabled calendar shows its days greyed, as disabled text is.
    return m_bEnabled ? color : QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
}

void CCalendarDlg::RedrawCells() {
    for (int i = 0; i < 7 + condition::CALENDAR_CELLS; ++i)
        if (QWidget* p = GetDlgItem(IDC_HEAD_FIRST + i)) p->update();
}
