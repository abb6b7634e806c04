#pragma once
#include <QFont>
#include <memory>
#include <string>
#include <vector>

#include "condition/ConditionFolders.h"
#include "condition/Favorites.h"
#include "logdata/GraphCond.h"
#include "ui/DialogBase.h"
#include "ui/ThemeHelperST.h"

class CPageSelNo;
class CPageSelDate;
class CPageFavorite;

// The condition of a single graph: numbers (number page), period (period page), indication data,
// bar or line graph and the display interval of a day, with the favorites panel. Opened by the
// main menu to create a graph (mode 0, all), and by the graph window to change its period (mode 1)
// or its numbers (mode 2). Built from template 168; DoModal gives IDOK, IDCANCEL, or -1 when no
// number has data.
class CSelGraphSgl : public CDialogBase {
    Q_OBJECT
public:
    enum { IDD = 168 };
    enum : int { MODE_ALL = 0, MODE_PERIOD = 1, MODE_NUMBERS = 2 };
    enum : int {
        IDC_REGISTER = 1000,
        IDC_NUMBER_GROUP = 1164,
        IDC_PERIOD_GROUP = 1165,
        IDC_DEVICE_GROUP = 1259,
        IDC_LX30_MARK = 1255,
        IDC_LX50_MARK = 1256,
        IDC_LX30_NAME = 1257,
        IDC_LX50_NAME = 1258,
        IDC_INTERVAL_GROUP = 1274,
        IDC_INTERVAL_60 = 1275,
        IDC_INTERVAL_30 = 1276,
        IDC_INTERVAL_15 = 1277,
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
    // A period radio of the period page was clicked.
    void OnTermTypeChanged(int nRadioId);

    CPageSelNo* PageNo() const { return m_pPageNo.get(); }
    CPageSelDate* PageDate() const { return m_pPageDate.get(); }
    CPageFavorite* PageFavorite() const { return m_pPageFavorite.get(); }

    int m_nEditMode;
    int m_nTermType;
    int m_nYear = 2000, m_nMonth = 1, m_nDay = 1;
    int m_nIntervalKind = 0;
    int m_nDataKind = 0;
    int m_nGraphType = 0;
    condition::SelectWords m_wSelect{};
    std::string m_strFavorite;
    int m_nPageLayout = 0;
    std::vector<int> m_arrDataNo;
    logdata::DevModelTable m_byDevModel{};
    condition::FavoriteTable m_Favorite;
    condition::FavoriteLangs m_nFavLang{};
    bool m_bFavoriteMode = false;
    bool m_bNewCondition;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int nId) override;
    void OnOK() override;
    void OnCancel() override;

private:
    condition::stCONDFOLDERS m_folders;
    std::unique_ptr<CPageSelNo> m_pPageNo;
    std::unique_ptr<CPageSelDate> m_pPageDate;
    std::unique_ptr<CPageFavorite> m_pPageFavorite;
    CThemeHelperST m_theme;
    QFont m_fontButton;
    QFont m_fontText;
    bool m_bArranged = false;

    void InitControls();
    void OnIndication(int nId);
    int CheckedIndication() const;
    void ArrangeControls();
    void SpreadRadios(int nGroupId, std::initializer_list<int> radios);
    void PlaceLegend(const QRect& rcBox);
    QRect TemplateRect(int nId) const;
    bool IsChecked(int nId) const;
    void SetChecked(int nId, bool bChecked);
    void EnableItem(int nId, bool bEnable);
    void ShowItem(int nId, bool bShow);
};
