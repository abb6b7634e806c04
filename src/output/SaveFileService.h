#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// One question of the save-file dialog: where it opens, the file types it offers and what a
// choice of type does to the name typed so far.
struct stSAVEASK {
    QString strDefaultPath;  // its folder (the current folder when that is missing) and its name
    QStringList filters;     // Qt's form, "PNG (*.png)", in the order offered
    int nFilter = 0;         // the filter chosen at first
    // The name to show after the user chose filter i (the typed name, its extension that of the
    // type); nothing changes without it.
    std::function<QString(const QString& strName, int nFilter)> fnRename;
};

struct stSAVEANSWER {
    QString strPath;  // the name as typed, with its folder: no extension is added to it
    int nFilter = 0;  // the filter chosen when the dialog was closed
};

// The save-file dialog; tests install one that answers from a script.
class CSaveFileService {
public:
    virtual ~CSaveFileService() = default;
    // Asks for a file to write. Never asks about an existing file itself. False for Cancel.
    virtual bool AskSaveFile(QWidget* pParent, const stSAVEASK& ask, stSAVEANSWER& answer) = 0;

    static CSaveFileService& Instance();
    // Installs a service (not owned) and returns the one it replaces; nullptr goes back to the real one.
    static CSaveFileService* SetInstance(CSaveFileService* pService);
};
