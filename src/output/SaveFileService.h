#pragma once
#include <QString>

class QWidget;

// The save-file dialog; tests install one that answers from a script.
class CSaveFileService {
public:
    virtual ~CSaveFileService() = default;
    // Asks for a file to write: opens on strDefaultPath (its folder, or the current folder when that
    // is missing, with its name filled in), offers the filter (Qt's form, "Text (*.txt);;..."), adds
    // strDefaultSuffix to a name typed without one. Never asks about an existing file itself.
    // False for Cancel; otherwise *pChosen is the chosen path.
    virtual bool AskSavePath(QWidget* pParent, const QString& strDefaultPath, const QString& strFilter,
                             const QString& strDefaultSuffix, QString* pChosen) = 0;

    static CSaveFileService& Instance();
    // Installs a service (not owned) and returns the one it replaces; nullptr goes back to the real one.
    static CSaveFileService* SetInstance(CSaveFileService* pService);
};
