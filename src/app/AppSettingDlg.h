#pragma once
#include <QFont>
#include <string>

#include "ui/DialogBase.h"

// The Option dialog (template 132): the data folder, the overwrite question of the import and the
// interface language. OK refuses an empty folder (IDS_ENTER_FOLDER_NAME) and one that neither exists
// nor can be made (IDS_FOLDER_NOT_MADE); otherwise it stores the language in the machine-wide setting and closes.
class CAppSettingDlg : public CDialogBase {
    Q_OBJECT
public:
    enum { IDD = 132 };
    enum : int {
        IDC_FOLDER_GROUP = 1482,
        IDC_FOLDER = 1465,
        IDC_BROWSE = 1466,
        IDC_OVERWRITE = 1254,
        IDC_LANGUAGE_GROUP = 1483,
        IDC_LANGUAGE = 1472,
    };
    explicit CAppSettingDlg(QWidget* pParent = nullptr);

    std::string m_strDataPath;
    bool m_bOverwriteConfirm = false;
    int m_nLanguage = 1;

    // The handler of the menu's "&Option": runs the dialog with the settings record and, on OK, stores
    // the folder and the overwrite setting, and switches the language when it changed.
    static void RunOptionFlow(QWidget* pParent);

protected:
    bool OnInitDialog() override;
    bool OnCommand(int nId) override;
    void OnOK() override;

private:
    QFont m_font;
    void OnBrowse();
};
