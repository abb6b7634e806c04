#pragma once
#include <QPageLayout>
#include <QPrinter>
#include <QString>
#include <memory>

class QWidget;

// The printer choice of the run: what the user picked in the print dialog, kept for the rest of
// the run (never saved) so that the next print starts from it. Empty before the first print.
struct stPRINTCHOICE {
    bool bChosen = false;
    QString strPrinterName;
    QPageLayout layout;  // paper, orientation, margins
    int nCopies = 1;
    QPrinter::ColorMode nColorMode = QPrinter::Color;
    QPrinter::DuplexMode nDuplex = QPrinter::DuplexNone;
    QString strOutputFile;  // "print to file" of the dialog; empty for the printer
};

// Puts a choice on a printer, and reads one back.
void ApplyPrintChoice(QPrinter& printer, const stPRINTCHOICE& choice);
stPRINTCHOICE PrintChoiceOf(const QPrinter& printer);

// The printers of the system. The real service asks Qt's printer list and print dialog; tests
// install one that answers from a script and prints into a PDF file.
class CPrintService {
public:
    virtual ~CPrintService() = default;
    // How many printers there are; -1 when that cannot be found out.
    virtual int CountPrinters() = 0;
    // The settings of the default printer.
    virtual stPRINTCHOICE DefaultChoice() = 0;
    // The print dialog preset with the choice; on OK the user's choice replaces it. False for Cancel.
    virtual bool AskPrinter(QWidget* pParent, stPRINTCHOICE& choice) = 0;
    // A printer set up from the choice, ready to paint on; nullptr when the chosen printer is gone.
    virtual std::unique_ptr<QPrinter> CreatePrinter(const stPRINTCHOICE& choice) = 0;

    // The service in use: the real one unless one was installed.
    static CPrintService& Instance();
    // Installs a service (not owned) and returns the one it replaces; nullptr goes back to the real one.
    static CPrintService* SetInstance(CPrintService* pService);
};
