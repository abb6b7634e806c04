/*
 * Sets up the notice with bold fonts for its three texts and its button, the unit-type colour for
 * code 255 behind one text, and an accessible name.
 */
#include "condition/qt/ExUnitUnknown.h"

#include "condition/qt/DialogFonts.h"
#include "condition/qt/SelLX50AUnit.h"
#include "ui/Accessibility.h"
#include "ui/AccessibleStrings.h"

CExUnitUnknown::CExUnitUnknown(QWidget* pParent) : CDialogBase(IDD, pParent) {}

bool CExUnitUnknown::OnInitDialog() {
    MakeBoldFont(*this, &m_fontText, 14, {1329, 1331, 1330});
    MakeBoldFont(*this, &m_fontButton, 12, {IDOK});
    SetSolidBackground(GetDlgItem(1331), CSelLX50AUnit::UnitTypeColor(255));
    setAccessibleName(AccessibleText(IDS_ACC_UNCLEAR_UNITS));
    return true;
}
