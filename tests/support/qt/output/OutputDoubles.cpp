#include "support/qt/output/OutputDoubles.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>

namespace outputtest {

void CQuarterWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Integer halves; the right and bottom parts take the remainder, so for a width of 101 the
    // left quarters are 50 wide and the right ones 51, and the four rectangles cover the whole
    // widget.
    const int w = width() / 2, h = height() / 2;
    painter.fillRect(0, 0, w, h, QColor::fromRgb(kTopLeft));
    painter.fillRect(w, 0, width() - w, h, QColor::fromRgb(kTopRight));
    painter.fillRect(w, h, width() - w, height() - h, QColor::fromRgb(kBottomRight));
    painter.fillRect(0, h, w, height() - h, QColor::fromRgb(kBottomLeft));
}

bool CScriptedSaveFiles::AskSaveFile(QWidget*, const stSAVEASK& ask, stSAVEANSWER& answer) {
    // Recorded before the script is consulted, so even an unexpected dialog appears in
    // m_vecDefaults and m_vecFilters.
    m_vecDefaults.push_back(ask.strDefaultPath);
    m_vecFilters.push_back(ask.nFilter);
    m_filters = ask.filters;
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected save dialog at " << ask.strDefaultPath.toStdString();
        return false;
    }
    const stSAVEANSWER scripted = m_answers.front();
    m_answers.pop_front();
    // An empty scripted path stands for Cancel: false is returned and answer is left as it came.
    if (scripted.strPath.isEmpty()) return false;
    answer = scripted;
    return true;
}

stPRINTCHOICE CPdfPrintService::DefaultChoice() {
    stPRINTCHOICE choice;
    choice.strPrinterName = QStringLiteral("Default");
    choice.layout = QPageLayout(m_pageSize, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    return choice;
}

bool CPdfPrintService::AskPrinter(QWidget*, stPRINTCHOICE& choice) {
    // The preset is stored before the scripted function may change choice.
    m_vecPresets.push_back(choice);
    if (m_dialogAnswers.empty()) {
        ADD_FAILURE() << "unexpected print dialog";
        return false;
    }
    auto answer = m_dialogAnswers.front();
    m_dialogAnswers.pop_front();
    return answer(choice);
}

std::unique_ptr<QPrinter> CPdfPrintService::CreatePrinter(const stPRINTCHOICE& choice) {
    // Recorded even when the printer has vanished or m_makePrinter builds it.
    m_vecCreated.push_back(choice);
    if (m_bVanished) return nullptr;
    if (m_makePrinter) return m_makePrinter(choice);
    auto pPrinter = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    pPrinter->setOutputFormat(QPrinter::PdfFormat);
    pPrinter->setResolution(72);
    pPrinter->setFullPage(true);
    pPrinter->setPageLayout(choice.layout);
    pPrinter->setOutputFileName(m_strPdf);
    return pPrinter;
}

}  // namespace outputtest
