#pragma once
#include <QFont>
#include <QPoint>
#include <QRect>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "condition/ConditionEdit.h"
#include "condition/ConditionFolders.h"
#include "condition/Favorites.h"
#include "logdata/GraphCond.h"
#include "ui/DialogBase.h"
#include "ui/ThemeHelperST.h"

// What the single-graph and the comparative condition dialogs share: the three modes, the numbers
// with data and the favorites they offer, the picture buttons and fonts, the device legend, the
// interval radios shown for a day, and per condition the indication radios (electric power,
// pulse count, digital values) with the graph type radios (bar, line) they enable. Each dialog
// names the controls of its conditions; the radios of all of them are handled here.
class CSelGraphBase : public CDialogBase {
    Q_OBJECT
public:
    enum : int {
        IDC_LX30_MARK = 1255,
        IDC_LX50_MARK = 1256,
        IDC_LX30_NAME = 1257,
        IDC_LX50_NAME = 1258,
        IDC_DEVICE_GROUP = 1259,
        IDC_INTERVAL_GROUP = 1274,
        IDC_INTERVAL_60 = 1275,
        IDC_INTERVAL_30 = 1276,
        IDC_INTERVAL_15 = 1277,
    };

    // The indication and graph type controls of one condition.
    struct stCONDCTRLS {
        int nIndicationGroup, nPower, nCount, nDigital, nTypeGroup, nBar, nLine;
    };

    ~CSelGraphBase() override;

    // A period radio of the (first) period page was clicked: the interval only for a day, digital
    // values only for a day (where the mode has indication radios).
    void OnTermTypeChanged(int nRadioId);

    condition::EditMode m_eEditMode;
    logdata::TermType m_eTermType;
    int m_nPageLayout = 0;
    std::vector<int> m_arrDataNo;
    logdata::DevModelTable m_byDevModel{};
    condition::FavoriteTable m_Favorite;
    condition::FavoriteLangs m_nFavLang{};
    bool m_bNewCondition = false;

protected:
    // eTermType: the period kind shown first (a day for a new graph). conds: the controls of each
    // condition, kept for the dialog's life.
    CSelGraphBase(int nTemplateId, QWidget* pParent, condition::EditMode eEditMode, logdata::TermType eTermType,
                  condition::stCONDFOLDERS folders, std::span<const stCONDCTRLS> conds);

    // The start of OnInitDialog: the numbers with data and the favorites (a damaged favorites file
    // is said and replaced by empty slots in memory). False, after saying so, when no number has data.
    bool LoadNumbers();
    // Window icon, bold fonts (buttons 18, texts 16), the OK and Cancel texts of the mode, the
    // picture buttons (OK with icon nOkIcon above its text) and the device legend.
    void InitCommonControls(int nOkIcon, std::initializer_list<int> buttons, std::initializer_list<int> texts);
    // A condition's radios: indication 0 power, 1 count, 2 digital; bar or line, chosen only for
    // count and digital values; digital values cannot be chosen for numbers only on a month or a year.
    void SetConditionRadios(const stCONDCTRLS& ctrls, int nIndication, bool bLine);
    int CheckedIndication(const stCONDCTRLS& ctrls) const;
    bool LineChecked(const stCONDCTRLS& ctrls) const;
    // Interval 0 60, 1 30, 2 15 minutes.
    void SetIntervalRadios(int nIntervalKind);
    int CheckedInterval() const;
    void ShowInterval(bool bShow);
    void ShowLegend(bool bShow);

    // Indication radio clicks go to the graph type radios and then here (nIndication 0..2).
    virtual void OnIndicationChanged(int nCond, int nIndication) = 0;
    bool OnCommand(int nId) override;

    // Placing the controls. Right edges and bottoms are "one past" (left + width, top + height).
    static int Right(const QRect& rc) { return rc.x() + rc.width(); }
    static int Bottom(const QRect& rc) { return rc.y() + rc.height(); }
    // A group from its top-left corner to 5 beyond the page it frames.
    static QRect WrapPage(QPoint ptTopLeft, const QRect& rcPage);
    QRect TemplateRect(int nId) const;
    QRect ItemRect(int nId) const;
    void SetItemRect(int nId, const QRect& rc);
    // Puts a page at +5, +10 in a group whose top-left corner is ptGroup and wraps the group round it.
    QRect FramePage(QWidget& page, int nGroupId, QPoint ptGroup);
    // Spreads a condition's radios over the thirds of their groups.
    void SpreadConditionRadios(const stCONDCTRLS& ctrls);
    void PlaceLegend(const QRect& rcBox);
    // The interval group 3 below a period group, its radios centred in its thirds.
    QRect PlaceIntervalUnder(const QRect& rcPeriod);
    // Where Cancel goes once OK is placed: its left edge at OK's, or its right edge at nRight; its top
    // at nTop, or its bottom at nBottom, or with neither 3 below OK.
    struct stCANCELPLACE {
        std::optional<int> nRight;
        std::optional<int> nTop;
        std::optional<int> nBottom;
    };
    // OK with its top-left corner at ptOK and Cancel where place says. Returns Cancel's rectangle.
    QRect PlaceOkCancel(QPoint ptOK, const stCANCELPLACE& place);
    // OK centred in the strip from nStripLeft to nStripRight at nTop, Cancel below it at its left
    // edge: with its bottom at nCancelBottom, or without one 3 below OK. Returns Cancel's rectangle.
    QRect PlaceOkCancel(int nStripLeft, int nStripRight, int nTop, std::optional<int> nCancelBottom);
    // The dialog's size, centred on the owner window (or the screen).
    void ResizeCentred(int nWidth, int nHeight);

    bool IsChecked(int nId) const;
    void SetChecked(int nId, bool bChecked);
    void EnableItem(int nId, bool bEnable);
    void ShowItem(int nId, bool bShow);

    condition::stCONDFOLDERS m_folders;

private:
    std::span<const stCONDCTRLS> m_conds;
    CThemeHelperST m_theme;
    QFont m_fontButton;
    QFont m_fontText;

    void SpreadRadios(int nGroupId, std::initializer_list<int> radios);
};
