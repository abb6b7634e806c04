/*
 * Runs the comparison-pattern choice: each of the three pattern buttons stores its pattern in
 * m_ePattern and ends the dialog with IDOK, so a caller reads m_ePattern only after DoModal
 * returns IDOK. Set-up styles the buttons and hides OK, and both the hidden OK command and the
 * empty OnEnterKey leave the dialog open.
 */
#include "condition/qt/SelDblPtnDlg.h"

#include <QPushButton>

#include "condition/qt/DialogFonts.h"
#include "ui/Accessibility.h"
#include "ui/AccessibleStrings.h"
#include "ui/IconResources.h"

CSelDblPtnDlg::CSelDblPtnDlg(QWidget* pParent) : CDialogBase(IDD, pParent) {}

bool CSelDblPtnDlg::OnInitDialog() {
    setWindowIcon(LoadIconRes(128));
    setAccessibleName(AccessibleText(IDS_ACC_COMPARE_PATTERN));
    MakeBoldFont(*this, &m_fontLarge, 21, {IDC_SAME_PERIOD, IDC_SAME_NUMBERS, IDC_TITLE});
    MakeBoldFont(*this, &m_fontSmall, 16, {IDC_BOTH, IDOK, IDCANCEL});
    // No button is the default one: Enter must not choose a pattern.
    for (QPushButton* pButton : Client()->findChildren<QPushButton*>()) {
        pButton->setAutoDefault(false);
        pButton->setDefault(false);
    }
    if (QWidget* pOK = GetDlgItem(IDOK)) pOK->hide();
    return true;
}

bool CSelDblPtnDlg::OnCommand(int nId) {
    switch (nId) {
        case IDC_SAME_PERIOD:
            return Choose(condition::Comparison::SamePeriod);
        case IDC_SAME_NUMBERS:
            return Choose(condition::Comparison::SameNumbers);
        case IDC_BOTH:
            return Choose(condition::Comparison::Both);
        case IDOK:
            return true;  // the hidden OK chooses nothing
        default:
            return CDialogBase::OnCommand(nId);
    }
}

// Overrides the base class's Enter handling with nothing, so Enter neither ends the dialog nor
// chooses a pattern.
void CSelDblPtnDlg::OnEnterKey() {}

// m_ePattern is set before EndDialog, so it already holds the choice when DoModal returns IDOK.
bool CSelDblPtnDlg::Choose(condition::Comparison ePattern) {
    m_ePattern = ePattern;
    EndDialog(IDOK);
    return true;
}
