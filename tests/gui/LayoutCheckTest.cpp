// Every caption fits its control, in every language: the program starts in English, Japanese and
// Chinese (with the language modules the build puts next to it), and for every dialog template the
// dialog is built offscreen and each caption is measured with the control's own font. The main
// menu and the two conversion dialogs are measured as their classes lay them out (own fonts,
// icons, places); every other template as it is built from the template.
// A failure names the template, the control, the language and the overflow in pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTextLayout>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

#include "StartedAppTest.h"
#include "app/AboutDlg.h"
#include "app/AppSettingDlg.h"
#include "app/LumetraApp.h"
#include "app/LumetraDlg.h"
#include "app/SelDevDlg.h"
#include "app/SelDirDlg.h"
#include "app/SetCO2Prm.h"
#include "app/SetCurrPrm.h"
#include "app/TariffDlg.h"
#include "condition/qt/CalendarDlg.h"
#include "condition/qt/ExUnitUnknown.h"
#include "condition/qt/PageFavorite.h"
#include "condition/qt/PageSelDate.h"
#include "condition/qt/PageSelNo.h"
#include "condition/qt/SelDblPtnDlg.h"
#include "condition/qt/SelGraphDbl.h"
#include "condition/qt/SelGraphSgl.h"
#include "condition/qt/SelLX50AUnit.h"
#include "graph/GraphText.h"
#include "graph/qt/GraphDlg.h"
#include "graph/qt/HeaderPanel.h"
#include "platform/Clock.h"
#include "platform/ResourceModule.h"
#include "support/Conditions.h"
#include "support/FixedClock.h"
#include "support/qt/DialogControls.h"
#include "support/qt/QtEnvironment.h"
#include "ui/ButtonST.h"
#include "ui/ProgressDlg.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_pQtEnv =
    ::testing::AddGlobalTestEnvironment(new testsupport::CQtEnvironment);

struct stOVERFLOW {
    int nDialog;
    int nControl;
    int nWide;  // pixels beyond the width
    int nHigh;  // pixels beyond the height
    QString strText;
};

// The caption as drawn: "&&" is "&", a single "&" marks the mnemonic and is not drawn.
QString PlainCaption(const QString& strText) {
    QString s;
    for (qsizetype i = 0; i < strText.size(); ++i) {
        if (strText[i] == QLatin1Char('&') && i + 1 < strText.size()) ++i;
        s += strText[i];
    }
    return s;
}

// The lines of a text broken at its line feeds and, when nWrapWidth > 0, word-wrapped to that
// width as Qt lays it out (a word wider than the width stays one line), and the widest of them.
// A wrap that breaks a single character off a caption (a "定" alone on the last line of a Japanese
// caption) is no fit: such a paragraph stays one line as wide as the whole paragraph.
struct stTEXTEXTENT {
    int nWidth = 0;
    QStringList lines;
};

stTEXTEXTENT TextExtent(const QString& strText, const QFont& font, int nWrapWidth) {
    stTEXTEXTENT extent;
    const QFontMetricsF fm(font);
    for (const QString& strPara : strText.split(QLatin1Char('\n'))) {
        const int nWhole = static_cast<int>(std::ceil(fm.horizontalAdvance(strPara)));
        if (nWrapWidth <= 0 || nWhole <= nWrapWidth) {
            extent.nWidth = std::max(extent.nWidth, nWhole);
            extent.lines.append(strPara);
            continue;
        }
        QTextLayout layout(strPara, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        int nWidest = 0;
        QStringList lines;
        bool bFragment = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(nWrapWidth);
            nWidest = std::max(nWidest, static_cast<int>(std::ceil(line.naturalTextWidth())));
            lines.append(strPara.mid(line.textStart(), line.textLength()).trimmed());
            if (lines.back().size() == 1) bFragment = true;
        }
        layout.endLayout();
        if (bFragment) {
            nWidest = nWhole;
            lines = QStringList{strPara};
        }
        extent.nWidth = std::max(extent.nWidth, nWidest);
        extent.lines.append(lines);
    }
    return extent;
}

// How far the glyphs of the lines reach above nTop and below nBottom (pixels, 0 when inside), the
// first baseline at dBaseline and the next ones dStep further down. The line boxes may reach into
// a control's padding; what counts is the ink a control would cut off.
int InkOverflow(const QStringList& lines, const QFont& font, qreal dBaseline, qreal dStep, int nTop, int nBottom) {
    const QFontMetricsF fm(font);
    qreal dInkTop = dBaseline;
    qreal dInkBottom = dBaseline;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty()) continue;
        const QRectF rcInk = fm.tightBoundingRect(lines[i]);
        dInkTop = std::min(dInkTop, dBaseline + i * dStep + rcInk.top());
        dInkBottom = std::max(dInkBottom, dBaseline + i * dStep + rcInk.bottom());
    }
    const qreal dOver = std::max<qreal>(0, nTop - dInkTop) + std::max<qreal>(0, dInkBottom - nBottom);
    // Whole pixels cut off: the ink boxes are rounded out to pixels already.
    return static_cast<int>(std::floor(dOver));
}

// Lines laid out as Qt draws a text block: line boxes of ascent + descent stepped at the line
// spacing, the block at the top, centred or at the bottom of the rectangle.
int BlockInkOverflow(const QStringList& lines, const QFont& font, const QRect& rc, Qt::Alignment align) {
    const QFontMetricsF fm(font);
    const qreal dBlock = (lines.size() - 1) * fm.lineSpacing() + fm.ascent() + fm.descent();
    qreal dTop = rc.top();
    if (align & Qt::AlignVCenter)
        dTop = rc.top() + (rc.height() - dBlock) / 2;
    else if (align & Qt::AlignBottom)
        dTop = rc.top() + rc.height() - dBlock;
    return InkOverflow(lines, font, dTop + fm.ascent(), fm.lineSpacing(), rc.top(), rc.top() + rc.height());
}

// Controls the program never shows: hidden 10 x 10 placeholders at the origin that only route
// commands (OK and Cancel of pages, the graph shortcuts of the main menu).
bool IsCommandRoute(const platform::stDLGCONTROL& c) {
    return c.HasFlag("HIDDEN") && c.x == 0 && c.y == 0 && c.cx == 10 && c.cy == 10;
}

// The overflow of one control's caption, or nothing when it fits: the widest line against the
// width the control leaves its text, the glyphs against the height.
std::optional<stOVERFLOW> MeasureControl(int nDialog, int nControl, QWidget* pItem) {
    const QFont font = pItem->font();
    const QFontMetricsF fm(font);
    QString strText;
    int nAreaWidth = 0;
    stTEXTEXTENT extent;
    int nHigh = 0;
    if (auto* pPicture = qobject_cast<CButtonST*>(pItem)) {
        // The picture button wraps its caption in the area beside or below the icon and centres
        // the lines there, stepped at 1.2 em at most; the ink must stay inside the raised border.
        strText = PlainCaption(pPicture->text());
        const QRect rcArea = pPicture->CaptionRect();
        nAreaWidth = rcArea.width();
        extent = TextExtent(strText, font, rcArea.width());
        const qreal dEm = std::max<qreal>(
            1.0, font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * pItem->logicalDpiY() / 72.0);
        const qreal dStep = std::min(fm.lineSpacing(), std::ceil(dEm * 1.2));
        const qreal dTop = rcArea.top() + (rcArea.height() - extent.lines.size() * dStep) / 2;
        const qreal dBaseline = dTop + (dStep + dEm) / 2 - fm.descent() * 0.5;
        nHigh = InkOverflow(extent.lines, font, dBaseline, dStep, 2, pPicture->height() - 2);
    } else if (auto* pLabel = qobject_cast<QLabel*>(pItem)) {
        strText = pLabel->text();
        const QRect rcArea = pLabel->contentsRect();
        nAreaWidth = rcArea.width();
        extent = TextExtent(strText, font, pLabel->wordWrap() ? rcArea.width() : 0);
        // A label lays its lines out as boxes from the top, or in the middle; the boxes must fit.
        const qreal dBlock = (extent.lines.size() - 1) * fm.lineSpacing() + fm.height();
        nHigh = static_cast<int>(std::ceil(dBlock - 0.01)) - rcArea.height();
    } else if (auto* pGroup = qobject_cast<QGroupBox*>(pItem)) {
        strText = PlainCaption(pGroup->title());
        QStyleOptionGroupBox option;
        option.initFrom(pGroup);
        option.text = pGroup->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect rcLabel =
            pGroup->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, pGroup);
        // The title starts where the style puts it and may run to the frame's right edge.
        nAreaWidth = pGroup->width() - rcLabel.left();
        extent = TextExtent(strText, font, 0);
    } else if (auto* pButton = qobject_cast<QAbstractButton*>(pItem)) {
        strText = PlainCaption(pButton->text());
        QStyleOptionButton option;
        option.initFrom(pButton);
        option.text = pButton->text();
        QStyle* pStyle = pButton->style();
        QRect rcArea;
        if (qobject_cast<QCheckBox*>(pButton) || qobject_cast<QRadioButton*>(pButton)) {
            // The text starts after the indicator and its spacing, as the style places them.
            const bool bCheck = qobject_cast<QCheckBox*>(pButton) != nullptr;
            rcArea = pStyle->subElementRect(bCheck ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents,
                                            &option, pButton);
        } else {
            // The label of a push button keeps half the style's button margin on either side.
            const int nMargin = pStyle->pixelMetric(QStyle::PM_ButtonMargin, &option, pButton) / 2;
            rcArea = pStyle->subElementRect(QStyle::SE_PushButtonContents, &option, pButton)
                         .adjusted(nMargin, 0, -nMargin, 0);
        }
        nAreaWidth = rcArea.width();
        extent = TextExtent(strText, font, 0);
        // The lines are centred on the control.
        nHigh =
            BlockInkOverflow(extent.lines, font, QRect(0, 0, pButton->width(), pButton->height()), Qt::AlignVCenter);
    } else {
        return std::nullopt;  // edits, lists, frames and custom areas carry no caption of ours
    }
    if (strText.trimmed().isEmpty()) return std::nullopt;
    const int nWide = extent.nWidth - nAreaWidth;
    if (nWide <= 0 && nHigh <= 0) return std::nullopt;
    return stOVERFLOW{nDialog, nControl, std::max(nWide, 0), std::max(nHigh, 0), strText};
}

// Every captioned control of a built dialog that the user can see, except the command routes.
std::vector<stOVERFLOW> CheckCaptions(const CDialogBase& dlg) {
    std::vector<stOVERFLOW> overflows;
    const platform::stDLGTEMPLATE* pTemplate = dlg.Template();
    if (!pTemplate) return overflows;
    for (const platform::stDLGCONTROL& c : pTemplate->controls) {
        if (IsCommandRoute(c)) continue;
        QWidget* pItem = dlg.GetDlgItem(c.nId);
        if (!pItem || !pItem->isVisibleTo(&dlg)) continue;
        if (std::optional<stOVERFLOW> o = MeasureControl(pTemplate->nId, c.nId, pItem)) overflows.push_back(*o);
    }
    return overflows;
}

std::string Describe(const std::vector<stOVERFLOW>& overflows, const char* pszLang) {
    std::ostringstream out;
    for (const stOVERFLOW& o : overflows)
        out << "template " << o.nDialog << " control " << o.nControl << " " << pszLang << ": " << o.nWide
            << " px too wide, " << o.nHigh << " px too high: \"" << o.strText.toStdString() << "\"\n";
    return out.str();
}

// The checker itself: a caption that cannot fit is found and measured, one that fits is not. The
// dialog font is IPAGothic at 9 points, 12 pixels: 6 pixels a Latin letter, 12 a kanji.
TEST(LayoutCheck, FindsACaptionThatDoesNotFit) {
    std::string strError;
    auto pModule = platform::CResourceModule::Parse(
        "DIALOG 9000 0 0 200 200 \"Test\"\n"
        "  CONTROL 1 STATIC 0 0 60 10 \"Configuration for CO2 conversion rate\"\n"  // three lines in 90 px
        "  CONTROL 2 BUTTON 0 20 100 14 \"Fits\"\n"
        "  CONTROL 3 BUTTON 0 40 20 14 \"A long push button\"\n"
        "  CONTROL 4 CHECKBOX 0 60 100 12 \"Select all\"\n"
        "  CONTROL 5 RADIO 0 80 60 12 \"Digital conversion\"\n"  // 108 px of text, 90 px of radio
        "  CONTROL 6 BUTTON 0 0 10 10 \"Command route\" HIDDEN\n"
        "  CONTROL 7 STATIC 0 100 10 10 \"Never shown\" HIDDEN\n"
        // 105 px wide, 99 px of caption: eight kanji fit, the ninth would stand alone
        "  CONTROL 8 BUTTON 0 110 70 30 \"料金換算係数の設定\" PICTURE\n"
        // 75 px wide, 69 px of caption: five and four kanji on two lines of 13 px
        "  CONTROL 9 BUTTON 0 150 50 30 \"料金換算係数の設定\" PICTURE\n"
        "END\n",
        &strError);
    ASSERT_NE(pModule, nullptr) << strError;
    platform::SetCurrentResources(pModule);
    CDialogBase dlg(9000);
    ASSERT_TRUE(dlg.Build());
    const std::vector<stOVERFLOW> overflows = CheckCaptions(dlg);
    platform::SetCurrentResources(nullptr);
    ASSERT_EQ(overflows.size(), 4u) << Describe(overflows, "enu");
    EXPECT_EQ(overflows[0].nControl, 1);
    EXPECT_EQ(overflows[0].nWide, 0);  // it wraps, so it is too high rather than too wide ...
    EXPECT_GT(overflows[0].nHigh, 0);
    EXPECT_EQ(overflows[1].nControl, 3);  // ... a push button does not wrap
    EXPECT_GT(overflows[1].nWide, 0);
    EXPECT_EQ(overflows[2].nControl, 5);  // the indicator and its spacing take their share
    EXPECT_GT(overflows[2].nWide, 18);
    EXPECT_EQ(overflows[3].nControl, 8);  // 108 px of caption in 99 px
    EXPECT_EQ(overflows[3].nWide, 9);
    EXPECT_EQ(overflows[3].nHigh, 0);
}

struct stLANGCASE {
    int nLanguage;
    const char* pszRegistryName;
    const char* pszCode;
    const char* pszExitQuestion;  // string 51
    const char* pszGraphButton;   // 1003
    const char* pszMenuTitle;     // the first popup of the menu bar
};

// The program started in one language with the language modules of the build, on settings that
// register the three languages, with the sample data of 30 April to 3 May 2024 ("now" 3 May 12:00)
// in its data folder.
class LanguageLayoutTest : public guitest::CAppTest, public ::testing::WithParamInterface<stLANGCASE> {
protected:
    ~LanguageLayoutTest() override { m_pApp.reset(); }  // before the clock runs again

    void StartApp() {
        StartIn(GetParam().pszRegistryName);
        WriteSampleData(false);
    }

    testsupport::CFixedClock m_clock{2024, 5, 3, 12, 0, 5};
};

// Measures a built dialog and every page inside it; notes the templates measured.
class CMeasure {
public:
    void Add(CDialogBase& dlg, std::initializer_list<CDialogBase*> pages = {}) {
        std::vector<CDialogBase*> all{&dlg};
        for (CDialogBase* pPage : dlg.findChildren<CDialogBase*>()) all.push_back(pPage);
        for (CDialogBase* pPage : pages)
            if (pPage) all.push_back(pPage);
        std::set<const CDialogBase*> seen;
        for (CDialogBase* pDlg : all) {
            if (!seen.insert(pDlg).second || !pDlg->Template()) continue;
            m_setTemplates.insert(pDlg->Template()->nId);
            for (const stOVERFLOW& o : CheckCaptions(*pDlg))
                if (m_setReported.insert({o.nDialog, o.nControl, o.strText}).second) m_overflows.push_back(o);
        }
    }
    std::set<int> m_setTemplates;
    std::vector<stOVERFLOW> m_overflows;

private:
    std::set<std::tuple<int, int, QString>> m_setReported;
};

// Every dialog as the program builds it, with its class's fonts, icons and places, in the states
// that show different controls: the condition dialogs from the menu and from the graph window's
// Change buttons (period or numbers only), the favorites panel, the number page in its three
// layouts, the comparative dialog in its three patterns, and the graph window with its four
// header panels for electric power, count and digital values, the three intervals of a day, a
// month and a year.
void MeasureEveryDialog(CLumetraApp& app, CMeasure& measure) {
    const condition::stCONDFOLDERS folders{app.m_settings.dataPath, app.m_settings.startDir};
    auto build = [&](CDialogBase& dlg, std::initializer_list<CDialogBase*> pages = {}) {
        if (!dlg.Build()) {
            ADD_FAILURE() << "template " << dlg.TemplateId() << " does not build";
            return false;
        }
        measure.Add(dlg, pages);
        return true;
    };
    {
        CAboutDlg about;
        build(about);
        CAppSettingDlg option;
        build(option);
        CSelDirDlg folder(nullptr, app.m_settings.dataPath, QString::fromStdString(platform::LoadStr(247)),
                          QString::fromStdString(platform::LoadStr(63)),
                          QString::fromStdString(platform::LoadStr(248)));
        build(folder);
        CSelDevDlg device(nullptr, "MTR0001");
        build(device);
        CSetCO2Prm co2;
        build(co2);
        CSetCurrPrm price;
        build(price);
        CTariffDlg tariff;
        build(tariff);
        CProgressDlg progress(nullptr, QString::fromStdString(graph::GraphString(graph::IDS_LOADING_CAPTION)),
                              QString::fromStdString(graph::GraphString(graph::IDS_LOADING_TEXT)));
        build(progress);
        CSelDblPtnDlg pattern;
        build(pattern);
        CSelLX50AUnit unit(nullptr, 0xFFFF, 11, folders.Base());
        build(unit);
        CExUnitUnknown unknown;
        build(unknown);
    }
    {
        CSelGraphSgl single(nullptr, condition::EditMode::All, logdata::TermType::Day, nullptr, folders);
        if (build(single,
                  {single.PageNo(), single.PageDate(), single.PageDate() ? single.PageDate()->Calendar() : nullptr})) {
            single.SetFavoriteMode(true);
            measure.Add(single, {single.PageFavorite()});
            for (int nLayout : {0, 1, 2}) {
                CPageSelNo page(&single, {1, 2, 11, 12, 13, 25, 37}, condition::FavoriteTable{}, nullptr, "",
                                single.m_byDevModel, folders, nLayout);
                page.Create(&single);
                measure.Add(page);
            }
        }
    }
    // The Change buttons of the graph window open them on a condition, for its period or its numbers.
    logdata::stGRAPHCOND cond = logdata::stGRAPHCOND::Fresh(platform::CClock::Now());
    cond.wSelect[1] = 1;
    for (condition::EditMode eMode : {condition::EditMode::Period, condition::EditMode::Numbers}) {
        CSelGraphSgl single(nullptr, eMode, logdata::TermType::Day, &cond, folders);
        build(single, {single.PageNo(), single.PageDate()});
    }
    for (int nPattern : {1, 2, 3}) {
        for (condition::EditMode eMode :
             {condition::EditMode::All, condition::EditMode::Period, condition::EditMode::Numbers}) {
            const logdata::stGRAPHCOND* pCond = eMode != condition::EditMode::All ? &cond : nullptr;
            CSelGraphDbl compare(nullptr, eMode, logdata::TermType::Day, testsupport::Pattern(nPattern), pCond, pCond,
                                 folders);
            if (build(compare))
                measure.Add(compare, {compare.PageNo(0), compare.PageNo(1), compare.PageDate(0), compare.PageDate(1)});
        }
    }
    graph::stGRAPHSETTINGS settings;
    settings.load.strDataPath = app.m_settings.dataPath;
    settings.load.strStartDir = app.m_settings.startDir;
    settings.strCurrencyUnit = platform::LoadStr(11);
    settings.nLanguage = app.m_settings.language;
    struct stWINDOWCASE {
        logdata::TermType eTerm;
        logdata::DataKind eKind;
        logdata::IntervalKind eInterval;
    };
    using logdata::DataKind;
    using logdata::IntervalKind;
    using logdata::TermType;
    const stWINDOWCASE windows[] = {
        {TermType::Day, DataKind::Power, IntervalKind::Min60},
        {TermType::Day, DataKind::Count, IntervalKind::Min60},
        {TermType::Day, DataKind::Digital, IntervalKind::Min60},
        {TermType::Day, DataKind::Power, IntervalKind::Min30},
        {TermType::Day, DataKind::Power, IntervalKind::Min15},
        {TermType::Month, DataKind::Power, IntervalKind::Min60},
        {TermType::Year, DataKind::Count, IntervalKind::Min60},
    };
    for (const stWINDOWCASE& w : windows) {
        for (int nPattern : {0, 1, 2, 3}) {
            // Condition 1 the LX30-A meters 01 and 02 (hourly) or, for a finer interval, the LX50-A 11.
            const bool bFine = w.eInterval != IntervalKind::Min60;
            logdata::stGRAPHCOND cond1, cond2;
            cond1.nYear = cond2.nYear = 2024;
            cond1.nMonth = cond2.nMonth = 5;
            cond1.nDay = 2;
            cond2.nDay = nPattern == 1 ? 2 : 1;
            cond1.nIntervalKind = cond2.nIntervalKind = w.eInterval;
            cond1.nDataKind = cond2.nDataKind = w.eKind;
            cond1.nGraphType = cond2.nGraphType =
                w.eKind == DataKind::Power ? logdata::GraphType::Bar : logdata::GraphType::Line;
            if (bFine) {
                cond1.wSelect[11] = 1;
            } else {
                cond1.wSelect[1] = cond1.wSelect[2] = 1;
            }
            cond2.wSelect[nPattern == 2 ? (bFine ? 11 : 1) : 12] = 1;
            if (nPattern == 2) cond2.wSelect = cond1.wSelect;
            logdata::DevModelTable byDevModel{};
            byDevModel[1] = byDevModel[2] = 1;
            byDevModel[11] = byDevModel[12] = 2;
            condition::ConditionEdit edit =
                testsupport::GraphConditions(w.eTerm, cond1, nPattern ? &cond2 : nullptr, nPattern);
            edit.devModels = byDevModel;
            graph::CGraphDlg window(nullptr, edit, settings);
            build(window, {window.Panel(testsupport::Pattern(0)), window.Panel(testsupport::Pattern(1)),
                           window.Panel(testsupport::Pattern(2)), window.Panel(testsupport::Pattern(3))});
        }
    }
}

TEST_P(LanguageLayoutTest, StartsInTheLanguageAndEveryCaptionFits) {
    const stLANGCASE& c = GetParam();
    StartApp();
    ASSERT_EQ(m_pApp->m_settings.language, c.nLanguage);

    CMeasure measure;
    QString strGraph, strMenu;
    m_responder.Expect(QString::fromUtf8(c.pszExitQuestion), IDYES);
    m_script.Expect(CLumetraDlg::IDD, [&](CDialogBase& menu) {
        strGraph = menu.GetDlgItemText(CLumetraDlg::IDC_GRAPH);
        strMenu = testsupport::MenuTitle(menu);
        // The menu as it is on the screen, then every other dialog.
        measure.Add(menu);
        MeasureEveryDialog(*m_pApp, measure);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    m_pApp->RunMenuLoop();
    EXPECT_EQ(strGraph, QString::fromUtf8(c.pszGraphButton));
    EXPECT_EQ(strMenu, QString::fromUtf8(c.pszMenuTitle));
    // Every template of the program was measured in its class.
    std::vector<int> missing;
    for (int nId : platform::CResourceModule::English()->DialogIds())
        if (!measure.m_setTemplates.count(nId)) missing.push_back(nId);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
    // No caption is cut off, in any dialog.
    EXPECT_TRUE(measure.m_overflows.empty()) << Describe(measure.m_overflows, c.pszCode);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageLayoutTest,
    ::testing::Values(stLANGCASE{LANG_ENGLISH, "English", "enu", "Finishing.OK?", "Create a graph", "&Menu"},
                      stLANGCASE{LANG_JAPANESE, "Japanese", "jpn", "終了します。よろしいですか？", "グラフ作成",
                                 "メニュー(&M)"},
                      stLANGCASE{LANG_CHINESE, "Chinese", "chs", "确定要退出吗？", "创建图表", "菜单(&M)"}),
    [](const ::testing::TestParamInfo<stLANGCASE>& info) { return std::string(info.param.pszCode); });

}  // namespace
