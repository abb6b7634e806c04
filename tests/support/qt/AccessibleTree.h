#pragma once
// A window as assistive tools see it: its accessible tree walked in process, the faults that make
// a window unusable through them, and the accessible objects found by role and name.
#include <QAccessible>
#include <QString>
#include <QStringList>

class QWidget;

namespace testsupport {

// The faults of a window's accessible tree, one message each naming the window and the control:
// a showing control that takes the focus or offers an action and has no name; two showing such
// controls with the same role and name; a radio button that reports another role.
QStringList AccessibilityFaults(QWidget* pWindow);

// The first showing object below the window with that role and name (nullptr when none).
QAccessibleInterface* FindAccessible(QWidget* pWindow, QAccessible::Role eRole, const QString& strName);
// The first showing object below the window whose name starts with the text.
QAccessibleInterface* FindAccessibleStarting(QWidget* pWindow, QAccessible::Role eRole, const QString& strStart);

// Runs an action ("Press", "Toggle") on the object as an assistive tool does; false when it has none.
bool DoAccessibleAction(QAccessibleInterface* pObject, const QString& strAction);

// True when the text holds no lone half of a surrogate pair (a character cut in two).
bool WholeCharacters(const QString& strText);

}  // namespace testsupport
