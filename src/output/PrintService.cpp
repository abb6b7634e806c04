/*
 * Implements the print service on Qt's printer list and print dialog, and converts between
 * QPrinter settings and stPRINTCHOICE. The choice struct is the only state carried between calls.
 * DefaultChoice and AskPrinter read a choice with PrintChoiceOf, while AskPrinter and
 * CreatePrinter apply one with ApplyPrintChoice. A field added to one of these two functions
 * therefore needs adding to the other.
 */
#include "output/PrintService.h"

#include <QAbstractPrintDialog>
#include <QPrintDialog>
#include <QPrinterInfo>

#include "output/ServiceSlot.h"

namespace {

class CQtPrintService : public CPrintService {
public:
    int CountPrinters() override { return static_cast<int>(QPrinterInfo::availablePrinterNames().size()); }

    stPRINTCHOICE DefaultChoice() override {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        QPrinter printer(QPrinter::HighResolution);
        if (!info.isNull()) printer.setPrinterName(info.printerName());
        stPRINTCHOICE choice = PrintChoiceOf(printer);
        // PrintChoiceOf marks every choice as chosen, so a default is reset here because the user
        // has not picked it.
        choice.bChosen = false;
        return choice;
    }

    bool AskPrinter(QWidget* pParent, stPRINTCHOICE& choice) override {
        QPrinter printer(QPrinter::HighResolution);
        ApplyPrintChoice(printer, choice);
        // The dialog edits the local printer in place. Only after Accepted are its settings read
        // back into the caller's choice.
        QPrintDialog dlg(&printer, pParent);
        // One page of the whole window: no selection, no page range, no current page.
        dlg.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
        if (dlg.exec() != QDialog::Accepted) return false;
        choice = PrintChoiceOf(printer);
        return true;
    }

    std::unique_ptr<QPrinter> CreatePrinter(const stPRINTCHOICE& choice) override {
        // A printer removed since the dialog: Qt would quietly take another one.
        if (choice.strOutputFile.isEmpty() && !QPrinterInfo::availablePrinterNames().contains(choice.strPrinterName))
            return nullptr;
        auto pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        ApplyPrintChoice(*pPrinter, choice);
        return pPrinter;
    }
};

using Slot = CServiceSlot<CPrintService, CQtPrintService>;

}  // namespace

void ApplyPrintChoice(QPrinter& printer, const stPRINTCHOICE& choice) {
    if (!choice.strOutputFile.isEmpty()) {
        printer.setOutputFileName(choice.strOutputFile);
    } else {
        // The file name is cleared, so the job goes to the named printer rather than to a file.
        printer.setOutputFileName(QString());
        if (!choice.strPrinterName.isEmpty()) printer.setPrinterName(choice.strPrinterName);
    }
    // A default-constructed QPageLayout is invalid, so an empty choice keeps the printer's own
    // paper and orientation.
    if (choice.layout.isValid()) printer.setPageLayout(choice.layout);
    printer.setCopyCount(choice.nCopies);
    printer.setColorMode(choice.nColorMode);
    printer.setDuplex(choice.nDuplex);
}

stPRINTCHOICE PrintChoiceOf(const QPrinter& printer) {
    stPRINTCHOICE choice;
    choice.bChosen = true;
    choice.strPrinterName = printer.printerName();
    choice.layout = printer.pageLayout();
    choice.nCopies = printer.copyCount();
    choice.nColorMode = printer.colorMode();
    choice.nDuplex = printer.duplex();
    choice.strOutputFile = printer.outputFileName();
    return choice;
}

CPrintService& CPrintService::Instance() {
    return Slot::Get();
}

CPrintService* CPrintService::SetInstance(CPrintService* pService) {
    return Slot::Install(pService);
}
