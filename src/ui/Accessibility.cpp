/*
 * Supplies what the dialogs need for assistive tools: a factory that gives non-editable combo
 * boxes their own accessible interface, text helpers that turn captions and string-table formats
 * into one-line names, and a per-window mark for changes the program makes itself.
 * InstallAccessibleFactories registers the combo factory a single time. CProgramChange objects
 * raise and lower a count in one shared hash keyed by top-level window, and Active reads that
 * count.
 */
#include "ui/Accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QHash>
#include <QWidget>

#include "platform/ResourceModule.h"

namespace {

// Live CProgramChange objects per top-level window; an entry is erased when its count reaches
// zero, so a missing key means no change is running.
QHash<const QWidget*, int>& ChangingWindows() {
    static QHash<const QWidget*, int> windows;
    return windows;
}

// Null in, null out, so a CProgramChange made for a null widget touches no count.
const QWidget* WindowOf(const QWidget* pWidget) {
    return pWidget ? pWidget->window() : nullptr;
}

// A combo box that reads its caption as its name and its choice as its value. (Qt's own names a
// combo box on this platform by its current text only, so an empty or repeated choice leaves the
// box without a name or with another box's one.) Its child is the list it drops down, as in Qt's.
class CComboAccessible : public QAccessibleWidget {
public:
    explicit CComboAccessible(QComboBox* pCombo) : QAccessibleWidget(pCombo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        // The value is the current text whether or not the box has a caption.
        if (t == QAccessible::Value) return Combo()->currentText();
        QString str = QAccessibleWidget::text(t);
        // Without a caption the choice names the box; with one the choice is its description too,
        // for tools that read no value of a combo box.
        if ((t == QAccessible::Name || t == QAccessible::Description) && str.isEmpty()) str = Combo()->currentText();
        return str;
    }
    QAccessible::State state() const override {
        QAccessible::State st = QAccessibleWidget::state();
        // Always expandable; expanded only while the drop-down view is shown.
        st.expandable = true;
        st.expanded = Combo()->view() && Combo()->view()->isVisible();
        return st;
    }
    // The drop-down view is the only child there can be, at index 0.
    int childCount() const override { return Combo()->view() ? 1 : 0; }
    QAccessibleInterface* child(int nIndex) const override {
        return nIndex == 0 && Combo()->view() ? QAccessible::queryAccessibleInterface(Combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* pChild) const override {
        return pChild && Combo()->view() && pChild->object() == Combo()->view() ? 0 : -1;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& strAction) override {
        // Both action names toggle the list the same way; a disabled box ignores them.
        if (strAction != showMenuAction() && strAction != pressAction()) return;
        if (!Combo()->isEnabled()) return;
        if (Combo()->view() && Combo()->view()->isVisible())
            Combo()->hidePopup();
        else
            Combo()->showPopup();
    }

private:
    // The constructor takes only a QComboBox, so this cast holds.
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
};

// Only an object reported under the exact class name QComboBox is matched; editable boxes get
// nullptr, so Qt's own interface serves them.
QAccessibleInterface* ComboFactory(const QString& strClass, QObject* pObject) {
    if (strClass != QLatin1String("QComboBox")) return nullptr;
    auto* pCombo = qobject_cast<QComboBox*>(pObject);
    if (!pCombo || pCombo->isEditable()) return nullptr;
    return new CComboAccessible(pCombo);
}

}  // namespace

void InstallAccessibleFactories() {
    // The initialiser of the function-local static runs on the first call only, so the factory is
    // installed once however many dialogs call this.
    static const bool bInstalled = [] {
        QAccessible::installFactory(ComboFactory);
        return true;
    }();
    (void)bInstalled;
}

// A text no longer than nUnits comes back whole. Example: nUnits 3 where the unit at index 2 is a
// high surrogate gives left(2).
QString LeftWholeCharacters(const QString& strText, qsizetype nUnits) {
    if (nUnits <= 0) return QString();
    if (strText.size() <= nUnits) return strText;
    return strText.left(strText[nUnits - 1].isHighSurrogate() ? nUnits - 1 : nUnits);
}

// An "&" is skipped and the next character is then copied as ordinary text; "&&" copies one "&"
// and skips both; a final lone "&" is dropped. Example: "Save &&&As" becomes "Save &As".
QString OneLineName(const QString& strCaption) {
    QString s;
    s.reserve(strCaption.size());
    for (qsizetype i = 0; i < strCaption.size(); ++i) {
        const QChar c = strCaption[i];
        if (c == QLatin1Char('&')) {
            if (i + 1 < strCaption.size() && strCaption[i + 1] == QLatin1Char('&')) {
                s += c;
                ++i;
            }
            continue;
        }
        s += c;
    }
    return s.simplified();
}

// The format comes from the current string table through LoadStr as UTF-8. Each "%s" or "%d" takes
// the next argument as text; a placeholder beyond the arguments adds nothing but still counts, and
// spare arguments are ignored. Example: "%s, condition %d" with {"Start", "2"} gives "Start,
// condition 2". A "%" before any other character stays as it is.
QString AccessibleText(int nId, const QStringList& args) {
    const QString strFormat = QString::fromStdString(platform::LoadStr(nId));
    QString str;
    qsizetype nArg = 0;
    for (qsizetype i = 0; i < strFormat.size(); ++i) {
        const QChar c = strFormat[i];
        const QChar next = i + 1 < strFormat.size() ? strFormat[i + 1] : QChar();
        if (c == QLatin1Char('%') && (next == QLatin1Char('s') || next == QLatin1Char('d'))) {
            if (nArg < args.size()) str += args[nArg];
            ++nArg;
            ++i;
        } else if (c == QLatin1Char('%') && next == QLatin1Char('%')) {
            str += c;
            ++i;
        } else {
            str += c;
        }
    }
    return str;
}

QString LabelName(const QString& strCaption) {
    QString s = OneLineName(strCaption);
    // Repeats, so "Name:." loses both marks; also strips the full-width colon U+FF1A and the
    // ideographic full stop U+3002. The final trim removes a blank left before the mark, as in
    // "Period :" becoming "Period".
    while (!s.isEmpty() && (s.endsWith(QLatin1Char(':')) || s.endsWith(QLatin1Char('.')) || s.endsWith(QChar(0xFF1A)) ||
                            s.endsWith(QChar(0x3002))))
        s.chop(1);
    return s.trimmed();
}

CProgramChange::CProgramChange(const QWidget* pWidget) : m_pWindow(WindowOf(pWidget)) {
    if (m_pWindow) ++ChangingWindows()[m_pWindow];
}

CProgramChange::~CProgramChange() {
    if (!m_pWindow) return;
    auto it = ChangingWindows().find(m_pWindow);
    // Erasing at zero means value() in Active falls back to its default 0.
    if (it != ChangingWindows().end() && --it.value() <= 0) ChangingWindows().erase(it);
}

bool CProgramChange::Active(const QWidget* pWidget) {
    const QWidget* pWindow = WindowOf(pWidget);
    // value() with a default does not insert a key for a window never marked.
    return pWindow && ChangingWindows().value(pWindow, 0) > 0;
}
