#pragma once
#include <QColor>
#include <QFont>
#include <initializer_list>

class CDialogBase;
class QWidget;

// Small pieces the condition dialogs share.

// Makes a bold (weight 700) font of the interface language's face with a cell height of nHeight
// pixels on the first control of the list and sets it on the others. Controls missing from the
// dialog are skipped. False when no control of the list exists.
bool MakeBoldFont(CDialogBase& dlg, QFont* pFont, int nHeight, std::initializer_list<int> ids);

// Paints a control's background in a solid colour (an invalid colour gives the default look back).
void SetSolidBackground(QWidget* pControl, const QColor& color);
// Text colour of a control.
void SetTextColor(QWidget* pControl, const QColor& color);
