/*
 * Reads the number's expansion unit types when the dialog opens, colours each unit's label by
 * type, and shows a 16-bit circuit mask as check boxes. Bits 0 and 1 are the main unit's circuits,
 * and bits 2k and 2k+1 are circuits 1 and 2 of expansion unit k (1 to 7). SetCheckedCircuits
 * writes a mask into the boxes and GetCheckedCircuits reads it back. UpdateSelectAll and
 * OnSelectAll keep the select-all box in step with the circuits of the units that exist. Set-one
 * and set-all store a mask in m_wCircuits and a result kind in m_nResult before closing with IDOK;
 * Cancel leaves m_wCircuits as it was passed in.
 */
#include "condition/qt/SelLX50AUnit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <utility>

#include "condition/ConditionStrings.h"
#include "condition/qt/DialogFonts.h"
#include "condition/qt/ExUnitUnknown.h"
#include "platform/TextHelpers.h"
#include "ui/Accessibility.h"
#include "ui/AccessibleStrings.h"

CSelLX50AUnit::CSelLX50AUnit(QWidget* pParent, std::uint16_t wCircuits, int nNo, std::string strBase)
    : CDialogBase(IDD, pParent), m_nNo(nNo), m_wCircuits(wCircuits), m_strBase(std::move(strBase)) {}

// Unit 1's label is 1269, and units 2 to 7 map onto 1287 to 1292 (unit 4 gives 1287 + 2 = 1289).
// Any other unit number gives 0.
int CSelLX50AUnit::UnitLabelId(int nUnit) {
    if (nUnit == 1) return 1269;
    if (nUnit >= 2 && nUnit <= 7) return 1287 + nUnit - 2;
    return 0;
}

// Two consecutive ids per unit: unit 3, circuit 2 is 1272 + 4 + 1 = 1277, and unit 7, circuit 2 is
// 1285, the last of the 14 boxes.
int CSelLX50AUnit::CircuitBoxId(int nUnit, int nCircuit) {
    return IDC_EXP_FIRST + 2 * (nUnit - 1) + (nCircuit - 1);
}

// Types 1 to 3 give the colours of the power, pulse and analog legends. Any other non-zero type
// shows red. Type 0 gives a default-constructed QColor.
QColor CSelLX50AUnit::UnitTypeColor(int nType) {
    switch (nType) {
        case 0:
            return QColor();
        case 1:
            return QColor(204, 153, 255);
        case 2:
            return QColor(90, 205, 255);
        case 3:
            return QColor(60, 255, 60);
        default:
            return QColor(255, 0, 0);
    }
}

bool CSelLX50AUnit::OnInitDialog() {
    // The unit types are read anew each time the dialog opens.
    m_nUnitType = condition::ReadUnitTypes(m_strBase, m_nNo);
    // When this count is positive, the unknown-unit notice is shown modally at the end of
    // initialisation, after the boxes are already filled.
    m_nUnknownUnits = condition::CountUnclearUnits(m_nUnitType);

    MakeBoldFont(*this, &m_fontText, 14, {1265, 1263, 1266, 1270, 1271, 1264, 1267, 1268, 1269, 1287, 1288, 1289,
                                          1290, 1291, 1292, 1286, 1328, 1293, 1294, 1295, 1296, 1297, 1298});
    MakeBoldFont(*this, &m_fontButton, 12, {IDC_SET_ONE, IDC_SET_ALL, IDCANCEL});
    SetColors();
    setAccessibleName(AccessibleText(IDS_ACC_LX50A_CIRCUITS));
    // The circuit boxes of the expansion units have no caption: unit number and circuit row name them.
    for (int k = 1; k <= 7; ++k)
        for (int c = 1; c <= 2; ++c)
            if (QWidget* pBox = GetDlgItem(CircuitBoxId(k, c)))
                pBox->setAccessibleName(AccessibleText(
                    IDS_ACC_UNIT, {QString::number(k), LabelName(GetDlgItemText(c == 1 ? 1267 : 1268))}));
    // Must follow ReadUnitTypes, because enabling each unit's boxes depends on m_nUnitType.
    SetCheckedCircuits(m_wCircuits);
    if (m_nUnknownUnits > 0) {
        CExUnitUnknown notice(this);
        notice.DoModal();
    }
    return true;
}

// Labels are found by unit index but coloured by the unit number parsed from their own text. A
// label whose text is not a number from 1 to 7 keeps its default colours.
void CSelLX50AUnit::SetColors() {
    for (int k = 1; k <= 7; ++k) {
        QWidget* pLabel = GetDlgItem(UnitLabelId(k));
        if (!pLabel) continue;
        // The label's own text names the unit whose colour it shows.
        int nUnit = 0;
        // For example, a label reading "4" takes the colour of m_nUnitType[3].
        if (!platform::ParseSignedInt(GetDlgItemText(UnitLabelId(k)).toStdString(), nUnit) || nUnit < 1 || nUnit > 7)
            continue;
        SetSolidBackground(pLabel, UnitTypeColor(m_nUnitType[static_cast<std::size_t>(nUnit - 1)]));
    }
    SetSolidBackground(GetDlgItem(IDC_LEGEND_POWER), UnitTypeColor(1));
    SetSolidBackground(GetDlgItem(IDC_LEGEND_PULSE), UnitTypeColor(2));
    SetSolidBackground(GetDlgItem(IDC_LEGEND_ANALOG), UnitTypeColor(3));
}

// Units of type 0 get unchecked, disabled boxes whatever the mask holds, while the two main
// circuits are always enabled. Unit 3, for example, uses bits 6 and 7 (0x0040 and 0x0080).
void CSelLX50AUnit::SetCheckedCircuits(std::uint16_t wMask) {
    auto setBox = [this](int nId, bool bChecked, bool bEnabled) {
        if (auto* pBox = Item<QCheckBox>(nId)) {
            pBox->setChecked(bChecked);
            pBox->setEnabled(bEnabled);
        }
    };
    setBox(IDC_MAIN_1, (wMask & 0x0001) != 0, true);
    setBox(IDC_MAIN_2, (wMask & 0x0002) != 0, true);
    for (int k = 1; k <= 7; ++k) {
        const bool bExists = m_nUnitType[static_cast<std::size_t>(k - 1)] != 0;
        const unsigned nBit1 = 1u << (2 * k);
        setBox(CircuitBoxId(k, 1), bExists && (wMask & nBit1) != 0, bExists);
        setBox(CircuitBoxId(k, 2), bExists && (wMask & (nBit1 << 1)) != 0, bExists);
        if (QWidget* pLabel = GetDlgItem(UnitLabelId(k))) pLabel->setEnabled(bExists);
    }
    // Select-all is checked only when every circuit of an existing unit is in the mask. It is
    // disabled when the number has no expansion unit.
    const std::uint16_t wExisting = ExistingMask();
    setBox(IDC_SELECT_ALL, wExisting != 0 && (wMask & wExisting) == wExisting, wExisting != 0);
}

// A box that cannot be found counts as unchecked.
std::uint16_t CSelLX50AUnit::GetCheckedCircuits() const {
    auto checked = [this](int nId) {
        auto* pBox = Item<QCheckBox>(nId);
        return pBox && pBox->isChecked();
    };
    unsigned nMask = 0;
    if (checked(IDC_MAIN_1)) nMask |= 0x0001;
    if (checked(IDC_MAIN_2)) nMask |= 0x0002;
    // Inverse of CircuitBoxId: bit 7 maps to id 1277, which is unit 3, circuit 2.
    for (int nBit = 2; nBit < 16; ++nBit)
        if (checked(IDC_EXP_FIRST + nBit - 2)) nMask |= 1u << nBit;
    return static_cast<std::uint16_t>(nMask);
}

// Runs after each click on an expansion box and applies the same rule as SetCheckedCircuits, but
// to the boxes' current state.
void CSelLX50AUnit::UpdateSelectAll() {
    const std::uint16_t wExisting = ExistingMask();
    if (auto* pAll = Item<QCheckBox>(IDC_SELECT_ALL))
        pAll->setChecked(wExisting != 0 && (GetCheckedCircuits() & wExisting) == wExisting);
}

// Copies the select-all box's new state to both circuits of every existing unit. The main circuits
// and the boxes of absent units are left untouched.
void CSelLX50AUnit::OnSelectAll() {
    auto* pAll = Item<QCheckBox>(IDC_SELECT_ALL);
    const bool bChecked = pAll && pAll->isChecked();
    for (int k = 1; k <= 7; ++k) {
        if (m_nUnitType[static_cast<std::size_t>(k - 1)] == 0) continue;
        for (int c = 1; c <= 2; ++c)
            if (auto* pBox = Item<QCheckBox>(CircuitBoxId(k, c))) pBox->setChecked(bChecked);
    }
}

void CSelLX50AUnit::OnSetAll() {
    // Any answer but Yes leaves the dialog open with nothing changed.
    if (ShowMessage(condition::IDS_SET_IN_ALL_LX50A_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    std::uint16_t wMask = GetCheckedCircuits();
    // "All the expansion units" means every expansion circuit of every number, whatever units
    // this number has; each number then keeps what it has.
    auto* pAll = Item<QCheckBox>(IDC_SELECT_ALL);
    // For example, boxes giving 0x0041 become 0xFFFD, while main circuit 2 stays off.
    if (pAll && pAll->isChecked()) wMask = static_cast<std::uint16_t>(wMask | 0xFFFC);
    m_wCircuits = wMask;
    m_nResult = RESULT_ALL;
    EndDialog(IDOK);
}

bool CSelLX50AUnit::OnCommand(int nId) {
    if (nId == IDC_SET_ONE) {
        // Set-one takes the boxes' mask as it is, without the 0xFFFC widening that set-all
        // applies.
        m_wCircuits = GetCheckedCircuits();
        m_nResult = RESULT_ONE;
        EndDialog(IDOK);
        return true;
    }
    if (nId == IDC_SET_ALL) {
        OnSetAll();
        return true;
    }
    if (nId == IDC_SELECT_ALL) {
        OnSelectAll();
        return true;
    }
    if (nId >= IDC_EXP_FIRST && nId < IDC_EXP_FIRST + 14) {
        UpdateSelectAll();
        return true;
    }
    // Returning true keeps IDOK from reaching CDialogBase::OnCommand.
    if (nId == IDOK) return true;  // the hidden OK is not used
    return CDialogBase::OnCommand(nId);
}

void CSelLX50AUnit::OnCancel() {
    m_nResult = RESULT_CANCEL;
    EndDialog(IDCANCEL);
}
