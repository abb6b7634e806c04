#pragma once
#include <memory>

#include "condition/ComparePattern.h"
#include "condition/qt/SelGraphBase.h"

class CPageSelNo;
class CPageSelDate;

// The two conditions of a comparative graph, condition 1 on the left and condition 2 on the
// right, sharing what the comparison pattern says is common (1: the period; 2: the numbers,
// indication and graph type; 3: only the period kind and the interval). It works as the
// single-graph dialog does, in the same three modes (All from the main menu, Period and Numbers
// from the graph window), with one or two number pages, one period page or two
// linked ones (condition 2's follows condition 1's kind), and without the favorites panel.
// Template 179; DoModal gives IDOK, IDCANCEL, or -1 when no number has data.
class CSelGraphDbl : public CSelGraphBase {
    Q_OBJECT
public:
    enum { IDD = 179 };
    enum : int {
        IDC_NUMBER_GROUP1 = 1208,
        IDC_PERIOD_GROUP1 = 1209,
        IDC_NUMBER_GROUP2 = 1210,
        IDC_PERIOD_GROUP2 = 1211,
        IDC_CONTENT_LINE = 1222,
        IDC_INDICATION_GROUP1 = 1278,
        IDC_POWER1 = 1279,
        IDC_COUNT1 = 1280,
        IDC_DIGITAL1 = 1281,
        IDC_INDICATION_GROUP2 = 1282,
        IDC_POWER2 = 1283,
        IDC_COUNT2 = 1284,
        IDC_DIGITAL2 = 1285,
        IDC_GRAPHTYPE_GROUP1 = 1286,
        IDC_BAR1 = 1287,
        IDC_LINE1 = 1288,
        IDC_GRAPHTYPE_GROUP2 = 1289,
        IDC_BAR2 = 1290,
        IDC_LINE2 = 1291,
    };

    // ePattern Single counts as Both. Without conditions both start from today and the dialog
    // shows everything (EditMode::All).
    CSelGraphDbl(QWidget* pParent, condition::EditMode eEditMode, logdata::TermType eTermType,
                 condition::Comparison ePattern, const logdata::stGRAPHCOND* pCond1, const logdata::stGRAPHCOND* pCond2,
                 condition::stCONDFOLDERS folders);
    ~CSelGraphDbl() override;

    // After IDOK: the values this mode changes, copied into the two records (All: every field;
    // Period: dates and intervals; Numbers: numbers, favorite names, indications and graph types).
    void GetConditions(logdata::stGRAPHCOND& cond1, logdata::stGRAPHCOND& cond2) const;

    // Runs the dialog over the two conditions of edit, compared as edit.comparison says: bFresh
    // starts from fresh records (the main menu), otherwise from edit.cond (the graph window's
    // Change buttons). On IDOK the values of the mode go into edit.cond, the period kind into
    // edit.term (All and Period) and the device models into edit.devModels; otherwise nothing
    // changes. Returns the dialog's result.
    static int EditConditions(QWidget* pParent, condition::EditMode eEditMode, const condition::stCONDFOLDERS& folders,
                              bool bFresh, condition::ConditionEdit& edit);

    // Condition i's number page and period page (0 or 1); nullptr where the mode has none.
    CPageSelNo* PageNo(int i) const;
    CPageSelDate* PageDate(int i) const;

    condition::Comparison m_ePattern;
    logdata::stGRAPHCOND m_cond[2];
    int m_nNoPages = 0;
    int m_nDatePages = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnIndicationChanged(int nCond, int nIndication) override;

private:
    std::unique_ptr<CPageSelNo> m_pPageNo[2];
    std::unique_ptr<CPageSelDate> m_pPageDate[2];

    void InitControls();
    void SetTitles();
    bool OtherDigital(int nCond) const;
    void TellPeriodPages(int nIndication);
    void ArrangeControls();
};
