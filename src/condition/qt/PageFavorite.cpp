/*
 * Runs the favorites panel: ten slots, each with a radio, a name edit and a number label, and one
 * slot at a time is writable. The panel keeps its own copy of the favorites table and of the typed
 * names. ReloadFavorites resets them, showEvent and FillEdits push them into the controls, and
 * OnSlotClicked reads the edits back before it switches slots. Register checks the chosen slot's
 * name, asks for confirmation, stores the number page's values in that slot and reports to the
 * owner through the done handler; Cancel reports false the same way.
 */
#include "condition/qt/PageFavorite.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTimer>

#include "condition/ConditionStrings.h"
#include "condition/ResText.h"
#include "condition/qt/DialogFonts.h"
#include "condition/qt/PageSelNo.h"
#include "ui/Accessibility.h"
#include "ui/AccessibleStrings.h"
#include "ui/UiContext.h"
#include "ui/XPStyleButtonST.h"

namespace {
// Radio ids of slots 1 to 10, in slot order; the ids are not consecutive, so they are looked up
// here rather than computed.
const int kRadioIds[condition::FAVORITE_SLOTS] = {1026, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 1036};
}  // namespace

int CPageFavorite::RadioId(int nSlot) {
    return nSlot >= 1 && nSlot <= condition::FAVORITE_SLOTS ? kRadioIds[nSlot - 1] : 0;
}

int CPageFavorite::EditId(int nSlot) {
    // Edit ids are consecutive: slot 1 is 1015 and slot 10 is 1024; a slot outside the range gives
    // 0.
    return nSlot >= 1 && nSlot <= condition::FAVORITE_SLOTS ? 1014 + nSlot : 0;
}

// Labels of slots 1 to 9 are 1192 to 1200; slot 10 breaks the run and uses 1208.
int CPageFavorite::NumberId(int nSlot) {
    if (nSlot >= 1 && nSlot <= 9) return 1191 + nSlot;
    return nSlot == 10 ? 1208 : 0;
}

CPageFavorite::CPageFavorite(CDialogBase* pOwner, CPageSelNo* pPageNo, const condition::FavoriteTable& favorites,
                             const logdata::DevModelTable& byDevModel)
    : CDialogBase(IDD, pOwner),
      m_pOwner(pOwner),
      m_pPageNo(pPageNo),
      m_favorites(favorites),
      m_byDevModel(byDevModel) {}

bool CPageFavorite::OnInitDialog() {
    MakeBoldFont(*this, &m_fontHead, 14, {1201, 1202, 1203, 1204, 1205, 1206});
    MakeBoldFont(*this, &m_fontName, 16, {1015, 1016, 1017, 1018, 1019, 1020, 1021, 1022, 1023, 1024,
                                          1192, 1193, 1194, 1195, 1196, 1197, 1198, 1199, 1200, 1208});
    MakeBoldFont(*this, &m_fontButton, 18, {IDOK, IDCANCEL, 1207});
    for (int nId : {1201, 1202, 1203, 1204, 1205, 1206}) {
        SetSolidBackground(GetDlgItem(nId), QColor(102, 102, 102));
        SetTextColor(GetDlgItem(nId), Qt::white);
    }
    if (auto* pRegister = Item<CXPStyleButtonST>(IDOK)) {
        pRegister->SetThemeHelper(&m_theme);
        pRegister->SetIcon(168);
        pRegister->SetAlign(CButtonST::ST_ALIGN_HORIZ);
    }
    // Each edit selects its text on focus through eventFilter, and its changes are cleaned by
    // OnNameChanged with the slot captured in the lambda.
    for (int s = 1; s <= condition::FAVORITE_SLOTS; ++s) {
        if (auto* pEdit = Item<QLineEdit>(EditId(s))) {
            pEdit->installEventFilter(this);
            connect(pEdit, &QLineEdit::textChanged, this, [this, s] { OnNameChanged(s); });
        }
    }
    ReloadFavorites(m_favorites);
    return true;
}

// Each slot is reset to its default and replaced by the given entry when that entry is registered.
// m_nSlot ends on the first unregistered slot, or 1 when every slot is registered; for example,
// slots 1 and 2 registered with slot 3 free give 3.
void CPageFavorite::ReloadFavorites(const condition::FavoriteTable& favorites) {
    m_nSlot = 0;
    for (int k = 1; k <= condition::FAVORITE_SLOTS; ++k) {
        const condition::stFAVORITE& from = favorites[static_cast<size_t>(k - 1)];
        condition::stFAVORITE& to = m_favorites[static_cast<size_t>(k - 1)];
        to = condition::DefaultFavorite(k);
        if (from.bRegistered)
            to = from;
        else if (m_nSlot == 0)
            m_nSlot = k;
        m_strName[static_cast<size_t>(k - 1)] = QString::fromStdString(to.strName);
    }
    if (m_nSlot == 0) m_nSlot = 1;
    // Keeps the names just loaded from being cut when they reach the edits; while the page is
    // hidden, showEvent does the filling later.
    m_bFilling = true;
    if (isVisible()) FillEdits();
}

void CPageFavorite::FillEdits() {
    CProgramChange change(this);
    // Set again because filling goes through textChanged, which runs OnNameChanged; with the flag
    // set, names are cleaned but not cut.
    m_bFilling = true;
    for (int s = 1; s <= condition::FAVORITE_SLOTS; ++s)
        if (auto* pEdit = Item<QLineEdit>(EditId(s))) pEdit->setText(m_strName[static_cast<size_t>(s - 1)]);
    for (int s = 1; s <= condition::FAVORITE_SLOTS; ++s)
        if (auto* pRadio = Item<QRadioButton>(RadioId(s))) pRadio->setChecked(s == m_nSlot);
    // Makes only the chosen slot writable and focused; it also reads the freshly set texts back
    // into m_strName.
    OnSlotClicked(m_nSlot);
    m_bFilling = false;
    NameSlots();
}

void CPageFavorite::NameSlots() {
    // A slot's radio has no caption: it is named by its number and the name beside it.
    for (int s = 1; s <= condition::FAVORITE_SLOTS; ++s) {
        QWidget* pRadio = GetDlgItem(RadioId(s));
        if (!pRadio) continue;
        // A radio reads as the favorite number followed by the trimmed name when there is one; an
        // edit carries only the number, since its own text is the name.
        QString strName = AccessibleText(IDS_ACC_FAVORITE, {QString::number(s)});
        if (auto* pEdit = Item<QLineEdit>(EditId(s)); pEdit && !pEdit->text().trimmed().isEmpty())
            strName = AccessibleText(IDS_ACC_AND, {strName, pEdit->text().trimmed()});
        pRadio->setAccessibleName(strName);
        if (QWidget* pEdit = GetDlgItem(EditId(s)))
            pEdit->setAccessibleName(AccessibleText(IDS_ACC_FAVORITE, {QString::number(s)}));
    }
}

void CPageFavorite::showEvent(QShowEvent* pEvent) {
    CDialogBase::showEvent(pEvent);
    // Refilled on each showing, so the edits match the names and slot left by the last
    // ReloadFavorites or slot change.
    FillEdits();
}

void CPageFavorite::OnSlotClicked(int nSlot) {
    // Typed names are saved first, so switching slots, which makes the old edit read-only, keeps
    // what was typed.
    for (int s = 1; s <= condition::FAVORITE_SLOTS; ++s)
        if (auto* pEdit = Item<QLineEdit>(EditId(s))) m_strName[static_cast<size_t>(s - 1)] = pEdit->text();
    m_nSlot = nSlot;
    for (int s = 1; s <= condition::FAVORITE_SLOTS; ++s) {
        auto* pEdit = Item<QLineEdit>(EditId(s));
        if (!pEdit) continue;
        if (s == nSlot) {
            pEdit->setReadOnly(false);
            pEdit->setEnabled(true);
            pEdit->setFocus();
        } else {
            // The other slots are read-only and greyed out unless they hold a registered favorite.
            pEdit->setReadOnly(true);
            pEdit->setEnabled(m_favorites[static_cast<size_t>(s - 1)].bRegistered != 0);
        }
    }
}

void CPageFavorite::OnNameChanged(int nSlot) {
    // The setText below fires textChanged again; this guard stops that second pass.
    if (m_bCleaning) return;
    auto* pEdit = Item<QLineEdit>(EditId(nSlot));
    if (!pEdit) return;
    // A name holds no double quote and only what the code page of its line can store; it is cut
    // at ten characters as it is typed.
    const std::string strText = pEdit->text().toStdString();
    // Cutting applies only while the user types; during filling, m_bFilling makes the last
    // argument false, so stored names arrive whole.
    const std::string strClean = condition::CleanFavoriteName(strText, CUiContext::Language(), !m_bFilling);
    if (strClean == strText) {
        // Unchanged text still refreshes the accessible names, because a radio's name includes its
        // edit's text.
        NameSlots();
        return;
    }
    m_bCleaning = true;
    pEdit->setText(QString::fromStdString(strClean));
    // Replacing the text moves the cursor, so it is put back at the end and typing continues after
    // the cleaned name.
    pEdit->setCursorPosition(static_cast<int>(pEdit->text().size()));
    m_bCleaning = false;
    NameSlots();
}

bool CPageFavorite::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pEvent->type() == QEvent::FocusIn)
        if (auto* pEdit = qobject_cast<QLineEdit*>(pWatched))
            // After the focus change has settled, or the click that gave the focus would undo it.
            QTimer::singleShot(0, pEdit, [pEdit] { pEdit->selectAll(); });
    return CDialogBase::eventFilter(pWatched, pEvent);
}

void CPageFavorite::paintEvent(QPaintEvent* pEvent) {
    CDialogBase::paintEvent(pEvent);
    QPainter painter(this);
    // Paints the whole page in a fixed colour after the base paint, then a one-pixel black frame;
    // the -1 adjustment keeps the right and bottom edges inside the widget.
    painter.fillRect(rect(), QColor(171, 204, 161));
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CPageFavorite::OnRegister() {
    // While the panel is hidden, an Enter that reaches this page is passed on as the owner's OK.
    if (!isVisible()) {
        if (m_pOwner) m_pOwner->SendCommand(IDOK);
        return;
    }
    auto* pEdit = Item<QLineEdit>(EditId(m_nSlot));
    if (!pEdit) return;
    const QString strText = pEdit->text();
    const QString strName = strText.trimmed();
    // Emptiness is checked on the trimmed name, but length is counted on the untrimmed text, so
    // surrounding spaces count toward FAVORITE_NAME_MAX.
    if (strName.isEmpty()) {
        ShowMessage(condition::IDS_FAVORITE_NAME_MISSING, MB_OK | MB_ICONWARNING);
        pEdit->setFocus();
        return;
    }
    if (condition::CountCharacters(strText.toStdString()) > condition::FAVORITE_NAME_MAX) {
        ShowMessage(condition::LoadIntText(condition::IDS_NAME_TOO_LONG, condition::FAVORITE_NAME_MAX,
                                           "You can enter up to %d digits."),
                    MB_OK | MB_ICONWARNING);
        pEdit->setFocus();
        return;
    }
    if (ShowMessage(condition::IDS_REGISTER_FAVORITE_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    condition::stFAVORITE& favorite = m_favorites[static_cast<size_t>(m_nSlot - 1)];
    // The trimmed name and the number page's current values go into the chosen slot; without a
    // number page, the selection stored is empty.
    favorite.strName = strName.toStdString();
    favorite.wSelect = m_pPageNo ? m_pPageNo->Values() : condition::SelectWords{};
    favorite.nNo = m_nSlot;
    favorite.bRegistered = 1;
    // Set before the handler runs, so that the next fill of the edits does not cut stored names.
    m_bFilling = true;
    if (m_fnDone) m_fnDone(true, m_nSlot);
    if (m_pOwner) m_pOwner->setFocus();
}

void CPageFavorite::OnCancelPanel() {
    // A hidden panel ignores Cancel; otherwise the owner is told false with the current slot.
    if (!isVisible()) return;
    m_bFilling = true;
    if (m_fnDone) m_fnDone(false, m_nSlot);
    if (m_pOwner) m_pOwner->setFocus();
}

bool CPageFavorite::OnCommand(int nId) {
    if (nId == IDOK) {
        OnRegister();
        return true;
    }
    if (nId == IDCANCEL) {
        OnCancelPanel();
        return true;
    }
    // A radio click is mapped back to its slot by scanning the ten radio ids.
    for (int s = 1; s <= condition::FAVORITE_SLOTS; ++s)
        if (nId == RadioId(s)) {
            OnSlotClicked(s);
            return true;
        }
    return CDialogBase::OnCommand(nId);
}
