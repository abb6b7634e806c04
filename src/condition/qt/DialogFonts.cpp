/*
 * Styles condition-dialog controls through fonts and palettes. MakeBoldFont builds a bold language
 * font once and shares it across a list of controls. The other two helpers set a solid background
 * colour and a text colour.
 */
#include "condition/qt/DialogFonts.h"

#include <QPalette>
#include <QWidget>

#include "ui/DialogBase.h"
#include "ui/Fonts.h"
#include "ui/UiContext.h"

bool MakeBoldFont(CDialogBase& dlg, QFont* pFont, int nHeight, std::initializer_list<int> ids) {
    QWidget* pFirst = nullptr;
    // Finds the first id in the list that exists; the font is built on that control only, and the
    // later ones receive a copy.
    for (int nId : ids)
        if ((pFirst = dlg.GetDlgItem(nId))) break;
    if (!pFirst) return false;
    const QString strFace = CUiContext::LanguageFace();
    // The language font at size 9 is set first, then the bold one at nHeight; if either step
    // fails, no control of the list is changed.
    if (!SetLanguageFont(pFirst, pFont, 9, strFace) || !SetBoldFont(pFirst, pFont, nHeight, strFace, 700)) return false;
    for (int nId : ids)
        if (QWidget* pItem = dlg.GetDlgItem(nId)) pItem->setFont(*pFont);
    return true;
}

void SetSolidBackground(QWidget* pControl, const QColor& color) {
    if (!pControl) return;
    QPalette pal = pControl->palette();
    if (color.isValid()) {
        // All three colour groups get the colour, so a disabled or unfocused control keeps it;
        // Window and Button are both set so that labels and buttons are covered.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            pal.setColor(group, QPalette::Window, color);
            pal.setColor(group, QPalette::Button, color);
        }
        pControl->setAutoFillBackground(true);
    } else {
        // An invalid colour restores the parent's Window and Button colours, or those of a default
        // palette when there is no parent, and stops filling the background.
        const QPalette def = pControl->parentWidget() ? pControl->parentWidget()->palette() : QPalette();
        pal.setColor(QPalette::Window, def.color(QPalette::Window));
        pal.setColor(QPalette::Button, def.color(QPalette::Button));
        pControl->setAutoFillBackground(false);
    }
    pControl->setPalette(pal);
}

void SetTextColor(QWidget* pControl, const QColor& color) {
    if (!pControl) return;
    QPalette pal = pControl->palette();
    // Only Active and Inactive are set, so a disabled control keeps its greyed text colour.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::WindowText, color);
        pal.setColor(group, QPalette::ButtonText, color);
        pal.setColor(group, QPalette::Text, color);
    }
    pControl->setPalette(pal);
}
