#pragma once
#include <QRect>
#include <string>

#include "app/Settings.h"
#include "output/PrintService.h"

class QWidget;

namespace app {

// What one run of the program remembers between its windows and never stores.
struct RunState {
    std::string saveDir;        // the folder "Save screen" used last (the start folder at first)
    stPRINTCHOICE printChoice;  // the printer chosen for this run's prints
    // The window placement handed between the main menu and the graph window: the window's inner
    // rectangle in screen coordinates and 1 normal, 2 minimised, 3 maximised; a minimised or
    // maximised window hands on its normal rectangle.
    QRect windowRect;
    int showCmd = 1;
    bool firstMenu = true;  // the first menu of the run takes the default placement
};

// The program as the main menu sees it: the settings record, the run's state, and the store behind
// the menu's setting flows. The application object is the host; the menu and its dialogs never
// reach for it.
class IMenuHost {
public:
    virtual ~IMenuHost() = default;
    // The settings record as it stands.
    virtual const Settings& CurrentSettings() const = 0;
    // Takes over a changed copy of the settings record and stores the values of part; a changed
    // language with the Options switches the interface (the menu ends and is built again).
    virtual void StoreSettings(const Settings& next, SettingsPart part) = 0;
    // How many languages the machine-wide list registers ("LangMax"; 0 when unreadable).
    virtual int RegisteredLanguageCount() const = 0;
    // A language switch has ended the menu: it ends without the exit question.
    virtual bool RestartPending() const = 0;
    virtual RunState& Run() = 0;
};

// Keeps the placement of a window in the run's state, and puts it back.
void StoreWindowPlacement(RunState& run, const QWidget* pWnd);
void ApplyWindowPlacement(const RunState& run, QWidget* pWnd);

}  // namespace app
