/*
 * Builds the About dialog from its template. The icon control becomes a label showing the 128-size
 * icon, and every other control is made by the base class. At start the version text comes from
 * the string table, and the language font is set on the version and the listed items.
 */
#include "app/AboutDlg.h"

#include <QLabel>

#include "app/AppStrings.h"
#include "platform/ResourceModule.h"
#include "ui/Fonts.h"
#include "ui/IconResources.h"
#include "ui/UiContext.h"

CAboutDlg::CAboutDlg(QWidget* pParent) : CDialogBase(IDD, pParent) {}

QWidget* CAboutDlg::CreateControl(const platform::stDLGCONTROL& control, QWidget* pParent) {
    if (control.nId != IDC_ICON) return CDialogBase::CreateControl(control, pParent);
    auto* pLabel = new QLabel(pParent);
    const QSize size = IconResSize(128);
    pLabel->setPixmap(LoadIconRes(128).pixmap(size));
    pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return pLabel;
}

bool CAboutDlg::OnInitDialog() {
    setFont(CUiContext::InterfaceFont());
    const QString strFace = CUiContext::LanguageFace();
    // When SetLanguageFont returns false, the listed items keep the interface font set just above.
    if (SetLanguageFont(GetDlgItem(IDC_VERSION), &m_font, 9, strFace)) {
        for (int nId : {1179, 1})
            if (QWidget* pItem = GetDlgItem(nId)) pItem->setFont(m_font);
    }
    SetDlgItemText(IDC_VERSION, QString::fromStdString(platform::LoadStr(app::IDS_VERSION)));
    return true;
}
