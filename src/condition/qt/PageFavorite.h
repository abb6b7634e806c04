#pragma once
#include <QFont>
#include <QString>
#include <array>
#include <functional>

#include "condition/Favorites.h"
#include "ui/DialogBase.h"
#include "ui/ThemeHelperST.h"

class CPageSelNo;

// The favorites panel of the single-graph condition dialog: ten slots with a name each; the
// numbers shown on the number page are registered into the chosen slot under the name typed.
// Built from template 138 as a page inside its owner, which shows and hides it and is told when
// a registration ends (registered or cancelled).
class CPageFavorite : public CDialogBase {
    Q_OBJECT
public:
    enum { IDD = 138 };
    // Slot s (1..10): its radio, name edit and number label.
    static int RadioId(int nSlot);
    static int EditId(int nSlot);
    static int NumberId(int nSlot);

    // Told at the end of a registration: true and the slot when registered, false when cancelled.
    using DoneHandler = std::function<void(bool bRegistered, int nSlot)>;

    CPageFavorite(CDialogBase* pOwner, CPageSelNo* pPageNo, const condition::FavoriteTable& favorites,
                  const logdata::DevModelTable& byDevModel);
    void SetDoneHandler(DoneHandler handler) { m_fnDone = std::move(handler); }

    // Opening the panel: the registered slots of the owner's table, the first free slot chosen.
    void ReloadFavorites(const condition::FavoriteTable& favorites);

    const condition::FavoriteTable& Favorites() const { return m_favorites; }
    int m_nSlot = 1;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int nId) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    CDialogBase* m_pOwner;
    CPageSelNo* m_pPageNo;
    condition::FavoriteTable m_favorites;
    logdata::DevModelTable m_byDevModel;
    std::array<QString, condition::FAVORITE_SLOTS> m_strName;
    DoneHandler m_fnDone;
    bool m_bFilling = true;  // the page fills the edits itself: names are not cut
    bool m_bCleaning = false;
    CThemeHelperST m_theme;
    QFont m_fontHead;
    QFont m_fontName;
    QFont m_fontButton;

    void FillEdits();
    // The accessible names of the slots' radios and edits.
    void NameSlots();
    void OnSlotClicked(int nSlot);
    void OnNameChanged(int nSlot);
    void OnRegister();
    void OnCancelPanel();
};
