#pragma once
// Stand-ins for the file dialog, the printers and the clipboard, and a window with a known picture.
// Each stand-in takes the service's place for its life; what nobody expected fails the test.
#include <QImage>
#include <QPrinter>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "output/ClipboardService.h"
#include "output/PrintService.h"
#include "output/SaveFileService.h"

// Readable paths in failure messages.
inline void PrintTo(const QString& str, std::ostream* pOut) {
    *pOut << '"' << str.toStdString() << '"';
}

namespace outputtest {

// A window of four flat quarters (red, green, blue, yellow from top left, clockwise) and a black
// frame line, so that its picture can be found again on a rendered page.
class CQuarterWindow : public QWidget {
public:
    static constexpr QRgb kTopLeft = 0xFFFF0000;
    static constexpr QRgb kTopRight = 0xFF00C000;
    static constexpr QRgb kBottomRight = 0xFF0000FF;
    static constexpr QRgb kBottomLeft = 0xFFFFFF00;

    CQuarterWindow(int nWidth, int nHeight) {
        setFixedSize(nWidth, nHeight);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override;
};

// Answers the save dialog from a script: each answer is a path (as typed: no extension is added)
// with the filter chosen, or an empty path for Cancel.
class CScriptedSaveFiles : public CSaveFileService {
public:
    CScriptedSaveFiles() { m_pPrevious = SetInstance(this); }
    ~CScriptedSaveFiles() override { SetInstance(m_pPrevious); }
    CScriptedSaveFiles(const CScriptedSaveFiles&) = delete;
    CScriptedSaveFiles& operator=(const CScriptedSaveFiles&) = delete;

    CScriptedSaveFiles& Answer(const QString& strPath, int nFilter = 0) {
        m_answers.push_back({strPath, nFilter});
        return *this;
    }
    bool AskSaveFile(QWidget*, const stSAVEASK& ask, stSAVEANSWER& answer) override;

    std::vector<QString> m_vecDefaults;  // the default path of every dialog shown
    std::vector<int> m_vecFilters;       // the filter each dialog was opened with
    QStringList m_filters;               // the filters offered
    std::deque<stSAVEANSWER> m_answers;

private:
    CSaveFileService* m_pPrevious = nullptr;
};

// Keeps what was put on the clipboard.
class CKeptClipboard : public CClipboardService {
public:
    CKeptClipboard() { m_pPrevious = SetInstance(this); }
    ~CKeptClipboard() override { SetInstance(m_pPrevious); }
    CKeptClipboard(const CKeptClipboard&) = delete;
    CKeptClipboard& operator=(const CKeptClipboard&) = delete;
    void SetImage(const QImage& image) override {
        m_image = image;
        m_strText.clear();
        ++m_nSets;
    }
    void SetImageAndText(const QImage& image, const QString& strText) override {
        m_image = image;
        m_strText = strText;
        ++m_nSets;
    }
    QImage m_image;
    QString m_strText;
    int m_nSets = 0;

private:
    CClipboardService* m_pPrevious = nullptr;
};

// Printers from a script. The print dialog answers with the function given (it may change the
// choice, return false for Cancel); the printer writes a PDF file at 72 dots an inch on a page
// without margins, so that a device pixel is a point of the page.
class CPdfPrintService : public CPrintService {
public:
    CPdfPrintService() { m_pPrevious = SetInstance(this); }
    ~CPdfPrintService() override { SetInstance(m_pPrevious); }
    CPdfPrintService(const CPdfPrintService&) = delete;
    CPdfPrintService& operator=(const CPdfPrintService&) = delete;

    int CountPrinters() override { return m_nPrinters; }
    stPRINTCHOICE DefaultChoice() override;
    bool AskPrinter(QWidget*, stPRINTCHOICE& choice) override;
    std::unique_ptr<QPrinter> CreatePrinter(const stPRINTCHOICE& choice) override;

    int m_nPrinters = 1;
    // 600 x 800 points upright; landscape turns it to 800 x 600.
    QPageSize m_pageSize{QSize(600, 800), QPageSize::Point, QStringLiteral("Test"), QPageSize::ExactMatch};
    QString m_strPdf;
    bool m_bVanished = false;  // the chosen printer is gone when the print starts
    std::function<std::unique_ptr<QPrinter>(const stPRINTCHOICE&)> m_makePrinter;
    std::deque<std::function<bool(stPRINTCHOICE&)>> m_dialogAnswers;
    std::vector<stPRINTCHOICE> m_vecPresets;  // what each print dialog was preset with
    std::vector<stPRINTCHOICE> m_vecCreated;  // the choices printers were made from

private:
    CPrintService* m_pPrevious = nullptr;
};

}  // namespace outputtest
