#pragma once
#include <QFont>
#include <functional>
#include <string>

#include "graph/HeaderLayout.h"
#include "logdata/DemandCharge.h"
#include "logdata/GraphCond.h"
#include "ui/DialogBase.h"
#include "ui/ThemeHelperST.h"

class QLabel;

namespace graph {

// The behaviour the four header panels share: one panel per comparison, a page of the
// graph window without frame, built from its template (142, 141, 140 or 139). It shows for each
// condition block the numbers, the period and the totals, and hands Previous, Next and Change to
// the graph window. Controls are found through the role table of HeaderLayout.h, so the same code
// serves every panel and both blocks.
class CHeaderPanel : public CDialogBase {
    Q_OBJECT
public:
    CHeaderPanel(condition::Comparison eComparison, QWidget* pParent = nullptr);

    condition::Comparison Comparison() const { return m_eComparison; }
    // The control of a role in block nCond (0 or 1).
    int RoleId(HeaderRole eRole, int nCond) const { return HeaderControlId(m_eComparison, eRole, nCond); }
    QWidget* RoleItem(HeaderRole eRole, int nCond) const;

    // Captions of a Previous/Next pair by period kind, and their enabled states.
    void SetMoveButtons(TermType nTermType, int nPreviousId, int nNextId, bool bEnablePrevious, bool bEnableNext);
    // Numbers and period texts of a block; every text emptied without a record.
    void SetCondText(TermType nTermType, int nCond, const logdata::stGRAPHCOND* pCond);
    // The totals of a block by its entries of m_nDataKind and m_nGraphType.
    void SetTotals(int nCond, double dTotal, double dCO2);
    // After SetTotals: the peak demand of a block ("Peak demand 2.09 kW" and its window: right of
    // the totals in a single graph, on the row of the block's condition label in a comparison),
    // and under a tariff its charge, with the energy and amount per band as the tooltip. Hidden
    // for what is no electric power and when no window had a reading.
    void SetDemand(int nCond, const logdata::stDEMANDCHARGE& demand, const logdata::stTARIFF* pTariff);
    // The label of a block's peak demand (created by the first SetDemand).
    QLabel* PeakLabel(int nCond) const { return m_pPeak[nCond == 1 ? 1 : 0]; }

    // Indication kind and graph type of the two blocks; set by the graph window before each fill.
    DataKind m_nDataKind[2] = {DataKind::Power, DataKind::Power};
    GraphType m_nGraphType[2] = {GraphType::Bar, GraphType::Bar};

    // What the texts need of the settings: the interface language and the charge's price and unit.
    int m_nLanguage = 1;
    double m_dPrice = 11.0;
    std::string m_strCurrencyUnit;

    // Where the buttons' requests go (the graph window): Previous (-1), Next (+1) and the period's
    // Change (0) of a block; the numbers' Change; the busy flag; Escape.
    std::function<void(int nCond, int nStep)> m_fnPrevNext;
    std::function<void()> m_fnChangeNumbers;
    std::function<bool()> m_fnBusy;
    std::function<void()> m_fnCancel;

    // The tooltip of a block's title (the full list, one line per decade).
    QString TitleTooltip(int nCond) const;

protected:
    bool OnInitDialog() override;
    QWidget* CreateControl(const platform::stDLGCONTROL& control, QWidget* pParent) override;
    bool OnCommand(int nId) override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnEnterKey() override {}
    void OnEscapeKey() override;

private:
    QLabel* m_pPeak[2] = {nullptr, nullptr};
    condition::Comparison m_eComparison;
    CThemeHelperST m_theme;
    QFont m_fontLabel, m_fontTitle, m_fontButton, m_fontTotal, m_fontFraction, m_fontAmount, m_fontSpare,
        m_fontCurrency, m_fontChargeLabel;

    bool HiddenByTemplate(HeaderRole eRole, int nCond) const {
        return HeaderHiddenByTemplate(m_eComparison, eRole, nCond);
    }
    // Hides the control, sets its text and shows it again (unless the template hides it).
    void WriteText(int nId, const QString& strText);
    void WriteText(HeaderRole eRole, int nCond, const QString& strText) { WriteText(RoleId(eRole, nCond), strText); }
    // Widens the amount control over its spare text, hides the spare and writes the amount.
    void SetAmountText(double dValue, HeaderRole eAmount, HeaderRole eSpare, int nCond, int nDecimals);
    void MakeFonts();
    void SetupButtons();
    int CondCount() const { return m_eComparison == condition::Comparison::Single ? 1 : 2; }
    // A control's name in block nCond: the second block's names say ", condition 2".
    QString BlockName(int nCond, const QString& strName) const;
};

}  // namespace graph
