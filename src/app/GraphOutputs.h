#pragma once
#include "app/MenuHost.h"
#include "graph/qt/GraphDlg.h"

// What the graph window puts out, wired to the program's services: "Print screen" (the printer
// choice of the run), "Save screen" (the picture, its PDF page or the numbers as CSV, into the
// folder remembered for the run) and Ctrl+C (the data grid's values as tab-separated text beside
// the window's picture on the clipboard). The CSV is the table lumetra-cli graph --csv writes for
// the same conditions.
void ConnectGraphOutputs(graph::CGraphDlg& dlg, app::RunState& run, const graph::stGRAPHSETTINGS& settings);

// The CSV of what the window shows (its conditions, prices and language).
std::string GraphWindowCsv(const graph::CGraphDlg& dlg, const graph::stGRAPHSETTINGS& settings);

// Ctrl+C of the graph window: its picture and, beside it, the data grid as it reads. Ignored while
// the window loads.
void CopyGraphData(graph::CGraphDlg& dlg);
