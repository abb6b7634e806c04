/*
 * Shows a month calendar page. CreateControl turns each STATIC control of the template into a
 * CCalendarCell, which takes its colours from the dialog on every paint and sends clicks to
 * OnCellClicked. FillMonth writes the headings and day numbers and puts the chosen cell and the
 * keyboard cursor on the day of m_tDate. The dialog holds the date, the chosen cell, the cursor
 * and the enabled flag; cells only repaint through RedrawCells. A process-wide accessibility
 * factory lets assistive tools see day cells as buttons.
 */
#include "condition/qt/CalendarDlg.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <functional>

#include "condition/qt/DialogFonts.h"
#include "platform/Clock.h"
#include "platform/ResourceModule.h"
#include "ui/Accessibility.h"
#include "ui/AccessibleStrings.h"
#include "ui/UiContext.h"

namespace {

// One heading or day cell: painted in the colours its calendar gives, clicks go to the calendar.
class CCalendarCell : public QLabel {
public:
    // nId is the control id, which also tells a heading from a day cell; onClick may be empty.
    CCalendarCell(QWidget* pParent, CCalendarDlg* pCalendar, int nId, std::function<void()> onClick)
        : QLabel(pParent), m_pCalendar(pCalendar), m_nId(nId), m_fnClick(std::move(onClick)) {}

    CCalendarDlg* Calendar() const { return m_pCalendar; }
    // The day cell (0..41), -1 for a heading.
    int Cell() const { return m_nId >= CCalendarDlg::IDC_CELL_FIRST ? m_nId - CCalendarDlg::IDC_CELL_FIRST : -1; }

protected:
    // The cell paints itself instead of leaving it to QLabel, so colour changes in the dialog show
    // after a plain update().
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), m_pCalendar->CellBackColor(m_nId));
        painter.setPen(m_pCalendar->CellTextColor(m_nId));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
        // The frame needs the dialog itself to have the focus, because the cells never take it.
        if (Cell() >= 0 && Cell() == m_pCalendar->CursorCell() && m_pCalendar->hasFocus()) {
            // The keyboard cursor: a dotted frame in the text colour.
            painter.setPen(QPen(m_pCalendar->CellTextColor(m_nId), 1, Qt::DotLine));
            // A 1-pixel pen draws a rectangle one pixel wider and taller than asked, so -2 on the
            // right and bottom keeps the frame inside the cell.
            painter.drawRect(rect().adjusted(1, 1, -2, -2));
        }
    }
    // A click is forwarded only while the cell is enabled; QLabel still gets the event.
    void mousePressEvent(QMouseEvent* pEvent) override {
        if (pEvent->button() == Qt::LeftButton && isEnabled() && m_fnClick) m_fnClick();
        QLabel::mousePressEvent(pEvent);
    }

private:
    CCalendarDlg* m_pCalendar;
    int m_nId;
    std::function<void()> m_fnClick;
};

// A day cell as assistive tools see it: a button named by its date, checked when chosen, whose
// press chooses the day; a heading is the weekday's static text; an empty cell is invisible.
class CCalendarCellAccessible : public QAccessibleWidget {
public:
    // The role is fixed once: day cells are buttons and headings are column headers.
    explicit CCalendarCellAccessible(CCalendarCell* pCell)
        : QAccessibleWidget(pCell, pCell->Cell() >= 0 ? QAccessible::Button : QAccessible::ColumnHeader) {}

    QString text(QAccessible::Text t) const override {
        const CCalendarCell* pCell = Cell();
        if (t == QAccessible::Name && pCell->Cell() >= 0) return pCell->Calendar()->CellName(pCell->Cell());
        if (t == QAccessible::Name) return pCell->text();
        return QAccessibleWidget::text(t);
    }
    // Headings keep the base state; empty day cells are reported as invisible.
    QAccessible::State state() const override {
        QAccessible::State st = QAccessibleWidget::state();
        const CCalendarCell* pCell = Cell();
        const int nCell = pCell->Cell();
        if (nCell < 0) return st;
        const CCalendarDlg* pCalendar = pCell->Calendar();
        if (pCalendar->CellName(nCell).isEmpty()) {
            st.invisible = true;
            return st;
        }
        st.checkable = true;
        st.checked = nCell == pCalendar->m_nSelCell;
        st.selectable = true;
        st.selected = st.checked;
        st.focusable = true;
        st.focused = nCell == pCalendar->CursorCell() && pCalendar->hasFocus();
        st.disabled = !pCalendar->IsCalendarEnabled();
        return st;
    }
    // No press action for a heading, an empty cell or a disabled calendar. doAction does not check
    // these itself and relies on OnCellClicked ignoring them.
    QStringList actionNames() const override {
        const CCalendarCell* pCell = Cell();
        if (pCell->Cell() < 0 || pCell->Calendar()->CellName(pCell->Cell()).isEmpty() ||
            !pCell->Calendar()->IsCalendarEnabled())
            return {};
        return {pressAction()};
    }
    void doAction(const QString& strAction) override {
        CCalendarCell* pCell = Cell();
        if (strAction == pressAction() && pCell->Cell() >= 0) pCell->Calendar()->OnCellClicked(pCell->Cell());
    }

private:
    CCalendarCell* Cell() const { return static_cast<CCalendarCell*>(widget()); }
};

// Returns null for any other object, so Qt goes on to its other factories.
QAccessibleInterface* CalendarCellFactory(const QString&, QObject* pObject) {
    if (auto* pCell = dynamic_cast<CCalendarCell*>(pObject)) return new CCalendarCellAccessible(pCell);
    return nullptr;
}

}  // namespace

// The static initializer installs the factory only once, for the first calendar made. The date
// starts as today and takes the given values only when ClipDate accepts them.
CCalendarDlg::CCalendarDlg(QWidget* pParent, int nYear, int nMonth, int nDay) : CDialogBase(IDD, pParent) {
    static const bool bFactory = [] {
        QAccessible::installFactory(CalendarCellFactory);
        return true;
    }();
    (void)bFactory;
    m_crDay.fill(QColor(0, 0, 0));
    m_crHighlightText = QApplication::palette().color(QPalette::Active, QPalette::HighlightedText);
    const platform::LocalTime now = platform::CClock::Now();
    m_tDate = {now.nYear, now.nMonth, now.nDay};
    if (auto date = condition::ClipDate(m_tDate, nYear, nMonth, nDay)) m_tDate = *date;
}

// Every STATIC control becomes a cell, headings 1148..1154 included, but only ids from
// IDC_CELL_FIRST on pass their clicks on.
QWidget* CCalendarDlg::CreateControl(const platform::stDLGCONTROL& control, QWidget* pParent) {
    if (control.strClass != "STATIC") return CDialogBase::CreateControl(control, pParent);
    const int nId = control.nId;
    auto* pCell = new CCalendarCell(pParent, this, nId, [this, nId] {
        if (nId >= IDC_CELL_FIRST) OnCellClicked(nId - IDC_CELL_FIRST);
    });
    pCell->setText(QString::fromStdString(control.strText));
    return pCell;
}

// The day font is made on the first day cell and copied to the other 41 only when it was made.
// Strong focus lets the dialog receive the arrow keys.
bool CCalendarDlg::OnInitDialog() {
    MakeBoldFont(*this, &m_fontHead, 16, {1148, 1149, 1150, 1151, 1152, 1153, 1154});
    if (MakeBoldFont(*this, &m_fontDay, 18, {IDC_CELL_FIRST}))
        for (int i = 1; i < condition::CALENDAR_CELLS; ++i)
            if (QWidget* p = GetDlgItem(IDC_CELL_FIRST + i)) p->setFont(m_fontDay);
    setFocusPolicy(Qt::StrongFocus);
    FillMonth();
    return true;
}

// Empty cells have day 0 and get no name. Language 1 gives the English form "2 May 2024"; any
// other language gives a year-month-day pattern in the C locale.
QString CCalendarDlg::CellName(int nCell) const {
    if (nCell < 0 || nCell >= condition::CALENDAR_CELLS) return QString();
    const int nDay = m_nCellDay[static_cast<size_t>(nCell)];
    if (nDay == 0) return QString();
    const QDate date(m_tDate.nYear, m_tDate.nMonth, nDay);
    QString strName = CUiContext::Language() == 1
                          ? QLocale(QLocale::English).toString(date, QStringLiteral("d MMMM yyyy"))
                          : QLocale(QLocale::C).toString(date, QStringLiteral("yyyy\u5e74M\u6708d\u65e5"));
    if (IsTodayCell(nCell)) strName = AccessibleText(IDS_ACC_AND, {strName, AccessibleText(IDS_ACC_TODAY)});
    return ConditionName(strName);
}

// The non-zero check means an empty cell, day 0, can never count as today.
bool CCalendarDlg::IsTodayCell(int nCell) const {
    if (nCell < 0 || nCell >= condition::CALENDAR_CELLS) return false;
    const platform::LocalTime now = platform::CClock::Now();
    return m_nCellDay[static_cast<size_t>(nCell)] == now.nDay && m_tDate.nMonth == now.nMonth &&
           m_tDate.nYear == now.nYear && now.nDay != 0;
}

// Shift is not in the mask, so Shift+arrow still moves. Ctrl, Alt or Meta combinations and a
// disabled calendar are ignored, so the parent gets them.
void CCalendarDlg::keyPressEvent(QKeyEvent* pEvent) {
    const bool bPlain = !(pEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!bPlain || !m_bEnabled) {
        pEvent->ignore();
        return;
    }
    int nStep = 0;
    switch (pEvent->key()) {
        case Qt::Key_Left:
            nStep = -1;
            break;
        case Qt::Key_Right:
            nStep = 1;
            break;
        case Qt::Key_Up:
            nStep = -7;
            break;
        case Qt::Key_Down:
            nStep = 7;
            break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // With the cursor at -1 this does nothing, as OnCellClicked rejects it.
            OnCellClicked(m_nCursorCell);
            pEvent->accept();
            return;
        default:
            // Escape, Tab and the rest belong to the period page and its owner.
            pEvent->ignore();
            return;
    }
    pEvent->accept();
    // From cell 10, Down gives 17; if cell 17 holds a day, only the cursor moves.
    const int nTarget = m_nCursorCell + nStep;
    if (nTarget < 0 || nTarget >= condition::CALENDAR_CELLS || m_nCellDay[static_cast<size_t>(nTarget)] == 0) {
        // Past the first or last day: the neighbouring month, with its day chosen, as choosing the
        // month in the period page does; the years end where the year picker ends.
        const int nDay = m_nCursorCell >= 0 ? m_nCellDay[static_cast<size_t>(m_nCursorCell)] : m_tDate.nDay;
        const QDate date = QDate(m_tDate.nYear, m_tDate.nMonth, nDay).addDays(nStep);
        // A date outside FIRST_YEAR up to the later of this year and FIRST_YEAR is swallowed: the
        // key was already accepted, and nothing changes.
        if (!date.isValid() || date.year() < condition::FIRST_YEAR ||
            date.year() > std::max(platform::CClock::Now().nYear, condition::FIRST_YEAR))
            return;
        // SetDate with redraw refills the month, which moves the chosen cell and the cursor onto
        // the new day. The owner is told after that, so it reads the new date.
        if (!SetDate(date.year(), date.month(), date.day(), true)) return;
        if (m_fnDateChanged) m_fnDateChanged();
        if (QWidget* pCell = GetDlgItem(IDC_CELL_FIRST + m_nCursorCell)) {
            QAccessibleEvent event(pCell, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        }
        return;
    }
    // Inside the month only the cursor moves; the chosen day changes on Space or Enter.
    m_nCursorCell = nTarget;
    RedrawCells();
    if (QWidget* pCell = GetDlgItem(IDC_CELL_FIRST + nTarget)) {
        QAccessibleEvent event(pCell, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

// A repaint is needed because paintEvent checks hasFocus to draw the cursor frame.
void CCalendarDlg::focusInEvent(QFocusEvent* pEvent) {
    CDialogBase::focusInEvent(pEvent);
    RedrawCells();
}

// Repaints so the cursor frame disappears.
void CCalendarDlg::focusOutEvent(QFocusEvent* pEvent) {
    CDialogBase::focusOutEvent(pEvent);
    RedrawCells();
}

// m_tDate is replaced only when ClipDate gives a date. Without bRedraw the cells keep showing the
// old month until FillMonth runs.
bool CCalendarDlg::SetDate(int nYear, int nMonth, int nDay, bool bRedraw) {
    const auto date = condition::ClipDate(m_tDate, nYear, nMonth, nDay);
    if (!date) return false;
    m_tDate = *date;
    if (bRedraw) FillMonth();
    return true;
}

// The headings follow m_nFirstDay. FillMonthCells gives each cell its day, 0 when empty, and the
// cursor is reset to the chosen cell.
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
    m_nCursorCell = m_nSelCell;
    RedrawCells();
}

void CCalendarDlg::ArrangeCells() {
    // Integer division: a 200 x 150 control gives 28 x 21 cells and is resized to 196 x 147. Day
    // cell j goes to column j % 7 and row j / 7 + 1, so cell 8 is column 1, row 2, below the
    // headings.
    const int cw = width() / 7;
    const int ch = height() / 7;
    for (int i = 0; i < 7; ++i)
        if (QWidget* p = GetDlgItem(IDC_HEAD_FIRST + i)) p->setGeometry(i * cw, 0, cw, ch);
    for (int j = 0; j < condition::CALENDAR_CELLS; ++j)
        if (QWidget* p = GetDlgItem(IDC_CELL_FIRST + j)) p->setGeometry((j % 7) * cw, (j / 7 + 1) * ch, cw, ch);
    resize(7 * cw, 7 * ch);
}

// The ids run from 1148 to 1196 without a gap, so one loop reaches every heading and day cell.
void CCalendarDlg::SetCalendarEnabled(bool bEnable) {
    m_bEnabled = bEnable;
    for (int i = 0; i < 7 + condition::CALENDAR_CELLS; ++i)
        if (QWidget* p = GetDlgItem(IDC_HEAD_FIRST + i)) p->setEnabled(bEnable);
    RedrawCells();
}

// Changes only the day, never the month, and does not call m_fnDateChanged. Assistive tools are
// told the cell became checked.
void CCalendarDlg::OnCellClicked(int nCell) {
    if (nCell < 0 || nCell >= condition::CALENDAR_CELLS || !m_bEnabled) return;
    const int nDay = m_nCellDay[static_cast<size_t>(nCell)];
    if (nDay == 0) return;
    m_nSelCell = nCell;
    m_nCursorCell = nCell;
    m_tDate.nDay = nDay;
    RedrawCells();
    if (QWidget* pCell = GetDlgItem(IDC_CELL_FIRST + nCell)) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(pCell, changed);
        QAccessible::updateAccessibility(&event);
    }
}

// Heading 1154 gives 1154 - 1155 = -1, which would match an unset m_nSelCell of -1 without the >=
// 0 check.
QColor CCalendarDlg::CellBackColor(int nId) const {
    if (nId - IDC_CELL_FIRST == m_nSelCell && m_nSelCell >= 0)
        return m_bEnabled ? QColor(63, 63, 63) : QColor(192, 192, 192);
    return QColor(255, 255, 255);
}

QColor CCalendarDlg::CellTextColor(int nId) const {
    if (nId - IDC_CELL_FIRST == m_nSelCell && m_nSelCell >= 0)
        return m_bEnabled ? m_crHighlightText : QColor(255, 255, 255);
    // m_crDay is indexed by weekday, not by column: with m_nFirstDay 1, column 6 takes m_crDay[0].
    const int nColumn = nId < IDC_CELL_FIRST ? nId - IDC_HEAD_FIRST : (nId - IDC_CELL_FIRST) % 7;
    const QColor color = m_crDay[static_cast<size_t>((nColumn + m_nFirstDay) % 7)];
    // A disabled calendar shows its days greyed, as disabled text is.
    return m_bEnabled ? color : QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
}

// update() only schedules a repaint of each heading and day cell.
void CCalendarDlg::RedrawCells() {
    for (int i = 0; i < 7 + condition::CALENDAR_CELLS; ++i)
        if (QWidget* p = GetDlgItem(IDC_HEAD_FIRST + i)) p->update();
}
