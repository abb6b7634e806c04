#pragma once
#include <QFont>
#include <string>

#include "ui/DialogBase.h"

// The device choice (template 189) for a card folder holding logs of both models: captioned with the
// folder's name, it asks which model the data folder keeps. Run() gives 1 (LX30-A), 2 (LX50-A), or 0 for
// Cancel, Escape and the close box.
class CSelDevDlg : public CDialogBase {
    Q_OBJECT
public:
    enum { IDD = 189 };
    enum : int { IDC_TEXT = 1279, IDC_LX30A = 1280, IDC_LX50A = 1281 };

    CSelDevDlg(QWidget* pParent, const std::string& strFolderName);
    int Run();

    int m_nModel = 0;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int nId) override;
    void OnOK() override;  // the hidden default button: Enter only presses the focused button

private:
    std::string m_strFolderName;
    QFont m_font;
};
