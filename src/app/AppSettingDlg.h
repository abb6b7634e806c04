#pragma once
#include <QFont>
#include <string>

#include "app/MenuHost.h"
#include "app/Settings.h"
#include "ui/DialogBase.h"

// The Option dialog (template 132): the data folder, the overwrite question of the import, the
// interface language and the window of the peak demand (15, 30 or 60 minutes). OK refuses an empty folder
// (IDS_ENTER_FOLDER_NAME) and one that neither exists nor can be made (IDS_FOLDER_NOT_MADE); otherwise it closes, and
// the Option flow stores the choice.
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
        IDC_DEMAND_GROUP = 1484,
        IDC_DEMAND_WINDOW = 1473,
    };
    explicit CAppSettingDlg(QWidget* pParent = nullptr);

    // The settings the dialog shows; after OK with the folder, the overwrite setting, the language
    // and the peak demand window chosen.
    app::Settings m_settings;
    // The language list shows only when the machine registers more than one language.
    bool m_bLanguageList = true;

    // The handler of the menu's "&Option": runs the dialog on the host's settings record and, on OK,
    // hands the choice back to be stored (the language written machine-wide and switched when it
    // changed).
    static void RunOptionFlow(QWidget* pParent, app::IMenuHost& host);

protected:
    bool OnInitDialog() override;
    bool OnCommand(int nId) override;
    void OnOK() override;

private:
    QFont m_font;
    void OnBrowse();
};
