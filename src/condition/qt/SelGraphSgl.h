#pragma once
#include <memory>
#include <string>

#include "condition/qt/SelGraphBase.h"

class CPageSelNo;
class CPageSelDate;
class CPageFavorite;

// The condition of a single graph: numbers (number page), period (period page), indication data,
// bar or line graph and the display interval of a day, with the favorites panel. Opened by the
// main menu to create a graph (mode 0, all), and by the graph window to change its period (mode 1)
// or its numbers (mode 2). Built from template 168; DoModal gives IDOK, IDCANCEL, or -1 when no
// number has data.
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

    // nTermType below 0: none yet (a day). pCond: the previous condition, or nullptr for a fresh one
    // (today, and always mode 0).
    CSelGraphSgl(QWidget* pParent, int nEditMode, int nTermType, const logdata::stGRAPHCOND* pCond,
                 condition::stCONDFOLDERS folders);
    ~CSelGraphSgl() override;

    // After IDOK: the values this mode changes, copied into a condition record (mode 0 all fields;
    // mode 1 date and interval; mode 2 numbers, favorite name, indication and graph type).
    void GetCondition(logdata::stGRAPHCOND& cond) const;

    // Runs the dialog over a condition: mode 0 with bFresh starts from a fresh record (the main
    // menu), modes 1 and 2 from the record (the graph window's Change buttons). On IDOK the values
    // of the mode go into cond, the period kind into nTermType (modes 0 and 1) and the device
    // models into byDevModel; otherwise nothing changes. Returns the dialog's result.
    static int EditCondition(QWidget* pParent, int nEditMode, const condition::stCONDFOLDERS& folders, bool bFresh,
                             int& nTermType, logdata::stGRAPHCOND& cond, logdata::DevModelTable& byDevModel);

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
