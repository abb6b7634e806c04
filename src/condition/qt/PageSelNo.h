#pragma once
#include <QFont>
#include <functional>
#include <string>
#include <vector>

#include "condition/ConditionFolders.h"
#include "condition/Favorites.h"
#include "condition/NumberSelection.h"
#include "condition/qt/ConditionPage.h"

class QMenu;

// The number page of the condition dialogs: one check box per number 00..99 in rows of the
// groups of ten that have data, a check box per group, "Select all" and the favorites combo box.
// Ticking an LX50-A number asks for its circuits (CSelLX50AUnit). Built from template 137, 176
// or 177 (m_nPageLayout 0, 1, 2) as a page inside its owner; Enter and Escape go to the owner's
// OK and Cancel.
class CPageSelNo : public CConditionPage {
    Q_OBJECT
public:
    enum : int {
        IDC_GROUP_FIRST = 1149,  // group box of row k: 1149 + k
        IDC_SELECT_ALL = 1159,
        IDC_VLINE = 1160,
        IDC_FAVORITE_LABEL = 1161,
        IDC_HLINE = 1162,
        IDC_FAVORITES = 1163,
        ID_DEVICE_LX30A = 32776,
        ID_DEVICE_LX50A = 32777,
        IDR_DEVICE_MENU = 183,
    };

    // pSelect: the selection to show, or nullptr for none; strFavorite: the favorite it came from.
    CPageSelNo(CDialogBase* pOwner, const std::vector<int>& arrDataNo, const condition::FavoriteTable& favorites,
               const condition::SelectWords* pSelect, const std::string& strFavorite,
               const logdata::DevModelTable& byDevModel, condition::stCONDFOLDERS folders, int nPageLayout);

    // Box k (0..99) of the page in row order, and the group box of row k.
    static int NumberBoxId(int nBox);
    static int GroupBoxId(int nRow) { return IDC_GROUP_FIRST + nRow; }

    const condition::SelectWords& Values() const { return m_sel.Values(); }
    const condition::CNumberSelection& Selection() const { return m_sel; }
    int SelectedCount() const { return m_sel.SelectedCount(); }

    // Shows the values (new ones where a number has data, when given): group boxes, number boxes
    // and "Select all". Returns the number of rows shown.
    int RefreshNumbers(const condition::SelectWords* pNew = nullptr);
    // Ends the page 10 below the favorites row under the last row shown.
    void FitToGroups(int nRows);
    // The circuits of an LX50-A number (or of all of them); returns the dialog's result.
    int SelectCircuits(int nNumber);
    // After a registration: the favorites again, the registered slot selected in the combo box.
    void SetFavorites(const condition::FavoriteTable& favorites, int nSlot);
    // Enables or disables the page's controls (the owner's favorites panel).
    void EnablePage(bool bEnable);
    // The number the box shows, -1 for none.
    int NumberOfBox(int nId) const;

    // Right click on a number box (a test calls it directly).
    void OnNumberContextMenu(int nId, const QPoint& ptGlobal);
    // Tests: runs the context menu instead of QMenu::exec and returns the chosen command (0 none).
    using MenuTracker = std::function<int(QMenu&)>;
    static MenuTracker SetMenuTracker(MenuTracker tracker);

    int m_nPageLayout;
    std::string m_strFavorite;  // the combo box's text: empty when the values were changed by hand
    int m_nFavoriteIndex = -1;
    int m_nContextNo = -1;
    int m_nPressedBox = 0;  // the number box a mouse or key press is ticking

protected:
    bool OnInitDialog() override;
    bool OnCommand(int nId) override;

private:
    condition::CNumberSelection m_sel;
    condition::FavoriteTable m_favorites;
    condition::stCONDFOLDERS m_folders;
    QFont m_fontNumber;
    QFont m_fontGroup;
    QFont m_fontAll;
    QFont m_fontLabel;
    QFont m_fontCombo;

    void FillFavoriteCombo();
    void ClearFavoriteChoice();
    void OnNumberClicked(int nId);
    void OnGroupClicked(int nRow);
    void OnSelectAll();
    void OnFavoriteChosen(int nIndex);
    void SetupFonts();
};
