/*
 * Walks a window's accessible tree depth first: Walk visits a node, then goes down into each child
 * that is neither invisible nor offscreen. A hidden child's whole subtree is skipped. The root is
 * visited without that check. AccessibilityFaults makes one walk and collects three kinds of
 * message: radio buttons that report another role, operable objects without a name, and operable
 * objects whose role and name repeat an earlier one's. The Find functions keep the first match in
 * walk order.
 */
#include "support/qt/AccessibleTree.h"

#include <QAccessibleActionInterface>
#include <QMetaEnum>
#include <QRadioButton>
#include <QWidget>
#include <functional>
#include <map>

namespace testsupport {

namespace {

bool Showing(QAccessibleInterface* p) {
    const QAccessible::State st = p->state();
    return !st.invisible && !st.offscreen;
}

// What a user operates: it takes the focus or offers an action.
bool Operable(QAccessibleInterface* p) {
    if (p->state().focusable) return true;
    QAccessibleActionInterface* pActions = p->actionInterface();
    return pActions && !pActions->actionNames().isEmpty();
}

void Walk(QAccessibleInterface* p, const std::function<void(QAccessibleInterface*)>& visit, int nDepth = 0) {
    // The depth limit stops a tree that leads back to itself from recursing without end.
    if (!p || !p->isValid() || nDepth > 64) return;
    visit(p);
    const int n = p->childCount();
    for (int i = 0; i < n; ++i) {
        QAccessibleInterface* pChild = p->child(i);
        if (!pChild || !Showing(pChild)) continue;
        Walk(pChild, visit, nDepth + 1);
    }
}

QString Describe(QAccessibleInterface* p) {
    // The role value is turned into its enum key through the QAccessible meta-object, and the
    // object's class and objectName are added when there is an object.
    QString strWhat = QString::fromLatin1(
        QAccessible::staticMetaObject.enumerator(QAccessible::staticMetaObject.indexOfEnumerator("Role"))
            .valueToKey(p->role()));
    if (QObject* pObject = p->object())
        strWhat += QStringLiteral(" %1 (%2)")
                       .arg(QString::fromLatin1(pObject->metaObject()->className()), pObject->objectName());
    return strWhat;
}

}  // namespace

QStringList AccessibilityFaults(QWidget* pWindow) {
    QStringList faults;
    QAccessibleInterface* pRoot = QAccessible::queryAccessibleInterface(pWindow);
    if (!pRoot) return {QStringLiteral("no accessible object for the window")};
    const QString strWindow = QStringLiteral("window \"%1\"").arg(pRoot->text(QAccessible::Name));
    if (pRoot->text(QAccessible::Name).isEmpty()) faults << QStringLiteral("a window without a name");
    // Keyed by role and name, so a button and a check box with the same name are no fault; the
    // value is the first object's description, for the message.
    std::map<std::pair<int, QString>, QString> seen;
    Walk(pRoot, [&](QAccessibleInterface* p) {
        // The root is the window itself, whose name was checked above.
        if (p == pRoot) return;
        // This check comes before the Operable test, so it covers every showing radio button.
        if (auto* pRadio = qobject_cast<QRadioButton*>(p->object()); pRadio && p->role() != QAccessible::RadioButton)
            faults << QStringLiteral("%1: radio %2 reports the role %3").arg(strWindow, Describe(p)).arg(p->role());
        if (!Operable(p)) return;
        const QString strName = p->text(QAccessible::Name);
        // A name of only spaces counts as missing, and such an object never goes into seen, so it
        // cannot also be reported as a duplicate.
        if (strName.trimmed().isEmpty()) {
            faults << QStringLiteral("%1: %2 has no name").arg(strWindow, Describe(p));
            return;
        }
        // emplace keeps the first entry, so a third object with the same role and name is again
        // reported against the first.
        auto [it, bNew] = seen.emplace(std::make_pair(int(p->role()), strName), Describe(p));
        if (!bNew)
            faults << QStringLiteral("%1: %2 and %3 are both named \"%4\"")
                          .arg(strWindow, it->second, Describe(p), strName);
    });
    return faults;
}

QAccessibleInterface* FindAccessible(QWidget* pWindow, QAccessible::Role eRole, const QString& strName) {
    QAccessibleInterface* pFound = nullptr;
    Walk(QAccessible::queryAccessibleInterface(pWindow), [&](QAccessibleInterface* p) {
        // !pFound keeps the first match, but the walk still goes through the rest of the tree.
        if (!pFound && p->role() == eRole && p->text(QAccessible::Name) == strName) pFound = p;
    });
    return pFound;
}

QAccessibleInterface* FindAccessibleStarting(QWidget* pWindow, QAccessible::Role eRole, const QString& strStart) {
    QAccessibleInterface* pFound = nullptr;
    Walk(QAccessible::queryAccessibleInterface(pWindow), [&](QAccessibleInterface* p) {
        if (!pFound && p->role() == eRole && p->text(QAccessible::Name).startsWith(strStart)) pFound = p;
    });
    return pFound;
}

bool DoAccessibleAction(QAccessibleInterface* pObject, const QString& strAction) {
    QAccessibleActionInterface* pActions = pObject ? pObject->actionInterface() : nullptr;
    // A null object, one without an action interface, or an action it does not list all give
    // false, and nothing is run.
    if (!pActions || !pActions->actionNames().contains(strAction)) return false;
    pActions->doAction(strAction);
    return true;
}

bool WholeCharacters(const QString& strText) {
    for (qsizetype i = 0; i < strText.size(); ++i) {
        const QChar c = strText[i];
        // A high surrogate must be followed at once by a low one, and the pair is stepped over
        // together; a text ending in a high surrogate, or a low surrogate met on its own, gives
        // false.
        if (c.isHighSurrogate()) {
            if (i + 1 >= strText.size() || !strText[i + 1].isLowSurrogate()) return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

}  // namespace testsupport
