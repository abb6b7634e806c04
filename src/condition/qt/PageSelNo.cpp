/*
 * Runs the number page: up to ten rows of ten check boxes, each row showing one group of ten
 * numbers chosen by m_sel.Rows(), with a group box per row, a select-all box and a favorites combo
 * box. The selection lives in m_sel. Each handler changes m_sel from the box just clicked, and
 * RefreshNumbers then redraws every box from it, so the boxes follow m_sel. Numbers of the LX50A
 * model open the circuit dialog instead of being set directly, and a change made by hand clears
 * the favorite chosen in the combo box.
 */
#include "condition/qt/PageSelNo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QMenu>
#include <QTimer>

#include "condition/qt/DialogFonts.h"
#include "condition/qt/SelLX50AUnit.h"
#include "platform/ResourceModule.h"
#include "platform/TextHelpers.h"
#include "ui/Accessibility.h"

namespace {

// One tracker shared by every page; when it is set, it is given the context menu instead of the
// menu being shown.
CPageSelNo::MenuTracker& Tracker() {
    static CPageSelNo::MenuTracker tracker;
    return tracker;
}

// Background colours of the two models; any other model gets an invalid colour, which
// SetSolidBackground turns into the default look.
QColor ModelColor(logdata::DevModel eModel) {
    if (eModel == logdata::DevModel::LX30A) return QColor(255, 0, 255);
    if (eModel == logdata::DevModel::LX50A) return QColor(204, 153, 255);
    return QColor();
}

// Zero-padded to two digits, so 5 gives "05".
QString TwoDigits(int n) {
    return QString::asprintf("%02d", n);
}

}  // namespace

CPageSelNo::CPageSelNo(CDialogBase* pOwner, const std::vector<int>& arrDataNo,
                       const condition::FavoriteTable& favorites, const condition::SelectWords* pSelect,
                       const std::string& strFavorite, const logdata::DevModelTable& byDevModel,
                       condition::stCONDFOLDERS folders, int nPageLayout)
    : CConditionPage(condition::PageTemplateId(nPageLayout), pOwner),
      m_nPageLayout(nPageLayout),
      m_strFavorite(strFavorite),
      m_sel(arrDataNo, byDevModel),
      m_favorites(favorites),
      m_folders(std::move(folders)) {
    // The handed-in selection is applied over the numbers' initial values; the favorite is found
    // by name, and OnInitDialog lets its stored values win.
    if (pSelect) m_sel.SetValues(*pSelect);
    m_nFavoriteIndex = condition::FavoriteIndexOfName(m_favorites, strFavorite);
}

int CPageSelNo::NumberBoxId(int nBox) {
    // 1008-1013, 1015-1018, 1020-1109: ids 1014 and 1019 do not exist.
    if (nBox < 0 || nBox > 99) return 0;
    if (nBox < 6) return 1008 + nBox;
    if (nBox < 10) return 1015 + nBox - 6;
    // Worked examples: box 5 gives 1013, box 6 gives 1015, box 10 gives 1020 and box 99 gives
    // 1109.
    return 1020 + nBox - 10;
}

CPageSelNo::MenuTracker CPageSelNo::SetMenuTracker(MenuTracker tracker) {
    // Swaps in the new shared tracker and returns the previous one, so a caller can restore it.
    MenuTracker old = std::move(Tracker());
    Tracker() = std::move(tracker);
    return old;
}

int CPageSelNo::NumberOfBox(int nId) const {
    int nNumber = -1;
    // The number is read from the box's caption, because a box id gives a row position and not a
    // number; any text that is not an integer from 0 to 99 gives -1.
    if (!platform::ParseSignedInt(GetDlgItemText(nId).toStdString(), nNumber) || nNumber < 0 || nNumber > 99) return -1;
    return nNumber;
}

bool CPageSelNo::OnInitDialog() {
    SetupFonts();
    if (auto* pLine = Item<QFrame>(IDC_VLINE)) {
        pLine->setFrameShape(QFrame::VLine);
        pLine->setFrameShadow(QFrame::Sunken);
    }
    for (int k = 0; k < 100; ++k) {
        const int nId = NumberBoxId(k);
        QWidget* pBox = GetDlgItem(nId);
        if (!pBox) continue;
        pBox->setContextMenuPolicy(Qt::CustomContextMenu);
        if (auto* pButton = qobject_cast<QAbstractButton*>(pBox)) {
            // A press ticks the box on its release, after the change of state: the mark lasts so long.
            connect(pButton, &QAbstractButton::pressed, this, [this, nId] { m_nPressedBox = nId; });
            connect(pButton, &QAbstractButton::released, this, [this] { m_nPressedBox = 0; });
        }
        // Right-clicks on any box go to the LX50A context menu, which itself ignores numbers of
        // other models or without data.
        connect(pBox, &QWidget::customContextMenuRequested, this,
                [this, nId, pBox](const QPoint& pt) { OnNumberContextMenu(nId, pBox->mapToGlobal(pt)); });
    }
    if (auto* pCombo = Item<QComboBox>(IDC_FAVORITES))
        connect(pCombo, &QComboBox::activated, this, [this](int nIndex) { OnFavoriteChosen(nIndex); });

    FillFavoriteCombo();
    auto* pCombo = Item<QComboBox>(IDC_FAVORITES);
    int nRows = 0;
    if (pCombo && m_nFavoriteIndex >= 0 && m_nFavoriteIndex < pCombo->count()) {
        // The favorite's current values replace the selection handed in.
        pCombo->setCurrentIndex(m_nFavoriteIndex);
        // The combo item's data is the slot, which can differ from the item index when earlier
        // slots are unregistered.
        const int nSlot = pCombo->itemData(m_nFavoriteIndex).toInt();
        nRows = RefreshNumbers(&m_favorites[static_cast<size_t>(nSlot)].wSelect);
    } else {
        nRows = RefreshNumbers();
    }
    // The page is shortened to the rows actually in use.
    FitToGroups(nRows);
    return true;
}

void CPageSelNo::SetupFonts() {
    // Layout 2 uses 21 for numbers and groups, layout 1 uses 18 for groups, and any other layout
    // uses 14.
    const int nNumber = m_nPageLayout == 2 ? 21 : 14;
    const int nGroup = m_nPageLayout == 2 ? 21 : m_nPageLayout == 1 ? 18 : 14;
    QWidget* pFirst = GetDlgItem(NumberBoxId(0));
    // Box 0's font is built once and copied to the other 99 boxes; if box 0 is missing, the boxes
    // keep their fonts.
    if (pFirst && MakeBoldFont(*this, &m_fontNumber, nNumber, {NumberBoxId(0)}))
        for (int k = 1; k < 100; ++k)
            if (QWidget* p = GetDlgItem(NumberBoxId(k))) p->setFont(m_fontNumber);
    MakeBoldFont(*this, &m_fontGroup, nGroup, {1149, 1150, 1151, 1152, 1153, 1154, 1155, 1156, 1157, 1158});
    MakeBoldFont(*this, &m_fontAll, 18, {IDC_SELECT_ALL});
    MakeBoldFont(*this, &m_fontLabel, 16, {IDC_FAVORITE_LABEL});
    MakeBoldFont(*this, &m_fontCombo, 21, {IDC_FAVORITES});
}

void CPageSelNo::FillFavoriteCombo() {
    auto* pCombo = Item<QComboBox>(IDC_FAVORITES);
    if (!pCombo) return;
    pCombo->clear();
    for (int i = 0; i < condition::FAVORITE_SLOTS; ++i) {
        const condition::stFAVORITE& favorite = m_favorites[static_cast<size_t>(i)];
        // Only registered slots are listed, and each item stores its slot index; with slots 0 and
        // 3 registered, the two items hold 0 and 3.
        if (!favorite.bRegistered) continue;
        const int nBefore = pCombo->count();
        pCombo->addItem(QString::fromStdString(favorite.strName), i);
        // Stops when an item could not be added.
        if (pCombo->count() != nBefore + 1) break;
    }
    // No item is chosen after filling; callers choose one when they need it.
    pCombo->setCurrentIndex(-1);
}

void CPageSelNo::ClearFavoriteChoice() {
    if (auto* pCombo = Item<QComboBox>(IDC_FAVORITES)) pCombo->setCurrentIndex(-1);
    // The stored favorite name follows whatever the combo box shows after the choice is cleared.
    m_strFavorite = GetDlgItemText(IDC_FAVORITES).toStdString();
}

int CPageSelNo::RefreshNumbers(const condition::SelectWords* pNew) {
    if (pNew) m_sel.SetValues(*pNew);
    // Row k shows group g = arrRows[k], the numbers 10g to 10g+9; with rows {0, 3}, row 1 is
    // labelled "30-39" and its boxes 10 to 19 show 30 to 39.
    const std::vector<int> arrRows = m_sel.Rows();
    for (int k = 0; k < 10; ++k) {
        auto* pGroup = Item<QCheckBox>(GroupBoxId(k));
        const bool bUsed = k < static_cast<int>(arrRows.size());
        const int g = bUsed ? arrRows[static_cast<size_t>(k)] : -1;
        if (pGroup) {
            pGroup->setVisible(bUsed);
            pGroup->setEnabled(bUsed);
            if (bUsed) {
                pGroup->setText(TwoDigits(10 * g) + QLatin1Char('-') + TwoDigits(10 * g + 9));
                pGroup->setChecked(m_sel.GroupFull(g));
            }
        }
        for (int i = 0; i < 10; ++i) {
            auto* pBox = Item<QCheckBox>(NumberBoxId(10 * k + i));
            if (!pBox) continue;
            // Unused rows are hidden and unticked, so no stale tick stays behind.
            if (!bUsed) {
                pBox->hide();
                pBox->setEnabled(false);
                pBox->setChecked(false);
                continue;
            }
            const int n = 10 * g + i;
            pBox->show();
            pBox->setText(TwoDigits(n));
            // Boxes without data are disabled and get the default background; boxes with data are
            // coloured by device model.
            pBox->setEnabled(m_sel.HasData(n));
            pBox->setChecked(m_sel.Value(n) != 0);
            SetSolidBackground(pBox, m_sel.HasData(n) ? ModelColor(m_sel.Model(n)) : QColor());
        }
    }
    if (auto* pAll = Item<QCheckBox>(IDC_SELECT_ALL)) pAll->setChecked(m_sel.AllFull());
    UpdateAccessibleNames();
    // The row count goes to FitToGroups.
    return static_cast<int>(arrRows.size());
}

void CPageSelNo::FitToGroups(int nRows) {
    QWidget* pVLine = GetDlgItem(IDC_VLINE);
    QWidget* pHLine = GetDlgItem(IDC_HLINE);
    QWidget* pLabel = GetDlgItem(IDC_FAVORITE_LABEL);
    QWidget* pCombo = GetDlgItem(IDC_FAVORITES);
    if (!pVLine || !pHLine || !pLabel || !pCombo) return;
    // With no rows, the line keeps a height of at least 1; otherwise it reaches the bottom of the
    // last row's box 9, which for 3 rows is box 29, id 1039.
    int nBottom = pVLine->y();
    if (nRows > 0)
        if (QWidget* pLast = GetDlgItem(NumberBoxId(10 * (std::min(nRows, 10) - 1) + 9)))
            nBottom = pLast->geometry().bottom() + 1;
    pVLine->setGeometry(pVLine->x(), pVLine->y(), pVLine->width(), std::max(1, nBottom - pVLine->y()));
    // Each following control sits 10 pixels below the one before it, and the page ends 10 pixels
    // below the combo box.
    pHLine->move(pHLine->x(), pVLine->geometry().bottom() + 1 + 10);
    pLabel->move(pLabel->x(), pHLine->geometry().bottom() + 1 + 10);
    pCombo->move(pCombo->x(), pLabel->y());
    resize(width(), pCombo->geometry().bottom() + 1 + 10);
}

int CPageSelNo::SelectCircuits(int nNumber) {
    const std::string strBase = m_folders.Base();
    // The dialog starts from the number's current circuits.
    CSelLX50AUnit dlg(this, m_sel.Value(nNumber), nNumber, strBase);
    dlg.DoModal();
    if (dlg.m_nResult == CSelLX50AUnit::RESULT_ONE) {
        // A one-number result is stored only for an LX50A number; an all result applies the
        // circuits to every LX50A number, reading each one's unit types from the base folder.
        if (m_sel.Model(nNumber) == logdata::DevModel::LX50A) m_sel.SetValue(nNumber, dlg.m_wCircuits);
    } else if (dlg.m_nResult == CSelLX50AUnit::RESULT_ALL) {
        m_sel.SetInAllLx50(dlg.m_wCircuits, [&](int n) { return condition::ReadUnitTypes(strBase, n); });
    }
    return dlg.m_nResult;
}

void CPageSelNo::OnNumberClicked(int nId) {
    const int nNumber = NumberOfBox(nId);
    auto* pBox = Item<QCheckBox>(nId);
    if (nNumber < 0 || !pBox) return;
    const bool bChecked = pBox->isChecked();
    // A tick made by a mouse press has m_nPressedBox set by the pressed signal; a tick without a
    // press is treated as coming from a program.
    const bool bPressed = m_nPressedBox == nId;
    m_nPressedBox = 0;
    // The box shows the selection already (the program set it): nothing to do.
    if (bChecked == (m_sel.Value(nNumber) != 0)) return;
    int nResult = -1;
    if (m_sel.Model(nNumber) == logdata::DevModel::LX50A && bChecked && !bPressed) {
        // Ticked without a press (an assistive tool's Toggle action): the circuit dialog opens
        // once that request has been answered, so that the tool does not wait for the dialog.
        QTimer::singleShot(0, this, [this, nId] {
            auto* p = Item<QCheckBox>(nId);
            // Everything is checked again when the deferred call runs, because the box, the
            // selection or the page may have changed in the meantime.
            if (!p || !p->isChecked() || !isVisible()) return;
            CProgramChange change(this);
            const int nNumber = NumberOfBox(nId);
            if (nNumber < 0 || m_sel.Value(nNumber) != 0) return;
            const int nResult = SelectCircuits(nNumber);
            RefreshNumbers();
            if (nResult != CSelLX50AUnit::RESULT_CANCEL) ClearFavoriteChoice();
        });
        return;
    }
    // An LX50A tick opens the circuit dialog, an LX50A untick clears its circuits, and other
    // models store 1 or 0.
    if (m_sel.Model(nNumber) == logdata::DevModel::LX50A && bChecked)
        nResult = SelectCircuits(nNumber);
    else if (m_sel.Model(nNumber) == logdata::DevModel::LX50A)
        m_sel.SetValue(nNumber, 0);
    else
        m_sel.SetValue(nNumber, bChecked ? 1 : 0);
    // RefreshNumbers puts the box back in step with m_sel, so a cancelled circuit dialog leaves
    // the box unticked.
    RefreshNumbers();
    // Only a cancelled circuit dialog leaves the chosen favorite in place, since it changed
    // nothing.
    if (nResult != CSelLX50AUnit::RESULT_CANCEL) ClearFavoriteChoice();
}

void CPageSelNo::OnGroupClicked(int nRow) {
    const std::vector<int> arrRows = m_sel.Rows();
    // nRow is the row on screen; it is turned into its group through Rows().
    if (nRow < 0 || nRow >= static_cast<int>(arrRows.size())) return;
    auto* pGroup = Item<QCheckBox>(GroupBoxId(nRow));
    const int g = arrRows[static_cast<size_t>(nRow)];
    const bool bChecked = pGroup && pGroup->isChecked();
    // Nothing happens when the box already matches the group's state.
    if (bChecked == m_sel.GroupFull(g)) return;
    m_sel.SetGroup(g, bChecked);
    RefreshNumbers();
    ClearFavoriteChoice();
}

void CPageSelNo::OnSelectAll() {
    auto* pAll = Item<QCheckBox>(IDC_SELECT_ALL);
    const bool bChecked = pAll && pAll->isChecked();
    if (bChecked == m_sel.AllFull()) return;
    m_sel.SetAll(bChecked);
    RefreshNumbers();
    ClearFavoriteChoice();
}

void CPageSelNo::OnFavoriteChosen(int nIndex) {
    auto* pCombo = Item<QComboBox>(IDC_FAVORITES);
    // The slot comes from the item's data; the boxes are redrawn from that favorite's stored
    // selection, and its name becomes m_strFavorite.
    if (!pCombo || nIndex < 0 || nIndex >= pCombo->count()) return;
    m_nFavoriteIndex = nIndex;
    const int nSlot = pCombo->itemData(nIndex).toInt();
    if (nSlot >= 0 && nSlot < condition::FAVORITE_SLOTS)
        RefreshNumbers(&m_favorites[static_cast<size_t>(nSlot)].wSelect);
    m_strFavorite = pCombo->itemText(nIndex).toStdString();
}

void CPageSelNo::OnNumberContextMenu(int nId, const QPoint& ptGlobal) {
    const int nNumber = NumberOfBox(nId);
    // The menu is offered only for LX50A numbers that have data.
    if (nNumber < 0 || !m_sel.HasData(nNumber) || m_sel.Model(nNumber) != logdata::DevModel::LX50A) return;
    m_nContextNo = nNumber;
    const platform::stMENUTEMPLATE* pMenu = platform::CurrentResources()->FindMenu(IDR_DEVICE_MENU);
    // Falls back to the English resources when the current language has no such menu.
    if (!pMenu) pMenu = platform::CResourceModule::English()->FindMenu(IDR_DEVICE_MENU);
    if (!pMenu || pMenu->items.empty() || !pMenu->items.front().bPopup) return;
    QMenu menu(this);
    bool bFirst = true;
    for (const platform::stMENUITEM& item : pMenu->items.front().children) {
        if (item.bSeparator) {
            menu.addSeparator();
            continue;
        }
        if (item.bPopup || item.nId == ID_DEVICE_LX30A) continue;  // only "LX50-A" is offered
        QAction* pAction = menu.addAction(QString::fromStdString(item.strText));
        pAction->setData(item.nId);
        // The first action added is shown disabled.
        if (bFirst) pAction->setEnabled(false);
        bFirst = false;
    }
    int nCommand = 0;
    // A set tracker answers in place of the shown menu and returns the chosen command id.
    if (Tracker()) {
        nCommand = Tracker()(menu);
    } else if (QAction* pChosen = menu.exec(ptGlobal)) {
        nCommand = pChosen->data().toInt();
    }
    if (nCommand != ID_DEVICE_LX50A) return;
    const int nResult = SelectCircuits(m_nContextNo);
    // The boxes are redrawn and the favorite cleared only when the dialog changed circuits.
    if (nResult == CSelLX50AUnit::RESULT_ONE || nResult == CSelLX50AUnit::RESULT_ALL) {
        RefreshNumbers();
        ClearFavoriteChoice();
    }
}

// Takes the table after a registration; the chosen index becomes that of nSlot if the slot is
// listed, and otherwise the previous index is kept.
void CPageSelNo::SetFavorites(const condition::FavoriteTable& favorites, int nSlot) {
    m_favorites = favorites;
    const int nIndex = condition::FavoriteIndexOfSlot(m_favorites, nSlot);
    if (nIndex >= 0) m_nFavoriteIndex = nIndex;
    FillFavoriteCombo();
    auto* pCombo = Item<QComboBox>(IDC_FAVORITES);
    if (pCombo && m_nFavoriteIndex >= 0 && m_nFavoriteIndex < pCombo->count()) {
        pCombo->setCurrentIndex(m_nFavoriteIndex);
        m_strFavorite = pCombo->currentText().toStdString();
    }
}

void CPageSelNo::EnablePage(bool bEnable) {
    for (int nId : {IDC_SELECT_ALL, IDC_VLINE, IDC_FAVORITE_LABEL, IDC_HLINE, IDC_FAVORITES})
        if (QWidget* p = GetDlgItem(nId)) p->setEnabled(bEnable);
    // Enabling goes through RefreshNumbers, which re-enables only the shown boxes that have data;
    // disabling greys out every number box and group box.
    if (bEnable) {
        RefreshNumbers();
        return;
    }
    for (int k = 0; k < 100; ++k)
        if (QWidget* p = GetDlgItem(NumberBoxId(k))) p->setEnabled(false);
    for (int k = 0; k < 10; ++k)
        if (QWidget* p = GetDlgItem(GroupBoxId(k))) p->setEnabled(false);
}

bool CPageSelNo::OnCommand(int nId) {
    if (nId == IDC_SELECT_ALL) {
        OnSelectAll();
        return true;
    }
    // Group boxes have ten consecutive ids from IDC_GROUP_FIRST; ids 1008 to 1109 without 1014 and
    // 1019 are the number boxes, matching NumberBoxId.
    if (nId >= IDC_GROUP_FIRST && nId < IDC_GROUP_FIRST + 10) {
        OnGroupClicked(nId - IDC_GROUP_FIRST);
        return true;
    }
    if (nId >= 1008 && nId <= 1109 && nId != 1014 && nId != 1019) {
        OnNumberClicked(nId);
        return true;
    }
    if (nId == IDOK || nId == IDCANCEL) return true;  // the page's own hidden buttons are not used
    return CDialogBase::OnCommand(nId);
}
