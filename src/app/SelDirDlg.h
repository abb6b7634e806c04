#pragma once
#include <QFont>
#include <QString>
#include <string>

#include "ui/DialogBase.h"

// The folder dialog (template 185) with which the import asks for an origin folder: a message, a
// labelled edit with "&Browse", OK and Cancel. OK takes only an existing folder or the root of a
// removable, fixed, remote, CD-ROM or RAM drive (1117 for an empty text, 1113 for a missing folder).
class CSelDirDlg : public CDialogBase {
    Q_OBJECT
public:
    enum { IDD = 185 };
    enum : int { IDC_MESSAGE = 1248, IDC_GROUP = 1245, IDC_FOLDER = 1246, IDC_BROWSE = 1247 };

    CSelDirDlg(QWidget* pParent, const std::string& strFolder, const QString& strCaption, const QString& strMessage,
               const QString& strGroup);

    std::string m_strFolder;  // on OK: the chosen folder, trimmed

protected:
    bool OnInitDialog() override;
    bool OnCommand(int nId) override;
    void OnOK() override;

private:
    QString m_strCaption;
    QString m_strMessage;
    QString m_strGroup;
    QFont m_font;
};
