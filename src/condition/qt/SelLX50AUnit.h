#pragma once
#include <QFont>
#include <cstdint>
#include <string>

#include "condition/CircuitMask.h"
#include "ui/DialogBase.h"

// The circuits of one LX50-A number: the main unit's two circuits and the two circuits of each
// expansion unit the number has, coloured by the unit's type. The user sets the mask for this
// number only or for every LX50-A number. Built from template 186.
class CSelLX50AUnit : public CDialogBase {
    Q_OBJECT
public:
    enum { IDD = 186 };
    enum : int {
        IDC_MAIN_1 = 1270,
        IDC_MAIN_2 = 1271,
        IDC_EXP_FIRST = 1272,  // circuit 1 of unit 1; circuit c of unit k is 1272 + 2 (k - 1) + (c - 1)
        IDC_SELECT_ALL = 1286,
        IDC_SET_ONE = 1260,
        IDC_SET_ALL = 1261,
        IDC_LEGEND_POWER = 1293,
        IDC_LEGEND_PULSE = 1294,
        IDC_LEGEND_ANALOG = 1295,
    };
    // What the user chose (m_nResult).
    enum : int { RESULT_CANCEL = 0, RESULT_ONE = 1, RESULT_ALL = 2 };

    // wCircuits: the number's current value; strBase: the folder the logger folders are under.
    CSelLX50AUnit(QWidget* pParent, std::uint16_t wCircuits, int nNo, std::string strBase);

    // The label over unit k's column (1269, 1287 ... 1292).
    static int UnitLabelId(int nUnit);
    // The check box of circuit 1 or 2 of expansion unit k.
    static int CircuitBoxId(int nUnit, int nCircuit);
    // The colour of a unit type; invalid for 0 (no unit: default colours).
    static QColor UnitTypeColor(int nType);

    // The mask the boxes show now.
    std::uint16_t GetCheckedCircuits() const;
    // The union of the pairs of the units that exist.
    std::uint16_t ExistingMask() const { return condition::ExistingUnitMask(m_nUnitType); }

    int m_nNo;
    std::uint16_t m_wCircuits;  // in: the number's value; out: the chosen mask
    int m_nResult = RESULT_CANCEL;
    condition::UnitTypes m_nUnitType{};
    int m_nUnknownUnits = 0;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int nId) override;
    void OnCancel() override;
    void OnEnterKey() override {}  // Enter does nothing

private:
    std::string m_strBase;
    QFont m_fontText;
    QFont m_fontButton;

    void SetCheckedCircuits(std::uint16_t wMask);
    void UpdateSelectAll();
    void OnSelectAll();
    void OnSetAll();
    void SetColors();
};
