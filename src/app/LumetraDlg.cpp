/*
 * Runs the main menu: a fixed-size window of picture buttons, placed and sized for the interface
 * language from a table, that starts each of the program's flows. It reads the settings through
 * app::IMenuHost and hands changes back with StoreSettings, part by part. The window placement
 * lives in the host's RunState, so it survives while the menu hides behind the graph window and
 * when the menu is rebuilt after a language switch. m_bBusy blocks all commands while an import
 * runs. m_bEnding records a confirmed exit, so the graph flow does not show the menu again. The
 * screenshot mode saves the shown menu as a PNG and then ends it without asking.
 */
#include "app/LumetraDlg.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "app/AboutDlg.h"
#include "app/AppSettingDlg.h"
#include "app/AppStrings.h"
#include "app/GraphOutputs.h"
#include "app/ImportView.h"
#include "app/MenuConditionEditor.h"
#include "app/SetCO2Prm.h"
#include "app/SetCurrPrm.h"
#include "condition/qt/ConditionDialog.h"
#include "condition/qt/SelDblPtnDlg.h"
#include "graph/qt/GraphDlg.h"
#include "platform/Clock.h"
#include "platform/ResourceModule.h"
#include "ui/Accessibility.h"
#include "ui/AccessibleStrings.h"
#include "ui/Fonts.h"
#include "ui/IconResources.h"
#include "ui/ImageFile.h"
#include "ui/MessageService.h"
#include "ui/UiContext.h"
#include "ui/XPStyleButtonST.h"

namespace {

// The rectangles of one control for each language, in client pixels.
struct stLAYOUT {
    int nId;
    QRect rcJapanese;
    QRect rcChinese;
    QRect rcEnglish;
};

// Client pixels per language; the Japanese captions of the lower buttons are shorter.
const stLAYOUT kLayout[] = {
    {CLumetraDlg::IDC_GRAPH, {176, 91, 300, 210}, {176, 91, 300, 210}, {176, 31, 300, 300}},
    {CLumetraDlg::IDC_COMPARE, {541, 91, 300, 210}, {541, 91, 300, 210}, {541, 31, 300, 300}},
    {CLumetraDlg::IDC_IMPORT, {176, 418, 215, 90}, {176, 418, 300, 90}, {176, 418, 300, 90}},
    {CLumetraDlg::IDC_SET_CO2, {176, 528, 215, 60}, {176, 528, 300, 60}, {176, 528, 300, 60}},
    {CLumetraDlg::IDC_SET_PRICE, {176, 608, 215, 60}, {176, 608, 300, 60}, {176, 608, 300, 60}},
    {CLumetraDlg::IDC_EXIT, {636, 528, 205, 60}, {636, 528, 205, 60}, {636, 528, 205, 60}},
    {CLumetraDlg::IDC_SEPARATOR, {175, 358, 666, 0}, {175, 358, 666, 0}, {175, 358, 666, 0}},
};

}  // namespace

CLumetraDlg::CLumetraDlg(app::IMenuHost& host, QWidget* pParent) : CScrollDialog(IDD, pParent), m_host(host) {}

// An id that is not in the table gives an empty QRect. Any language other than Japanese or Chinese
// uses the English rectangles.
QRect CLumetraDlg::LayoutRect(int nLanguage, int nId) {
    for (const stLAYOUT& layout : kLayout) {
        if (layout.nId != nId) continue;
        if (nLanguage == LANG_JAPANESE) return layout.rcJapanese;
        if (nLanguage == LANG_CHINESE) return layout.rcChinese;
        return layout.rcEnglish;
    }
    return QRect();
}

bool CLumetraDlg::OnInitDialog() {
    const int nLanguage = m_host.CurrentSettings().language;
    app::RunState& run = m_host.Run();

    // The fixed size at the current top-left; the first menu hands on its placement.
    resize(kWidth, kHeight);
    // Only the first menu records its own geometry as the placement that later windows use.
    if (run.firstMenu) {
        run.windowRect = geometry();
        run.showCmd = 1;
    }
    if (!CScrollDialog::OnInitDialog()) return false;

    // Picture buttons, icon and fonts.
    SetupButtons(nLanguage);
    m_icon = LoadIconRes(128);
    setWindowIcon(m_icon);
    setAccessibleName(AccessibleText(IDS_ACC_MAIN_MENU));
    setFont(CUiContext::InterfaceFont());
    SetupFonts(nLanguage);
    Layout(nLanguage);
    // Centers the menu on the primary screen. When there is no screen, the menu stays where it is.
    if (QScreen* pScreen = QGuiApplication::primaryScreen()) {
        QRect rc = frameGeometry();
        rc.moveCenter(pScreen->availableGeometry().center());
        move(rc.topLeft());
    }
    // A menu built again after a language switch opens where the old one was.
    if (!run.firstMenu) app::ApplyWindowPlacement(run, this);
    run.firstMenu = false;
    return true;
}

// Controls the dialog does not have are skipped.
void CLumetraDlg::SetupButtons(int nLanguage) {
    const int ids[] = {IDC_IMPORT, IDC_SET_CO2, IDC_SET_PRICE, IDC_GRAPH, IDC_COMPARE, IDC_EXIT};
    for (int nId : ids) {
        auto* pButton = Item<CXPStyleButtonST>(nId);
        if (!pButton) continue;
        pButton->SetThemeHelper(&m_theme);
        pButton->SetBorderMode(3);
        pButton->DrawAsToolbar(false);
    }
    // Enter never presses a button of the menu.
    for (QPushButton* pButton : Client()->findChildren<QPushButton*>()) {
        pButton->setAutoDefault(false);
        pButton->setDefault(false);
    }
    auto setIcon = [this](int nId, int nIcon, int nAlign) {
        if (auto* pButton = Item<CXPStyleButtonST>(nId)) {
            pButton->SetIcon(nIcon);
            pButton->SetAlign(nAlign);
        }
    };
    setIcon(IDC_IMPORT, 181, CButtonST::ST_ALIGN_HORIZ);
    setIcon(IDC_GRAPH, 172, CButtonST::ST_ALIGN_VERT);
    setIcon(IDC_COMPARE, 171, CButtonST::ST_ALIGN_VERT);
    if (nLanguage == LANG_JAPANESE) setIcon(IDC_SET_CO2, 180, CButtonST::ST_ALIGN_HORIZ);
}

void CLumetraDlg::SetupFonts(int nLanguage) {
    const QString strFace = QString::fromStdString(LanguageFontFace(nLanguage));
    // The font is made on the first control and then set on the others. If the face or the bold
    // weight of 700 cannot be set, no control gets that font.
    auto makeFont = [&](QFont* pFont, int nPoints, int nFirst, std::initializer_list<int> others) {
        QWidget* pFirst = GetDlgItem(nFirst);
        if (!pFirst || !SetLanguageFont(pFirst, pFont, nPoints, strFace)) return;
        if (!SetBoldFont(pFirst, pFont, 0, strFace, 700)) return;
        for (int nId : others)
            if (QWidget* pItem = GetDlgItem(nId)) pItem->setFont(*pFont);
    };
    makeFont(&m_fontLarge, 30, IDC_EXIT, {IDC_GRAPH, IDC_COMPARE});
    makeFont(&m_fontMiddle, 26, IDC_IMPORT, {});
    makeFont(&m_fontSmall, 19, IDC_SET_CO2, {IDC_SET_PRICE});
}

void CLumetraDlg::Layout(int nLanguage) {
    for (const stLAYOUT& layout : kLayout) {
        QWidget* pItem = GetDlgItem(layout.nId);
        if (!pItem) continue;
        QRect rc = LayoutRect(nLanguage, layout.nId);
        // A height of 0, as for the separator, keeps the control's own height; position and width
        // still come from the table.
        if (rc.height() == 0) rc.setHeight(pItem->height());
        pItem->setGeometry(rc);
    }
}

bool CLumetraDlg::OnCommand(int nId) {
    // Returns true, so a blocked command counts as handled and is not passed on.
    if (m_bBusy) return true;  // an import runs: nothing else may start
    switch (nId) {
        case IDC_IMPORT:
            OnImport();
            return true;
        case IDC_SET_CO2:
            OnSetCO2();
            return true;
        case IDC_SET_PRICE:
            OnSetPrice();
            return true;
        case IDC_GRAPH:
        case IDC_GRAPH_DAY:
        case IDC_GRAPH_MONTH:
            OnGraphSingle();
            return true;
        case IDC_COMPARE:
        case IDC_COMPARE_DAY:
        case IDC_COMPARE_MONTH:
            OnGraphCompare();
            return true;
        case IDC_EXIT:
        case IDCANCEL:
        case ID_APP_EXIT:
            OnCancel();
            return true;
        case IDOK:
            OnOK();
            return true;
        case ID_APP_ABOUT:
            OnVersion();
            return true;
        case ID_APP_OPTION:
            OnOption();
            return true;
        default:
            return CScrollDialog::OnCommand(nId);
    }
}

// Does nothing, so IDOK and Enter never close the menu.
void CLumetraDlg::OnOK() {}

void CLumetraDlg::OnEnterKey() {
    OnOK();
}

void CLumetraDlg::OnCancel() {
    if (m_bBusy) return;
    // The exit question is skipped while a language restart is pending.
    if (!m_host.RestartPending() && ShowMessage(app::IDS_FINISHING_QUESTION, MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    // Set before EndDialog, so RunGraphFlow can tell that the program is ending and does not show
    // the menu again.
    m_bEnding = true;
    EndDialog(IDCANCEL);
}

void CLumetraDlg::RunGraphFlow(const std::function<int()>& runGraphDialog) {
    // Stores the placement first, because OpenGraph hands the same RunState fields to the graph
    // window.
    app::StoreWindowPlacement(m_host.Run(), this);
    const int nResult = runGraphDialog ? runGraphDialog() : IDCANCEL;
    // Escape or the close box of the graph window: the program may end here.
    if (nResult == IDCANCEL) OnCancel();
    if (m_bEnding) return;
    app::ApplyWindowPlacement(m_host.Run(), this);
    show();
}

// The settings are copied into the graph settings once, and the tariff text is parsed here. The
// editor and the lambda's reference captures stay valid because RunGraphFlow calls the lambda
// before OpenGraph returns.
void CLumetraDlg::OpenGraph(const condition::ConditionEdit& edit) {
    const app::Settings& current = m_host.CurrentSettings();
    graph::stGRAPHSETTINGS settings;
    settings.load.strDataPath = current.dataPath;
    settings.load.strStartDir = current.startDir;
    settings.load.dCO2Rate = current.co2Rate;
    settings.dPrice = current.price;
    settings.tariff = logdata::ParseTariff(current.tariff);
    settings.nDemandWindow = current.demandWindow;
    settings.strCurrencyUnit = current.currencyUnit;
    settings.nLanguage = current.language;
    CMenuConditionEditor editor(SettingsFolders(current));
    RunGraphFlow([&] {
        graph::CGraphDlg dlg(this, edit, settings);
        dlg.SetConditionEditor(&editor);
        app::RunState& run = m_host.Run();
        dlg.SetPlacement(&run.windowRect, &run.showCmd);
        ConnectGraphOutputs(dlg, run, settings);
        return dlg.DoModal();
    });
}

void CLumetraDlg::OnImport() {
    // The import lets events through while it copies, so without this flag a click could start a
    // second flow in the middle of it.
    m_bBusy = true;
    CImportView::RunImportFlow(this, m_host.CurrentSettings(), m_strOriginDir);
    m_bBusy = false;
}

void CLumetraDlg::OnSetCO2() {
    // Works on a copy, so Cancel leaves both the record and the store as they were.
    app::Settings next = m_host.CurrentSettings();
    CSetCO2Prm dlg(this);
    dlg.m_dRate = next.co2Rate;
    if (dlg.DoModal() != IDOK) return;
    next.co2Rate = dlg.m_dRate;
    m_host.StoreSettings(next, app::SettingsPart::CO2Rate);
}

void CLumetraDlg::OnSetPrice() {
    app::Settings next = m_host.CurrentSettings();
    CSetCurrPrm dlg(this);
    dlg.m_dPrice = next.price;
    dlg.m_strUnit = QString::fromStdString(next.currencyUnit);
    dlg.m_strTariff = next.tariff;
    if (dlg.DoModal() != IDOK) return;
    next.price = dlg.m_dPrice;
    next.currencyUnit = dlg.m_strUnit.toStdString();
    // The price is stored first; the tariff is stored after it only when the dialog marks it
    // changed, from the same record that already holds the new price.
    m_host.StoreSettings(next, app::SettingsPart::Price);
    if (dlg.m_bTariffChanged) {
        next.tariff = dlg.m_strTariff;
        m_host.StoreSettings(next, app::SettingsPart::Tariff);
    }
}

void CLumetraDlg::OnGraphSingle() {
    // Every graph starts from a fresh record with today's date.
    condition::ConditionEdit edit;
    if (RunConditionDialog(this, condition::EditMode::All, SettingsFolders(m_host.CurrentSettings()), true, edit) !=
        IDOK)
        return;
    OpenGraph(edit);
}

void CLumetraDlg::OnGraphCompare() {
    CSelDblPtnDlg dlgPattern(this);
    // Cancel in either the pattern dialog or the condition dialog opens no graph.
    if (dlgPattern.DoModal() != IDOK) return;
    // Both conditions start from fresh records with today's date.
    condition::ConditionEdit edit;
    edit.comparison = dlgPattern.m_ePattern;
    if (RunConditionDialog(this, condition::EditMode::All, SettingsFolders(m_host.CurrentSettings()), true, edit) !=
        IDOK)
        return;
    OpenGraph(edit);
}

void CLumetraDlg::OnOption() {
    CAppSettingDlg::RunOptionFlow(this, m_host);
}

void CLumetraDlg::OnVersion() {
    CAboutDlg dlg(this);
    dlg.DoModal();
}

void CLumetraDlg::SaveScreenshotAndEnd(const std::string& strFile) {
    m_strScreenshot = strFile;
    // Preset to "not taken", so a menu that ends before the timer fires still reports a failure.
    m_strScreenshotError = "not taken";
    // A 0 ms single shot runs once DoModal's event loop runs, after the menu is on the screen.
    QTimer::singleShot(0, this, [this] {
        // The picture shows the menu as the screen has it; the file is written whole or not at all.
        const platform::stWRITERESULT result = SaveImageFile(grab().toImage(), m_strScreenshot, "PNG");
        m_strScreenshotError = result.strReason;
        // EndDialog with IDCANCEL skips OnCancel and its exit question.
        EndDialog(IDCANCEL);
    });
}
