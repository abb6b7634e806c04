#pragma once
#include <QImage>
#include <string>

#include "graph/qt/GraphDlg.h"
#include "logdata/GraphCond.h"
#include "platform/Clock.h"

namespace graph {

// The whole graph window as it looks after opening, drawn offscreen: the header panel of the
// comparison, the graph area, the data grid, the legend, the time-range buttons and the three buttons,
// 1024 x 768.
struct stGRAPHSCREEN {
    condition::ConditionEdit view;  // the conditions, as the window takes them
    stGRAPHSETTINGS settings;
    platform::LocalTime now;  // the program's clock while the window loads
};

// Opens the window on the conditions (loading them without a progress dialog), shows the part of a
// day a time-range button names ("whole" when empty) and grabs it. Needs a QApplication. A null
// image with a message when the window does not open.
QImage RenderGraphScreen(const stGRAPHSCREEN& screen, const std::string& strView, std::string* pError);

// The whole of `lumetra-cli graph --screen FILE [--view NAME]`: checks the view and the extension,
// makes sure a QApplication exists (offscreen when no platform is chosen), renders and writes the
// file (.png, or .bmp with 24 bits a pixel) under a temporary name that is then renamed.
bool WriteGraphScreen(const stGRAPHSCREEN& screen, const std::string& strView, const std::string& strFile,
                      std::string* pError);

}  // namespace graph
