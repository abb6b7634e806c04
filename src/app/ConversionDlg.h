#pragma once
#include <QFont>
#include <QString>
#include <initializer_list>

#include "ui/DialogBase.h"

// What the CO2 rate and the price dialogs share: the program's interface font with bold fonts of
// the language's face, the value shown as the current one and in its edit (filtered to the
// dialog's decimals, focused), and at OK the edit's text taken over, an empty one refused.
class CConversionDlg : public CDialogBase {
    Q_OBJECT
public:
    QString m_strValue;  // the value edit's text as taken over by OK

protected:
    // nCurrentId shows the value, nValueId is its edit with nDecimals decimals.
    CConversionDlg(int nTemplateId, int nCurrentId, int nValueId, int nDecimals, QWidget* pParent);

    // Takes the interface font and the face of the interface language; the start of OnInitDialog.
    void UseInterfaceFont();
    // A bold font of nSize pixels on the first control, then set on the others.
    void MakeFont(QFont* pFont, int nSize, int nFirst, std::initializer_list<int> others);
    // The value as the current one and in its edit (with the number filter).
    void ShowValue(double dValue);
    // The edit gets the focus and the dialog comes to the front; the end of OnInitDialog.
    void FocusValue();
    // At OK: the edit's text (trimmed) into m_strValue and its number into dValue. An empty text
    // is refused with message 1101 and the focus back in the edit (false, dValue unchanged).
    bool TakeValue(double& dValue);

private:
    int m_nCurrentId;
    int m_nValueId;
    int m_nDecimals;
    QString m_strFace;
};
