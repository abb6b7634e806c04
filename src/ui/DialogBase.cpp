/*
 * Builds Qt dialogs from the dialog templates of the resource modules and gives them a command
 * path. Build finds the template, falling back to English, then creates a client widget, an
 * optional menu bar and the controls, sizes everything in dialog units, runs OnInitDialog as a
 * program change and sets accessible names. Push buttons, menu items and toggled check boxes and
 * radios all reach OnCommand through RunCommand; registered handlers go first, then OK and Cancel.
 * Closing, Escape, reject and accept all become IDCANCEL or IDOK commands, and DoModal runs exec
 * until EndDialog is called. Template geometry also decides which label or group box names each
 * field.
 */
#include "ui/DialogBase.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "ui/Accessibility.h"
#include "ui/AccessibleStrings.h"
#include "ui/UiContext.h"
#include "ui/XPStyleButtonST.h"

namespace {

// One hook for all dialogs; DoModal calls it once the modal loop is running.
CDialogBase::ModalHook& Hook() {
    static CDialogBase::ModalHook hook;
    return hook;
}

// A label shows "&x" as "x" and "&&" as "&", as the access-key marks of a template text.
QString LabelText(const QString& strText) {
    // The same mark rule as OneLineName, but blanks and line breaks stay; a final lone "&" is
    // dropped.
    QString s;
    s.reserve(strText.size());
    for (qsizetype i = 0; i < strText.size(); ++i) {
        if (strText[i] == QLatin1Char('&')) {
            if (i + 1 < strText.size() && strText[i + 1] == QLatin1Char('&')) {
                s += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        s += strText[i];
    }
    return s;
}

QString FromUtf8(const std::string& str) {
    return QString::fromStdString(str);
}

}  // namespace

CDialogBase::CDialogBase(int nTemplateId, QWidget* pParent) : QDialog(pParent), m_nTemplateId(nTemplateId) {}

CDialogBase::~CDialogBase() = default;

// Position and size are converted per axis, so the same numbers serve as a point or a size.
QRect CDialogBase::DluRect(int x, int y, int cx, int cy) {
    return QRect(platform::DluToPixelX(x), platform::DluToPixelY(y), platform::DluToPixelX(cx),
                 platform::DluToPixelY(cy));
}

// The previous hook is handed back so the caller can put it back.
CDialogBase::ModalHook CDialogBase::SetModalHook(ModalHook hook) {
    ModalHook old = std::move(Hook());
    Hook() = std::move(hook);
    return old;
}

bool CDialogBase::Build() {
    // Builds once; later calls return the stored result, so Create and DoModal may both call it.
    if (m_bBuilt) return m_bBuildResult;
    m_bBuilt = true;
    InstallAccessibleFactories();
    m_module = platform::CurrentResources();
    m_pTemplate = m_module->FindDialog(m_nTemplateId);
    if (!m_pTemplate) {
        // A language module without this dialog: the built-in one.
        m_module = platform::CResourceModule::English();
        m_pTemplate = m_module->FindDialog(m_nTemplateId);
    }
    // m_bBuilt is already set, so a dialog with no template anywhere is never retried.
    if (!m_pTemplate) return m_bBuildResult = false;

    setFont(CUiContext::InterfaceFont());
    if (!m_pTemplate->strCaption.empty()) setWindowTitle(FromUtf8(m_pTemplate->strCaption));
    // Only a top-level dialog takes frame buttons; flags are set only when they change, as
    // setWindowFlags hides the window.
    if (isWindow()) {
        Qt::WindowFlags flags = windowFlags();
        if (m_pTemplate->HasFlag("MINIMIZEBOX")) flags |= Qt::WindowMinimizeButtonHint;
        if (m_pTemplate->HasFlag("MAXIMIZEBOX")) flags |= Qt::WindowMaximizeButtonHint;
        if (flags != windowFlags()) setWindowFlags(flags);
    }

    // The client holds all controls below the menu bar; Create puts child dialogs of this one
    // inside it.
    m_pClient = new QWidget(this);
    m_pClient->setObjectName(QStringLiteral("client"));
    std::string strMenu = m_pTemplate->FlagValue("MENU");
    // The MENU value is read with atoi, so a non-numeric value gives menu 0.
    if (!strMenu.empty()) BuildMenuBar(std::atoi(strMenu.c_str()));
    CreateControls();
    const QRect rc = DluRect(0, 0, m_pTemplate->cx, m_pTemplate->cy);
    // The template size covers the client only, so the menu bar's height is added.
    resize(rc.width(), rc.height() + (m_pMenuBar ? m_pMenuBar->sizeHint().height() : 0));
    LayoutChildren();

    // Cleared before OnInitDialog so an EndDialog called inside it is seen, and the build then
    // counts as failed.
    m_bEnded = false;
    bool bInit = false;
    {
        // What OnInitDialog ticks is the program's, not a user's.
        CProgramChange change(this);
        bInit = OnInitDialog();
    }
    UpdateAccessibleNames();
    return m_bBuildResult = bInit && !m_bEnded;
}

bool CDialogBase::Create(QWidget* pParent) {
    if (pParent) {
        // Under a CDialogBase owner the dialog goes into the owner's client widget, below its menu
        // bar.
        if (auto* pOwner = qobject_cast<CDialogBase*>(pParent); pOwner && pOwner->Client()) pParent = pOwner->Client();
        setParent(pParent, windowFlags());
    }
    // Build has not run yet, so the template is looked up here to read the CHILD flag and the
    // position.
    const platform::stDLGTEMPLATE* pTemplate =
        platform::FindDialogOrEnglish(*platform::CurrentResources(), m_nTemplateId);
    if (pTemplate && pTemplate->HasFlag("CHILD") && pParent) {
        // A CHILD template becomes a plain widget at its template position inside the parent.
        setParent(pParent, Qt::Widget);
        move(DluRect(pTemplate->x, pTemplate->y, 0, 0).topLeft());
    }
    return Build();
}

int CDialogBase::DoModal() {
    // A dialog that failed to build returns its EndDialog result if it was ended during init, else
    // -1.
    if (!Build()) return m_bEnded ? m_nResult : -1;
    m_bEnded = false;
    if (Hook()) {
        // A zero timer fires only after exec's loop has started; it is skipped if the dialog has
        // ended meanwhile.
        QTimer::singleShot(0, this, [this] {
            if (Hook() && !m_bEnded) Hook()(*this);
        });
    }
    m_bRunning = true;
    // QDialog ends its loop whenever the dialog is hidden, also when a window it opened hides it for a
    // while (the graph window takes the menu's place). A dialog that shows again without having been
    // ended runs on.
    do {
        exec();
    } while (!m_bEnded && isVisible());
    m_bRunning = false;
    // Hidden without being ended counts as cancelled.
    return m_bEnded ? m_nResult : IDCANCEL;
}

void CDialogBase::EndDialog(int nResult) {
    m_nResult = nResult;
    // Set before done() so the loop in DoModal stops instead of running exec again.
    m_bEnded = true;
    done(nResult);
}

QWidget* CDialogBase::GetDlgItem(int nId) const {
    auto it = m_mapItems.find(nId);
    return it == m_mapItems.end() ? nullptr : it->second;
}

void CDialogBase::SetDlgItemText(int nId, const QString& strText) {
    QWidget* pItem = GetDlgItem(nId);
    // Text goes where each widget type shows it; a non-editable combo box, like any other widget,
    // gets the text as its window title.
    if (auto* p = qobject_cast<QAbstractButton*>(pItem))
        p->setText(strText);
    else if (auto* p = qobject_cast<QLabel*>(pItem))
        p->setText(strText);
    else if (auto* p = qobject_cast<QLineEdit*>(pItem))
        p->setText(strText);
    else if (auto* p = qobject_cast<QGroupBox*>(pItem))
        p->setTitle(strText);
    else if (auto* p = qobject_cast<QComboBox*>(pItem); p && p->isEditable())
        p->setEditText(strText);
    else if (pItem)
        pItem->setWindowTitle(strText);
    // Only captions that can name controls refresh the accessible names.
    if (m_bBuilt &&
        (qobject_cast<QAbstractButton*>(pItem) || qobject_cast<QGroupBox*>(pItem) || qobject_cast<QLabel*>(pItem)))
        UpdateAccessibleNames();
}

QString CDialogBase::GetDlgItemText(int nId) const {
    QWidget* pItem = GetDlgItem(nId);
    if (auto* p = qobject_cast<QAbstractButton*>(pItem)) return p->text();
    if (auto* p = qobject_cast<QLabel*>(pItem)) return p->text();
    if (auto* p = qobject_cast<QLineEdit*>(pItem)) return p->text();
    if (auto* p = qobject_cast<QGroupBox*>(pItem)) return p->title();
    // A combo box reads as its current text, editable or not.
    if (auto* p = qobject_cast<QComboBox*>(pItem)) return p->currentText();
    return pItem ? pItem->windowTitle() : QString();
}

void CDialogBase::SetCommandHandler(int nId, std::function<void()> handler) {
    // Replaces any earlier handler; an empty function lets OnCommand fall through to OK and
    // Cancel.
    m_mapHandlers[nId] = std::move(handler);
}

bool CDialogBase::OnInitDialog() {
    return true;
}

// An unknown class still gets a plain widget, so its id and geometry are kept.
QWidget* CDialogBase::CreateControl(const platform::stDLGCONTROL& c, QWidget* pParent) {
    const QString strText = FromUtf8(c.strText);
    const std::string& k = c.strClass;
    if (k == "BUTTON") {
        // PICTURE buttons get the owner-drawn button class.
        QPushButton* pButton = c.HasFlag("PICTURE") ? new CXPStyleButtonST(pParent) : new QPushButton(pParent);
        pButton->setText(strText);
        if (c.HasFlag("DEFAULT")) pButton->setDefault(true);
        return pButton;
    }
    if (k == "CHECKBOX") return new QCheckBox(strText, pParent);
    if (k == "RADIO") return new QRadioButton(strText, pParent);
    if (k == "STATIC") {
        auto* pLabel = new QLabel(LabelText(strText), pParent);
        pLabel->setWordWrap(true);
        Qt::Alignment align = Qt::AlignTop;
        // CENTER wins over RIGHT, and left is the default; VCENTER replaces the top alignment.
        align |= c.HasFlag("CENTER") ? Qt::AlignHCenter : c.HasFlag("RIGHT") ? Qt::AlignRight : Qt::AlignLeft;
        if (c.HasFlag("VCENTER")) align = (align & ~Qt::AlignTop) | Qt::AlignVCenter;
        pLabel->setAlignment(align);
        return pLabel;
    }
    if (k == "EDIT") {
        auto* pEdit = new QLineEdit(strText, pParent);
        pEdit->setReadOnly(c.HasFlag("READONLY"));
        if (c.HasFlag("PASSWORD")) pEdit->setEchoMode(QLineEdit::Password);
        if (c.HasFlag("RIGHT")) pEdit->setAlignment(Qt::AlignRight);
        return pEdit;
    }
    if (k == "COMBOBOX") {
        auto* pCombo = new QComboBox(pParent);
        // The list marks the choice as selected also while it is closed, so that assistive tools
        // read the choice from it.
        connect(pCombo, &QComboBox::currentIndexChanged, pCombo, [pCombo](int nIndex) {
            QItemSelectionModel* pSelection = pCombo->view() ? pCombo->view()->selectionModel() : nullptr;
            if (!pSelection) return;
            // The row is looked up in the box's model column below its root, the same place the
            // box reads its items.
            const QModelIndex index = pCombo->model()->index(nIndex, pCombo->modelColumn(), pCombo->rootModelIndex());
            if (index.isValid())
                pSelection->select(index, QItemSelectionModel::ClearAndSelect);
            else
                pSelection->clearSelection();
        });
        return pCombo;
    }
    if (k == "LISTBOX") return new QListWidget(pParent);
    if (k == "GROUPBOX") return new QGroupBox(strText, pParent);
    if (k == "PROGRESS") {
        auto* pBar = new QProgressBar(pParent);
        pBar->setTextVisible(false);
        return pBar;
    }
    if (k == "DATETIME") {
        auto* pDate = new QDateEdit(pParent);
        pDate->setCalendarPopup(true);
        return pDate;
    }
    if (k == "FRAME") {
        auto* pFrame = new QFrame(pParent);
        if (c.HasFlag("ETCHEDHORZ")) {
            pFrame->setFrameShape(QFrame::HLine);
            pFrame->setFrameShadow(QFrame::Sunken);
        } else {
            pFrame->setFrameShape(QFrame::Box);
            pFrame->setFrameShadow(QFrame::Sunken);
        }
        return pFrame;
    }
    return new QWidget(pParent);
}

void CDialogBase::CreateControls() {
    QButtonGroup* pGroup = nullptr;
    for (const platform::stDLGCONTROL& c : m_pTemplate->controls) {
        // Controls are made in template order, which the radio grouping below depends on.
        QWidget* pItem = CreateControl(c, m_pClient);
        // An override of CreateControl may return null to leave a control out.
        if (!pItem) continue;
        // A control an override created under another parent is moved into the client.
        if (pItem->parentWidget() != m_pClient) pItem->setParent(m_pClient);
        pItem->setGeometry(DluRect(c.x, c.y, c.cx, c.cy));
        pItem->setObjectName(QString::number(c.nId));
        if (c.HasFlag("DISABLED")) pItem->setEnabled(false);
        if (c.HasFlag("HIDDEN")) pItem->hide();
        const int nId = c.nId;
        if (auto* pRadio = qobject_cast<QRadioButton*>(pItem)) {
            // Radios are exclusive within a run that starts at a GROUP flag.
            if (!pGroup || c.HasFlag("GROUP")) {
                pGroup = new QButtonGroup(this);
                pGroup->setExclusive(true);
            }
            // Auto-exclusive keeps the radio role for assistive tools; the group decides exclusivity.
            pGroup->addButton(pRadio);
        } else if (c.HasFlag("GROUP")) {
            pGroup = nullptr;
        }
        // Check boxes and radios answer toggled, so OnToggled can skip changes the program makes;
        // other buttons answer clicked.
        if (qobject_cast<QCheckBox*>(pItem) || qobject_cast<QRadioButton*>(pItem)) {
            auto* pButton = static_cast<QAbstractButton*>(pItem);
            connect(pButton, &QAbstractButton::toggled, this,
                    [this, nId, pButton](bool bChecked) { OnToggled(nId, pButton, bChecked); });
        } else if (auto* pButton = qobject_cast<QAbstractButton*>(pItem)) {
            connect(pButton, &QAbstractButton::clicked, this, [this, nId] { RunCommand(nId); });
        }
        // The first control of an id wins; id -1 is never mapped.
        if (nId != -1 && !m_mapItems.count(nId)) m_mapItems[nId] = pItem;
    }
    // Runs after every control is in the map, as it looks controls up by id.
    NameFieldsFromTemplate();
}

void CDialogBase::OnToggled(int nId, QAbstractButton* pButton, bool bChecked) {
    // A radio that loses its check is answered by the one that gains it.
    if (qobject_cast<QRadioButton*>(pButton) && !bChecked) return;
    if (CProgramChange::Active(this)) return;
    RunCommand(nId);
}

bool CDialogBase::RunCommand(int nId) {
    // The command itself is marked, so boxes it ticks run no further commands.
    CProgramChange change(this);
    return OnCommand(nId);
}

namespace {

bool IsField(const std::string& strClass) {
    return strClass == "EDIT" || strClass == "COMBOBOX" || strClass == "DATETIME" || strClass == "LISTBOX";
}

bool Contains(const platform::stDLGCONTROL& outer, const platform::stDLGCONTROL& inner) {
    // Edges count as inside.
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
           inner.y + inner.cy <= outer.y + outer.cy;
}

}  // namespace

void CDialogBase::NameFieldsFromTemplate() {
    // A field is named by the static text that ends left of it on its row (the nearest one), else
    // by the smallest group box around it. A radio is described by the group box around it.
    const std::vector<platform::stDLGCONTROL>& controls = m_pTemplate->controls;
    for (const platform::stDLGCONTROL& c : controls) {
        QWidget* pItem = GetDlgItem(c.nId);
        if (c.nId == -1 || !pItem) continue;
        const bool bField = IsField(c.strClass);
        if (!bField && c.strClass != "RADIO") continue;
        const platform::stDLGCONTROL* pLabel = nullptr;
        const platform::stDLGCONTROL* pGroup = nullptr;
        // The field's vertical middle, which a label's rows must span.
        const int nMiddle = c.y + c.cy / 2;
        for (const platform::stDLGCONTROL& o : controls) {
            if (&o == &c) continue;
            // A label is a static with an id whose right edge lies no more than 2 DLU past the
            // field's left edge and no more than 16 DLU before it, and whose rows span the field's
            // middle; the one ending furthest right wins. Example: field at x 60, static at x 10
            // with width 45: right edge 55, gap 5, so it qualifies.
            if (bField && o.strClass == "STATIC" && o.nId != -1 && o.x + o.cx <= c.x + 2 && c.x - (o.x + o.cx) <= 16 &&
                o.y <= nMiddle && nMiddle <= o.y + o.cy && (!pLabel || o.x + o.cx > pLabel->x + pLabel->cx))
                pLabel = &o;
            // A later group box replaces the current one only when it lies inside it, so the
            // innermost one is kept.
            if (o.strClass == "GROUPBOX" && Contains(o, c) && (!pGroup || Contains(*pGroup, o))) pGroup = &o;
        }
        if (auto* pText = pLabel ? qobject_cast<QLabel*>(GetDlgItem(pLabel->nId)) : nullptr) {
            // The buddy lets the label's access key move focus to the field.
            pText->setBuddy(pItem);
            m_mapFieldNamers[pItem] = pLabel->nId;
        } else if (pGroup) {
            m_mapFieldNamers[pItem] = pGroup->nId;
        }
    }
}

void CDialogBase::ChainTabOrder(std::initializer_list<QWidget*> parts) {
    std::vector<QWidget*> chain;
    auto take = [&chain](QWidget* p) {
        // A control that takes Tab, not the inner edit a spin box hands its focus to.
        if (!(p->focusPolicy() & Qt::TabFocus)) return;
        if (p->parentWidget() && p->parentWidget()->focusProxy() == p) return;
        chain.push_back(p);
    };
    for (QWidget* pPart : parts) {
        if (!pPart) continue;
        take(pPart);
        // Descendants join in findChildren order; widgets of another window, such as pop-ups, are
        // skipped.
        for (QWidget* p : pPart->findChildren<QWidget*>())
            if (p->window() == pPart->window()) take(p);
    }
    // Each pair of neighbours is linked, so the chain follows the order of parts given.
    for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void CDialogBase::SetAccessibleCondition(int nCond) {
    m_nAccCondition = nCond;
    if (m_bBuilt) UpdateAccessibleNames();
}

QString CDialogBase::ConditionName(const QString& strName) const {
    // Zero or less means no condition number, and an empty name stays empty.
    if (m_nAccCondition <= 0 || strName.isEmpty()) return strName;
    return AccessibleText(IDS_ACC_OF_CONDITION, {strName, QString::number(m_nAccCondition)});
}

void CDialogBase::SetOwnAccessibleName(QWidget* pItem, const QString& strName) {
    // A name a dialog gave itself stays.
    QString& strOwn = m_mapOwnNames[pItem];
    // The own-names entry starts empty, so a first call on an unnamed control sets the name, and
    // passing an empty name later clears it again.
    if (!pItem->accessibleName().isEmpty() && pItem->accessibleName() != strOwn) return;
    strOwn = strName;
    pItem->setAccessibleName(strName);
}

void CDialogBase::UpdateAccessibleNames() {
    for (const auto& [nId, pItem] : m_mapItems) {
        auto* pButton = qobject_cast<QAbstractButton*>(pItem);
        if (!pButton) continue;
        // A caption on several lines reads as one line.
        const QString strText = pButton->text();
        // An own name only for multi-line captions or when a condition number is set; otherwise
        // the empty name lets Qt read the caption.
        const bool bOwn = strText.contains(QLatin1Char('\n')) || (m_nAccCondition > 0 && !strText.isEmpty());
        SetOwnAccessibleName(pButton, bOwn ? ConditionName(OneLineName(strText)) : QString());
    }
    for (const auto& [pField, nNamerId] : m_mapFieldNamers) {
        QString strText;
        // Group box titles are tried first, then label texts.
        if (auto* pGroup = Item<QGroupBox>(nNamerId))
            strText = pGroup->title();
        else if (auto* pLabel = Item<QLabel>(nNamerId))
            strText = pLabel->text();
        // A radio already has its own caption as a name, so its group box goes into the
        // description instead.
        if (qobject_cast<QRadioButton*>(pField))
            pField->setAccessibleDescription(LabelName(strText));
        else
            SetOwnAccessibleName(pField, ConditionName(LabelName(strText)));
    }
}

void CDialogBase::BuildMenuBar(int nMenuId) {
    // The menu comes from the dialog's module, with the English one as fallback.
    const platform::stMENUTEMPLATE* pMenu = platform::FindMenuOrEnglish(*m_module, nMenuId);
    if (!pMenu) return;
    m_pMenuBar = new QMenuBar(this);
    // A std::function can call itself, which fills nested pop-ups to any depth.
    std::function<void(QWidget*, const std::vector<platform::stMENUITEM>&)> fill =
        [&](QWidget* pTarget, const std::vector<platform::stMENUITEM>& items) {
            for (const platform::stMENUITEM& item : items) {
                if (item.bSeparator) {
                    auto* pSep = new QAction(pTarget);
                    pSep->setSeparator(true);
                    pTarget->addAction(pSep);
                } else if (item.bPopup) {
                    auto* pSub = new QMenu(FromUtf8(item.strText), pTarget);
                    fill(pSub, item.children);
                    pTarget->addAction(pSub->menuAction());
                } else {
                    auto* pAction = new QAction(FromUtf8(item.strText), pTarget);
                    // The command id is kept in the action's data as well as in the connected
                    // lambda.
                    pAction->setData(item.nId);
                    const int nId = item.nId;
                    connect(pAction, &QAction::triggered, this, [this, nId] { RunCommand(nId); });
                    pTarget->addAction(pAction);
                }
            }
        };
    fill(m_pMenuBar, pMenu->items);
}

void CDialogBase::LayoutChildren() {
    int nMenu = 0;
    if (m_pMenuBar) {
        nMenu = m_pMenuBar->sizeHint().height();
        m_pMenuBar->setGeometry(0, 0, width(), nMenu);
    }
    // Clamped at zero for a dialog shorter than its menu bar.
    if (m_pClient) m_pClient->setGeometry(0, nMenu, width(), std::max(0, height() - nMenu));
}

bool CDialogBase::OnCommand(int nId) {
    auto it = m_mapHandlers.find(nId);
    if (it != m_mapHandlers.end() && it->second) {
        // The handler may replace itself; run a copy.
        auto handler = it->second;
        handler();
        return true;
    }
    // OK and Cancel end the dialog only when no handler was registered for them.
    if (nId == IDOK) {
        OnOK();
        return true;
    }
    if (nId == IDCANCEL) {
        OnCancel();
        return true;
    }
    // False tells the caller no one answered the id.
    return false;
}

void CDialogBase::OnOK() {
    EndDialog(IDOK);
}
void CDialogBase::OnCancel() {
    EndDialog(IDCANCEL);
}

// The first template button with DEFAULT, else IDOK.
int CDialogBase::DefaultButtonId() const {
    if (m_pTemplate)
        for (const platform::stDLGCONTROL& c : m_pTemplate->controls)
            if (c.strClass == "BUTTON" && c.HasFlag("DEFAULT")) return c.nId;
    return IDOK;
}

void CDialogBase::OnEnterKey() {
    // A focused push button of ours takes Enter itself.
    if (auto* pButton = qobject_cast<QPushButton*>(focusWidget()); pButton && pButton->isEnabled()) {
        for (const auto& [nId, pItem] : m_mapItems)
            if (pItem == pButton) {
                RunCommand(nId);
                return;
            }
    }
    const int nId = DefaultButtonId();
    QWidget* pDefault = GetDlgItem(nId);
    // A disabled default button makes Enter do nothing; an id with no widget still runs its
    // command.
    if (pDefault && !pDefault->isEnabled()) return;
    RunCommand(nId);
}

void CDialogBase::OnEscapeKey() {
    RunCommand(IDCANCEL);
}

void CDialogBase::keyPressEvent(QKeyEvent* pEvent) {
    // Shift does not make a key unplain; Ctrl, Alt and Meta do.
    const bool bPlain = !(pEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (bPlain && (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter)) {
        pEvent->accept();
        OnEnterKey();
        return;
    }
    if (bPlain && pEvent->key() == Qt::Key_Escape) {
        pEvent->accept();
        OnEscapeKey();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

void CDialogBase::closeEvent(QCloseEvent* pEvent) {
    // Qt must not close the window itself; the IDCANCEL command decides whether the dialog ends.
    pEvent->ignore();
    RunCommand(IDCANCEL);
}

void CDialogBase::resizeEvent(QResizeEvent* pEvent) {
    QDialog::resizeEvent(pEvent);
    LayoutChildren();
}

// QDialog's own reject and accept paths also go through OnCommand, so registered handlers see
// them.
void CDialogBase::reject() {
    RunCommand(IDCANCEL);
}
void CDialogBase::accept() {
    RunCommand(IDOK);
}
