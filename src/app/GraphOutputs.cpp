/*
 * Wires a graph window's outputs: print and save callbacks that read the run state, and a copy
 * shortcut. The callbacks keep a pointer to run, so run must outlive the dialog. The save callback
 * holds its own copy of settings.
 */
#include "app/GraphOutputs.h"

#include <QKeySequence>
#include <QShortcut>

#include "graph/GraphTable.h"
#include "output/ClipboardService.h"
#include "output/PrintScreen.h"
#include "output/SaveScreen.h"
#include "output/ScreenCapture.h"

std::string GraphWindowCsv(const graph::CGraphDlg& dlg, const graph::stGRAPHSETTINGS& settings) {
    graph::stTABLESETTINGS table;
    table.dPrice = settings.dPrice;
    table.strCurrency = settings.strCurrencyUnit;
    table.nLanguage = settings.nLanguage;
    return graph::GraphTableCsv(dlg.Display(), table);
}

void CopyGraphData(graph::CGraphDlg& dlg) {
    // A busy window copies nothing.
    if (dlg.IsBusy()) return;
    CClipboardService::Instance().SetImageAndText(CaptureWindow(&dlg),
                                                  QString::fromStdString(graph::DataGridTsv(dlg.Grid())));
}

void ConnectGraphOutputs(graph::CGraphDlg& dlg, app::RunState& run, const graph::stGRAPHSETTINGS& settings) {
    app::RunState* pRun = &run;
    dlg.m_fnPrintScreen = [pRun](graph::CGraphDlg& wnd) { PrintScreen(&wnd, pRun->printChoice); };
    dlg.m_fnSaveScreen = [pRun, settings](graph::CGraphDlg& wnd) {
        stSAVECONTENT content;
        // fnCsv refers to wnd and to the lambda's copy of settings, so it is valid only while this
        // callback runs.
        content.fnCsv = [&wnd, &settings] { return GraphWindowCsv(wnd, settings); };
        const graph::CGraphDisplay& display = wnd.Display();
        const graph::stGRAPHDOCINFO info = graph::GraphDocumentInfo(
            display.Term(), display.Cond(0), display.CondCount() == 2 ? display.Cond(1) : nullptr, settings.nLanguage);
        content.pdf.strPeriod = QString::fromStdString(info.strPeriod);
        content.pdf.strNumbers = QString::fromStdString(info.strNumbers);
        SaveScreen(&wnd, pRun->saveDir, settings.load.strStartDir, content);
    };
    auto* pCopy = new QShortcut(QKeySequence::Copy, &dlg);
    // The shortcut fires only while the graph window is active.
    pCopy->setContext(Qt::WindowShortcut);
    graph::CGraphDlg* pDlg = &dlg;
    QObject::connect(pCopy, &QShortcut::activated, pCopy, [pDlg] { CopyGraphData(*pDlg); });
}
