/*
 * Fills the edits of up to kBands tariff bands (a name, a price and three hours fields, one per
 * kind of day) from m_strTariff in OnInitDialog, and reads them back into a logdata::stTARIFF in
 * ReadTariff when OK is pressed. Every change to an hours field reruns UpdateGrid, which parses
 * all the hours fields again and writes into a 3 x 24 table which bands claim each hour.
 * ReadTariff tests the fields in a fixed order: its own per-band checks, then the holidays, then
 * logdata::CheckTariff. On the first problem it shows a warning through Refuse and puts the focus
 * on the field at fault. OnOK stores the tariff text, or clears it when every band is empty, and
 * closes the dialog only in those two cases.
 */
#include "app/TariffDlg.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>

#include "app/ConversionEdit.h"
#include "platform/Clock.h"
#include "platform/TextHelpers.h"
#include "ui/Accessibility.h"
#include "ui/MessageService.h"
#include "ui/UiContext.h"

namespace {

// Texts of the string table.
enum : int {
    IDS_TARIFF_WINDOW = 3400,
    IDS_HOUR_UNCOVERED = 3401,
    IDS_HOUR_TWICE = 3402,
    IDS_BAD_HOURS = 3403,
    IDS_ENTER_BAND_PRICE = 3404,
    IDS_BAD_HOLIDAYS = 3405,
    IDS_BAD_NAME = 3406,
    IDS_ENTER_BASIC = 3407,
    IDS_WEEKDAYS = 3408,  // + kind of day
    IDS_BAND_NAME = 3417,
    IDS_BAND_HOURS = 3418,
    IDS_NAME_OF_BAND = 3419,
    IDS_PRICE_OF_BAND = 3420,
    IDS_GRID = 3421,
    IDS_NO_BAND = 3422,
};

constexpr int kBands = logdata::MAX_BANDS;

// Hours edit ids step by 10 per kind of day, so band 2 on kind 1 is IDC_HOURS + 12; the ids stay
// distinct only while kBands is at most 10.
int HoursId(int nBand, int nDayType) {
    return CTariffDlg::IDC_HOURS + 10 * nDayType + nBand;
}

QString DayTypeName(int nDayType) {
    return AccessibleText(IDS_WEEKDAYS + nDayType);
}

// Hour 23 reads "23:00-24:00".
QString HourText(int nHour) {
    return QStringLiteral("%1:00-%2:00").arg(nHour).arg(nHour + 1);
}

QString Number(double d) {
    return QString::fromStdString(platform::FormatNumber(d, 11, false));
}

// Holiday dates as written: YYYY-MM-DD, separated by commas or blanks.
bool ReadHolidays(const QString& strText, std::vector<std::int32_t>& arrDate) {
    // Cleared first, so a refused text leaves only the dates read before the bad one, never dates
    // from an earlier call.
    arrDate.clear();
    QString str = strText;
    str.replace(QLatin1Char(','), QLatin1Char(' '));
    for (const QString& strDate : str.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const std::optional<platform::LocalTime> t = platform::ParseLocalTime(strDate.toStdString());
        // The length test keeps only ten-character dates, whatever other forms ParseLocalTime
        // accepts.
        if (!t || strDate.size() != 10) return false;
        // Stored as the number YYYYMMDD, so numeric order is date order and ShowTariff can split
        // it back apart.
        arrDate.push_back(t->nYear * 10000 + t->nMonth * 100 + t->nDay);
    }
    // Sorting lets adjacent_find catch a date written twice. A repeat, or more than MAX_HOLIDAYS
    // dates, refuses the whole text; an empty text passes with no dates.
    std::sort(arrDate.begin(), arrDate.end());
    return std::adjacent_find(arrDate.begin(), arrDate.end()) == arrDate.end() &&
           arrDate.size() <= static_cast<std::size_t>(logdata::MAX_HOLIDAYS);
}

}  // namespace

CTariffDlg::CTariffDlg(QWidget* pParent) : CDialogBase(IDD, pParent) {}

bool CTariffDlg::OnInitDialog() {
    setFont(CUiContext::InterfaceFont());
    if (QWidget* pTitle = GetDlgItem(IDC_TITLE)) {
        m_fontTitle = pTitle->font();
        m_fontTitle.setBold(true);
        pTitle->setFont(m_fontTitle);
    }
    setAccessibleName(AccessibleText(IDS_TARIFF_WINDOW));
    // A band's edits sit at IDC_NAME and IDC_PRICE plus the band index; a missing item is skipped
    // rather than treated as an error.
    for (int b = 0; b < kBands; ++b) {
        const QString strBand = QString::number(b + 1);
        if (auto* pName = Item<QLineEdit>(IDC_NAME + b)) {
            pName->setMaxLength(logdata::MAX_BAND_NAME);
            pName->setAccessibleName(AccessibleText(IDS_NAME_OF_BAND, {strBand}));
        }
        if (auto* pPrice = Item<QLineEdit>(IDC_PRICE + b)) {
            AttachNumberFilter(pPrice, kDecimals);
            pPrice->setAccessibleName(AccessibleText(IDS_PRICE_OF_BAND, {strBand}));
        }
        for (int t = 0; t < 3; ++t)
            if (auto* pHours = Item<QLineEdit>(HoursId(b, t))) {
                pHours->setAccessibleName(AccessibleText(IDS_BAND_HOURS, {strBand, DayTypeName(t)}));
                // Typing in any hours field recomputes all 72 cells from every hours field, not
                // just from the one that changed.
                connect(pHours, &QLineEdit::textChanged, this, [this] { UpdateGrid(); });
            }
    }
    if (auto* pBasic = Item<QLineEdit>(IDC_BASIC)) AttachNumberFilter(pBasic, kDecimals);

    // The grid: the kinds of day down, the hours across, the band of each hour in its cell.
    if (QWidget* pArea = GetDlgItem(IDC_GRID)) {
        // The table is a child of the IDC_GRID placeholder and gets the placeholder's size once,
        // here.
        m_pGrid = new QTableWidget(3, 24, pArea);
        m_pGrid->setGeometry(0, 0, pArea->width(), pArea->height());
        // The cells are for display only; bands change only through the hours edits.
        m_pGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_pGrid->setSelectionMode(QAbstractItemView::SingleSelection);
        m_pGrid->setAccessibleName(AccessibleText(IDS_GRID));
        QStringList hours, days;
        for (int h = 0; h < 24; ++h) hours << QString::number(h);
        for (int t = 0; t < 3; ++t) days << DayTypeName(t);
        m_pGrid->setHorizontalHeaderLabels(hours);
        m_pGrid->setVerticalHeaderLabels(days);
        m_pGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        m_pGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        m_pGrid->horizontalHeader()->setMinimumSectionSize(8);
        for (int t = 0; t < 3; ++t)
            for (int h = 0; h < 24; ++h) {
                // Every cell is created up front, because UpdateGrid skips a missing item instead
                // of creating one.
                auto* pCell = new QTableWidgetItem();
                pCell->setTextAlignment(Qt::AlignCenter);
                m_pGrid->setItem(t, h, pCell);
            }
    }
    // When ParseTariff gives nothing, the edits stay blank and UpdateGrid shades every cell, since
    // no band has any hour.
    if (std::optional<logdata::stTARIFF> tariff = logdata::ParseTariff(m_strTariff)) ShowTariff(*tariff);
    UpdateGrid();
    if (QWidget* pFirst = GetDlgItem(IDC_NAME)) pFirst->setFocus();
    return true;
}

void CTariffDlg::ShowTariff(const logdata::stTARIFF& tariff) {
    // Bands beyond kBands in the parsed tariff have no edits and are dropped.
    for (std::size_t b = 0; b < tariff.arrBand.size() && b < static_cast<std::size_t>(kBands); ++b) {
        const int n = static_cast<int>(b);
        const logdata::stTARIFFBAND& band = tariff.arrBand[b];
        SetDlgItemText(IDC_NAME + n, QString::fromStdString(band.strName));
        SetDlgItemText(IDC_PRICE + n, Number(band.dPrice));
        for (int t = 0; t < 3; ++t)
            SetDlgItemText(HoursId(n, t),
                           QString::fromStdString(logdata::HourRangesText(band.nHours[static_cast<std::size_t>(t)])));
    }
    // A basic charge of zero or less shows as an empty field, which ReadTariff reads back as 0.
    SetDlgItemText(IDC_BASIC, tariff.dBasicPerKw > 0 ? Number(tariff.dBasicPerKw) : QString());
    QStringList dates;
    for (std::int32_t d : tariff.arrHoliday)
        dates << QString::asprintf("%04d-%02d-%02d", d / 10000, d / 100 % 100, d % 100);
    SetDlgItemText(IDC_HOLIDAYS, dates.join(QStringLiteral(", ")));
}

void CTariffDlg::UpdateGrid() {
    // Nothing to do when the dialog has no IDC_GRID area.
    if (!m_pGrid) return;
    for (int t = 0; t < 3; ++t)
        for (int h = 0; h < 24; ++h) {
            QStringList bands;
            for (int b = 0; b < kBands; ++b) {
                std::uint32_t nHours = 0;
                // Each hours field parses to a mask with bit h for hour h. A field that fails to
                // parse counts as no hours, so its band leaves the grid until the text is valid.
                if (logdata::ParseHourRanges(GetDlgItemText(HoursId(b, t)).toStdString(), nHours) &&
                    ((nHours >> h) & 1u))
                    bands << QString::number(b + 1);
            }
            QTableWidgetItem* pCell = m_pGrid->item(t, h);
            if (!pCell) continue;
            // An hour of no band or of two is marked, as OK would refuse it.
            pCell->setText(bands.join(QLatin1Char('+')));
            // Only a count of exactly one gets the default brush; three bands are shaded the same
            // as two.
            pCell->setBackground(bands.size() == 1 ? QBrush() : QBrush(QColor(255, 200, 200)));
            // A screen reader hears the bands joined by '+', or the no-band text, followed by the
            // kind of day and the hour, e.g. "2+3" with "7:00-8:00".
            pCell->setData(
                Qt::AccessibleTextRole,
                AccessibleText(IDS_BAND_NAME, {bands.isEmpty() ? AccessibleText(IDS_NO_BAND) : bands.join('+'),
                                               DayTypeName(t), HourText(h)}));
        }
}

// Always returns false; when the focus id has no item, the focus stays where it was.
bool CTariffDlg::Refuse(const QString& strMessage, int nFocusId) {
    ShowMessage(strMessage, MB_ICONWARNING | MB_OK);
    if (QWidget* pItem = GetDlgItem(nFocusId)) pItem->setFocus();
    return false;
}

std::optional<logdata::stTARIFF> CTariffDlg::ReadTariff(bool* pNone) {
    logdata::stTARIFF tariff;
    std::vector<int> arrRow;  // the row of each band of the tariff
    for (int b = 0; b < kBands; ++b) {
        const QString strName = GetDlgItemText(IDC_NAME + b).trimmed();
        const QString strPrice = GetDlgItemText(IDC_PRICE + b).trimmed();
        QString strHours[3];
        for (int t = 0; t < 3; ++t) strHours[t] = GetDlgItemText(HoursId(b, t)).trimmed();
        // A row with all five fields blank is no band and is skipped. Filling any one field makes
        // the row a band, and then its price and hours are required.
        if (strName.isEmpty() && strPrice.isEmpty() && strHours[0].isEmpty() && strHours[1].isEmpty() &&
            strHours[2].isEmpty())
            continue;
        const QString strBand = QString::number(b + 1);
        logdata::stTARIFFBAND band;
        band.strName = strName.toStdString();
        // A missing price is refused here, before CheckTariff ever sees the band.
        if (strPrice.isEmpty()) {
            Refuse(AccessibleText(IDS_ENTER_BAND_PRICE, {strBand}), IDC_PRICE + b);
            return std::nullopt;
        }
        band.dPrice = platform::ParseDouble(strPrice.toStdString());
        for (int t = 0; t < 3; ++t)
            if (!logdata::ParseHourRanges(strHours[t].toStdString(), band.nHours[static_cast<std::size_t>(t)])) {
                Refuse(AccessibleText(IDS_BAD_HOURS, {strBand}), HoursId(b, t));
                return std::nullopt;
            }
        tariff.arrBand.push_back(band);
        arrRow.push_back(b);
    }
    // *pNone is written only once every band has been read without a refusal; the earlier returns
    // leave it as the caller set it, which is why OnOK starts it at false.
    if (pNone) *pNone = tariff.arrBand.empty();
    // An all-empty dialog returns nothing without any message; the caller tells this case apart
    // through *pNone.
    if (tariff.arrBand.empty()) return std::nullopt;
    const QString strBasic = GetDlgItemText(IDC_BASIC).trimmed();
    // An empty basic field means no basic charge, i.e. 0.
    tariff.dBasicPerKw = strBasic.isEmpty() ? 0 : platform::ParseDouble(strBasic.toStdString());
    if (!ReadHolidays(GetDlgItemText(IDC_HOLIDAYS), tariff.arrHoliday)) {
        Refuse(AccessibleText(IDS_BAD_HOLIDAYS, {QString::number(logdata::MAX_HOLIDAYS)}), IDC_HOLIDAYS);
        return std::nullopt;
    }
    const logdata::stTARIFFCHECK check = logdata::CheckTariff(tariff);
    // check.nBand indexes tariff.arrBand, which skips empty rows, so arrRow turns it back into the
    // edit row. With rows 0 and 2 filled, arrRow is {0, 2} and nBand 1 names row 2. An nBand
    // outside arrRow falls back to row 0.
    const int nRow = check.nBand >= 0 && check.nBand < static_cast<int>(arrRow.size())
                         ? arrRow[static_cast<std::size_t>(check.nBand)]
                         : 0;
    const int nDayType = static_cast<int>(check.eDayType);
    switch (check.eProblem) {
        case logdata::TariffProblem::None:
            return tariff;
        case logdata::TariffProblem::HourUncovered:
            Refuse(AccessibleText(IDS_HOUR_UNCOVERED, {HourText(check.nHour), DayTypeName(nDayType)}),
                   HoursId(arrRow.front(), nDayType));
            return std::nullopt;
        case logdata::TariffProblem::HourTwice: {
            // The message names two bands: the first band whose mask claims the hour, found by
            // scanning, and the band CheckTariff reported, which gets the focus.
            int nFirst = 0;
            for (std::size_t b = 0; b < tariff.arrBand.size(); ++b)
                if ((tariff.arrBand[b].nHours[static_cast<std::size_t>(nDayType)] >> check.nHour) & 1u) {
                    nFirst = arrRow[b];
                    break;
                }
            Refuse(AccessibleText(IDS_HOUR_TWICE, {HourText(check.nHour), DayTypeName(nDayType),
                                                   QString::number(nFirst + 1), QString::number(nRow + 1)}),
                   HoursId(nRow, nDayType));
            return std::nullopt;
        }
        case logdata::TariffProblem::BadName:
            Refuse(AccessibleText(IDS_BAD_NAME, {QString::number(nRow + 1)}), IDC_NAME + nRow);
            return std::nullopt;
        case logdata::TariffProblem::BadPrice:
            Refuse(AccessibleText(IDS_ENTER_BAND_PRICE, {QString::number(nRow + 1)}), IDC_PRICE + nRow);
            return std::nullopt;
        case logdata::TariffProblem::BadBasicCharge:
            Refuse(AccessibleText(IDS_ENTER_BASIC), IDC_BASIC);
            return std::nullopt;
        case logdata::TariffProblem::TooManyHolidays:
        case logdata::TariffProblem::BadHoliday:
            Refuse(AccessibleText(IDS_BAD_HOLIDAYS, {QString::number(logdata::MAX_HOLIDAYS)}), IDC_HOLIDAYS);
            return std::nullopt;
        case logdata::TariffProblem::NoBand:
        case logdata::TariffProblem::TooManyBands:
        case logdata::TariffProblem::BadHours:
            break;
    }
    // NoBand, TooManyBands and BadHours end here with the general hours message, the focus on the
    // weekday hours of nRow.
    Refuse(AccessibleText(IDS_BAD_HOURS, {QString::number(nRow + 1)}), HoursId(nRow, 0));
    return std::nullopt;
}

void CTariffDlg::OnOK() {
    bool bNone = false;
    std::optional<logdata::stTARIFF> tariff = ReadTariff(&bNone);
    // bNone is tested before the tariff: with every band empty the dialog closes with m_strTariff
    // cleared. After any other refusal it stays open, the warning already shown by ReadTariff.
    if (bNone) {
        m_strTariff.clear();
        EndDialog(IDOK);
    } else if (tariff) {
        m_strTariff = logdata::TariffText(*tariff);
        EndDialog(IDOK);
    }
}
