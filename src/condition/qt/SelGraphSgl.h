#pragma once
#include <memory>
#include <string>

#include "condition/qt/SelGraphBase.h"

class CPageSelNo;
class CPageSelDate;
class CPageFavorite;

// The condition of a single graph: numbers (number page), period (period page), indication data,
// bar or line graph and the display interval of a day, with the favorites panel. Opened by the
// main menu to create a graph (EditMode::All), and by the graph window to change its period
// (EditMode::Period) or its numbers (EditMode::Numbers). Built from template 168; DoModal gives
// IDOK, IDCANCEL, or -1 when no number has data.
class CSelGraphSgl : public CSelGraphBase {
    Q_OBJECT
public:
    enum { IDD = 168 };
    enum : int {
        IDC_REGISTER = 1000,
        IDC_NUMBER_GROUP = 1164,
        IDC_PERIOD_GROUP = 1165,
        IDC_INDICATION_GROUP = 1278,
        IDC_POWER = 1279,
        IDC_COUNT = 1280,
        IDC_DIGITAL = 1281,
        IDC_GRAPHTYPE_GROUP = 1286,
        IDC_BAR = 1287,
        IDC_LINE = 1288,
    };

    // pCond: the previous condition, or nullptr for a fresh one (today, and always EditMode::All).
    CSelGraphSgl(QWidget* pParent, condition::EditMode eEditMode, logdata::TermType eTermType,
                 const logdata::stGRAPHCOND* pCond, condition::stCONDFOLDERS folders);
    ~CSelGraphSgl() override;

    // After IDOK: the values this mode changes, copied into a condition record (All: every field;
    // Period: date and interval; Numbers: numbers, favorite name, indication and graph type).
    void GetCondition(logdata::stGRAPHCOND& cond) const;

    // Runs the dialog over the condition of edit: bFresh starts from a fresh record (the main menu),
    // otherwise from edit.cond[0] (the graph window's Change buttons). On IDOK the values of the mode
    // go into edit.cond[0], the period kind into edit.term (All and Period) and the device models
    // into edit.devModels; otherwise nothing changes. Returns the dialog's result.
    static int EditCondition(QWidget* pParent, condition::EditMode eEditMode, const condition::stCONDFOLDERS& folders,
                             bool bFresh, condition::ConditionEdit& edit);

    // The favorites panel: shown by "Register to favorites", hidden by the panel when a
    // registration ends (registered: the slot to write).
    void SetFavoriteMode(bool bShow, bool bRegistered = false, int nSlot = 0);

    CPageSelNo* PageNo() const { return m_pPageNo.get(); }
    CPageSelDate* PageDate() const { return m_pPageDate.get(); }
    CPageFavorite* PageFavorite() const { return m_pPageFavorite.get(); }

    int m_nYear = 2000, m_nMonth = 1, m_nDay = 1;
    int m_nIntervalKind = 0;
    int m_nDataKind = 0;
    int m_nGraphType = 0;
    condition::SelectWords m_wSelect{};
    std::string m_strFavorite;
    bool m_bFavoriteMode = false;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int nId) override;
    void OnOK() override;
    void OnCancel() override;
    void OnIndicationChanged(int nCond, int nIndication) override;

private:
    std::unique_ptr<CPageSelNo> m_pPageNo;
    std::unique_ptr<CPageSelDate> m_pPageDate;
    std::unique_ptr<CPageFavorite> m_pPageFavorite;
    bool m_bArranged = false;

    void InitControls();
    void ArrangeControls();
};
