/*
 * The header panel above the graph, built from a dialog template chosen by the comparison kind,
 * with up to two condition blocks (0 and 1) whose controls are found by role through RoleId.
 * CreateControl turns template entries into picture controls or bottom-aligned figure labels.
 * OnInitDialog sets fonts, colours, buttons and empty texts, and the graph window then fills each
 * block with SetCondText, SetTotals and SetDemand. SetTotals and SetDemand read the per-block
 * m_nDataKind and m_nGraphType together with m_dPrice and m_strCurrencyUnit, so these must be set
 * before figures are shown. OnCommand routes button ids to the callbacks m_fnPrevNext,
 * m_fnChangeNumbers and m_fnBusy, any of which may be unset.
 */
#include "graph/qt/HeaderPanel.h"

#include <QLabel>
#include <QPushButton>

#include "graph/DemandText.h"
#include "graph/GraphDef.h"
#include "graph/GraphText.h"
#include "graph/HeaderText.h"
#include "graph/qt/PanelPicture.h"
#include "platform/ResourceModule.h"
#include "ui/Accessibility.h"
#include "ui/AccessibleStrings.h"
#include "ui/Fonts.h"
#include "ui/UiContext.h"
#include "ui/XPStyleButtonST.h"

namespace graph {

namespace {

QString Q(const std::string& str) {
    return QString::fromStdString(str);
}

// "Caption value unit" as one name; parts that are empty are left out.
QString FigureName(std::initializer_list<QString> parts) {
    // Each part is reduced to one line first, and parts that end up empty are skipped; {"Count",
    // "12", ""} gives "Count 12" with no trailing space.
    QStringList words;
    for (const QString& str : parts)
        if (!OneLineName(str).isEmpty()) words << OneLineName(str);
    return words.join(QLatin1Char(' '));
}

// Roles of the texts written in white on the orange and grey pictures.
constexpr HeaderRole kWhiteRoles[] = {
    HeaderRole::EnergyInteger, HeaderRole::EnergyFraction, HeaderRole::CO2Amount,       HeaderRole::CO2Spare,
    HeaderRole::CountTotal,    HeaderRole::DigitalInteger, HeaderRole::DigitalFraction, HeaderRole::ChargeLabel,
    HeaderRole::ChargeAmount,  HeaderRole::ChargeSpare,    HeaderRole::Currency};

// Every role SetTotals shows or hides.
constexpr HeaderRole kTotalsRoles[] = {
    HeaderRole::EnergyPanel,     HeaderRole::AmountPanel,      HeaderRole::CountPanel,    HeaderRole::CountLinePanel,
    HeaderRole::DigitalPanel,    HeaderRole::DigitalLinePanel, HeaderRole::EnergyInteger, HeaderRole::EnergyFraction,
    HeaderRole::CO2Amount,       HeaderRole::CO2Spare,         HeaderRole::CountTotal,    HeaderRole::DigitalInteger,
    HeaderRole::DigitalFraction, HeaderRole::ChargeLabel,      HeaderRole::ChargeAmount,  HeaderRole::ChargeSpare,
    HeaderRole::Currency};

}  // namespace

// The comparison makes a round trip through its code; a code that maps to no comparison falls back
// to Single.
CHeaderPanel::CHeaderPanel(condition::Comparison eComparison, QWidget* pParent)
    : CDialogBase(HeaderTemplateId(eComparison), pParent),
      m_eComparison(condition::ComparisonFromCode(logdata::Code(eComparison)).value_or(condition::Comparison::Single)) {
}

QWidget* CHeaderPanel::RoleItem(HeaderRole eRole, int nCond) const {
    // A role with no control in this template has id 0 and gives nullptr, so every caller checks
    // the result.
    const int nId = RoleId(eRole, nCond);
    return nId != 0 ? GetDlgItem(nId) : nullptr;
}

QWidget* CHeaderPanel::CreateControl(const platform::stDLGCONTROL& control, QWidget* pParent) {
    // A CUSTOM control with a BITMAP flag becomes a picture whose bitmap number is read from that
    // flag; a non-numeric value reads as 0.
    const std::string strBitmap = control.FlagValue("BITMAP");
    if (control.strClass == "CUSTOM" && !strBitmap.empty())
        return new CPanelPicture(std::atoi(strBitmap.c_str()), pParent);
    QWidget* pWidget = CDialogBase::CreateControl(control, pParent);
    if (auto* pLabel = qobject_cast<QLabel*>(pWidget)) {
        // Figures stand on one line, at the foot of their place, so integer and fraction share a baseline.
        if (control.HasFlag("BOTTOM")) {
            pLabel->setWordWrap(false);
            // The horizontal alignment is kept and only the vertical part is replaced with bottom.
            pLabel->setAlignment((pLabel->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignBottom);
        }
    }
    return pWidget;
}

bool CHeaderPanel::OnInitDialog() {
    // The titles' tooltips start empty.
    for (int k = 0; k < 2; ++k)
        if (QWidget* pTitle = RoleItem(HeaderRole::Title, k)) pTitle->setToolTip(QString());
    // Fonts; white texts on the coloured panels, the condition labels in their condition's colour.
    MakeFonts();
    // Both block indices are visited whatever CondCount is, because RoleItem returns nullptr for
    // controls that are absent.
    for (int k = 0; k < 2; ++k) {
        for (HeaderRole eRole : kWhiteRoles) {
            if (QWidget* pItem = RoleItem(eRole, k)) {
                QPalette pal = pItem->palette();
                pal.setColor(QPalette::WindowText, Qt::white);
                pItem->setPalette(pal);
            }
        }
        if (QWidget* pLabel = RoleItem(HeaderRole::CondLabel, k)) {
            QPalette pal = pLabel->palette();
            // The first condition's label is blue and the second's is green.
            pal.setColor(QPalette::WindowText, k == 0 ? QColor(0, 0, 255) : QColor(0, 192, 0));
            pLabel->setPalette(pal);
        }
    }
    SetupButtons();
    // Empty blocks in the energy layout until the window fills them.
    for (int k = 0; k < CondCount(); ++k) {
        SetCondText(TermType::Day, k, nullptr);
        // Zero totals still run SetTotals' visibility pass for the block's current data kind and
        // graph type.
        SetTotals(k, 0, 0);
    }
    return true;
}

void CHeaderPanel::MakeFonts() {
    const QString strFace = CUiContext::LanguageFace();
    const QString strGothic = QStringLiteral("MS UI Gothic");
    const bool bEnglish = CUiContext::Language() == 1;
    // make takes the first control that exists among the roles, in either block, as the base of
    // the font: the language font at 9, then bold at nHeight with weight 700. If no control exists
    // or either step fails, none of the roles' fonts change; otherwise the font goes to every
    // control of those roles in both blocks.
    auto make = [&](QFont* pFont, int nHeight, const QString& strFontFace, std::initializer_list<HeaderRole> roles) {
        QWidget* pFirst = nullptr;
        for (HeaderRole eRole : roles) {
            for (int k = 0; k < 2 && !pFirst; ++k) pFirst = RoleItem(eRole, k);
        }
        if (!pFirst || !SetLanguageFont(pFirst, pFont, 9, strFontFace)) return;
        if (!SetBoldFont(pFirst, pFont, nHeight, strFontFace, 700)) return;
        for (HeaderRole eRole : roles) {
            for (int k = 0; k < 2; ++k)
                if (QWidget* pItem = RoleItem(eRole, k)) pItem->setFont(*pFont);
        }
    };
    make(&m_fontLabel, 16, strFace,
         {HeaderRole::LabelNo, HeaderRole::LabelPeriod, HeaderRole::FavoriteLabel, HeaderRole::NumberList,
          HeaderRole::CondLabel});
    make(&m_fontTitle, 30, strFace, {HeaderRole::Title, HeaderRole::PeriodText});
    // Button captions use 14 in English and 16 otherwise.
    make(&m_fontButton, bEnglish ? 14 : 16, strFace,
         {HeaderRole::Previous, HeaderRole::Next, HeaderRole::ChangeNumbers, HeaderRole::ChangePeriod});
    // The large figures use the fixed Gothic face rather than the language face.
    make(&m_fontTotal, 48, strGothic, {HeaderRole::EnergyInteger, HeaderRole::CountTotal, HeaderRole::DigitalInteger});
    make(&m_fontFraction, 28, strGothic, {HeaderRole::EnergyFraction, HeaderRole::DigitalFraction});
    make(&m_fontAmount, 22, strGothic, {HeaderRole::CO2Amount, HeaderRole::ChargeAmount});
    make(&m_fontSpare, 18, strGothic, {HeaderRole::CO2Spare, HeaderRole::ChargeSpare});
    make(&m_fontCurrency, 16, strFace, {HeaderRole::Currency});
    make(&m_fontChargeLabel, 12, strFace, {HeaderRole::ChargeLabel});
}

void CHeaderPanel::SetupButtons() {
    for (int k = 0; k < 2; ++k) {
        for (HeaderRole eRole :
             {HeaderRole::Previous, HeaderRole::Next, HeaderRole::ChangeNumbers, HeaderRole::ChangePeriod}) {
            auto* pButton = qobject_cast<CXPStyleButtonST*>(RoleItem(eRole, k));
            if (!pButton) continue;
            // All header buttons share the panel's one m_theme.
            pButton->SetThemeHelper(&m_theme);
            pButton->SetBorderMode(3);
            pButton->DrawAsToolbar(false);
            // Neither flag is set, so none of these buttons becomes the dialog's default button.
            pButton->setAutoDefault(false);
            pButton->setDefault(false);
            if (eRole == HeaderRole::Previous) {
                pButton->SetIcon(158);
                pButton->SetAlign(CButtonST::ST_ALIGN_HORIZ);
            } else if (eRole == HeaderRole::Next) {
                pButton->SetIcon(157);
                pButton->SetAlign(CButtonST::ST_ALIGN_HORIZ_RIGHT);
            } else {
                // Both say "Change": the name tells what each changes.
                const bool bNumbers = eRole == HeaderRole::ChangeNumbers;
                pButton->setAccessibleName(
                    BlockName(k, AccessibleText(bNumbers ? IDS_ACC_CHANGE_NUMBERS : IDS_ACC_CHANGE_PERIOD)));
                pButton->setAccessibleDescription(
                    AccessibleText(bNumbers ? IDS_ACC_CHANGE_NUMBERS_HELP : IDS_ACC_CHANGE_PERIOD_HELP));
            }
        }
    }
}

QString CHeaderPanel::BlockName(int nCond, const QString& strName) const {
    // The second block repeats the first one's controls: its names say so.
    if (nCond != 1 || CondCount() != 2) return strName;
    return AccessibleText(IDS_ACC_OF_CONDITION, {strName, QStringLiteral("2")});
}

void CHeaderPanel::WriteText(int nId, const QString& strText) {
    QWidget* pItem = nId != 0 ? GetDlgItem(nId) : nullptr;
    if (!pItem) return;
    // The item's visibility is restored after the text changes, so a hidden item stays hidden.
    const bool bShown = !pItem->isHidden();
    pItem->hide();
    SetDlgItemText(nId, strText);
    if (bShown) pItem->show();
}

void CHeaderPanel::SetMoveButtons(TermType nTermType, int nPreviousId, int nNextId, bool bEnablePrevious,
                                  bool bEnableNext) {
    const stMOVECAPTIONS captions = MoveButtonCaptions(nTermType);
    SetDlgItemText(nPreviousId, Q(captions.strPrevious));
    SetDlgItemText(nNextId, Q(captions.strNext));
    // The block is found by comparing the id with block 1's Previous id; any other id counts as
    // block 0.
    const int k = nPreviousId == RoleId(HeaderRole::Previous, 1) ? 1 : 0;
    if (QWidget* p = GetDlgItem(nPreviousId)) p->setAccessibleName(BlockName(k, OneLineName(Q(captions.strPrevious))));
    if (QWidget* p = GetDlgItem(nNextId)) p->setAccessibleName(BlockName(k, OneLineName(Q(captions.strNext))));
    if (QWidget* p = GetDlgItem(nPreviousId)) p->setEnabled(bEnablePrevious);
    if (QWidget* p = GetDlgItem(nNextId)) p->setEnabled(bEnableNext);
}

QString CHeaderPanel::TitleTooltip(int nCond) const {
    QWidget* pTitle = RoleItem(HeaderRole::Title, nCond);
    return pTitle ? pTitle->toolTip() : QString();
}

void CHeaderPanel::SetCondText(TermType nTermType, int nCond, const logdata::stGRAPHCOND* pCond) {
    // Any nCond other than 1 is treated as block 0.
    const int k = nCond == 1 ? 1 : 0;
    // The periods comparison has no numbers row for its second condition.
    const bool bNumbers = !(m_eComparison == condition::Comparison::SameNumbers && k == 1);
    if (bNumbers) {
        // pCond may be null, as it is from OnInitDialog.
        const stNUMBERTEXTS texts = NumberTexts(pCond);
        WriteText(HeaderRole::FavoriteLabel, k, Q(texts.strLabel));
        WriteText(HeaderRole::Title, k, Q(texts.strTitle));
        QWidget* pTitle = RoleItem(HeaderRole::Title, k);
        QWidget* pList = RoleItem(HeaderRole::NumberList, k);
        if (pTitle && pList) {
            // The title takes the list's place too; the list itself stays empty.
            QRect rc = pTitle->geometry();
            rc.setRight(pList->geometry().right());
            pTitle->setGeometry(rc);
        }
        WriteText(HeaderRole::NumberList, k, QString());
        if (pTitle) {
            QString strTip = Q(texts.strTooltip);
            // CRLF pairs become plain newlines in the tooltip.
            strTip.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            pTitle->setToolTip(strTip);
        }
    }
    // The period text is written only where the template does not hide it.
    if (!HiddenByTemplate(HeaderRole::PeriodText, k))
        WriteText(HeaderRole::PeriodText, k, Q(PeriodText(nTermType, pCond, m_nLanguage)));
}

void CHeaderPanel::SetAmountText(double dValue, HeaderRole eAmount, HeaderRole eSpare, int nCond, int nDecimals) {
    QWidget* pAmount = RoleItem(eAmount, nCond);
    QWidget* pSpare = RoleItem(eSpare, nCond);
    if (pAmount && pSpare) {
        // setRight sets an absolute edge, so repeated calls give the same widened amount and the
        // spare control stays hidden.
        QRect rc = pAmount->geometry();
        rc.setRight(pSpare->geometry().right() + 5);
        pAmount->setGeometry(rc);
        pSpare->hide();
    }
    WriteText(RoleId(eAmount, nCond), Q(AmountText(dValue, nDecimals)));
}

void CHeaderPanel::SetTotals(int nCond, double dTotal, double dCO2) {
    const int k = nCond == 1 ? 1 : 0;
    // The block's data kind and graph type decide which panels and figures appear.
    const DataKind nKind = m_nDataKind[k];
    const GraphType nType = m_nGraphType[k];
    for (HeaderRole eRole : kTotalsRoles) {
        QWidget* pItem = RoleItem(eRole, k);
        if (!pItem) continue;
        // An item is shown only if the template does not hide it and HeaderTotalsShows allows it
        // for this kind and type.
        pItem->setVisible(!HiddenByTemplate(eRole, k) && HeaderTotalsShows(eRole, nKind, nType));
    }
    auto shows = [&](HeaderRole eRole) { return HeaderTotalsShows(eRole, nKind, nType); };
    // Each figure is read as one name: caption, value and unit ("Integrated power 243.36 kWh").
    auto nameFigure = [&](HeaderRole eRole, const QString& strName) {
        if (QWidget* pItem = RoleItem(eRole, k)) pItem->setAccessibleName(BlockName(k, strName));
    };
    auto str = [](int nId) { return Q(platform::LoadStr(nId)); };
    // The three branches are exclusive and are tried in this order, so energy figures win over
    // count and digital figures.
    if (shows(HeaderRole::EnergyInteger)) {
        const stTOTALTEXT text = TotalText(dTotal, false, 100);
        WriteText(HeaderRole::EnergyInteger, k, Q(text.strInteger));
        WriteText(HeaderRole::EnergyFraction, k, Q(text.strFraction));
        // CO2 is shown with 5 decimals and the charge with 4.
        SetAmountText(dCO2, HeaderRole::CO2Amount, HeaderRole::CO2Spare, k, 5);
        const stCHARGETEXTS charge = ChargeTexts(dTotal, m_dPrice, m_strCurrencyUnit);
        // The charge is price times total; a price of 25 and a total of 243.36 give 6084.
        SetAmountText(m_dPrice * dTotal, HeaderRole::ChargeAmount, HeaderRole::ChargeSpare, k, 4);
        WriteText(HeaderRole::ChargeLabel, k, Q(charge.strLabel));
        WriteText(HeaderRole::Currency, k, Q(charge.strCurrency));
        nameFigure(HeaderRole::EnergyInteger,
                   FigureName({str(IDS_CAPTION_ENERGY), Q(text.strInteger) + Q(text.strFraction), str(IDS_UNIT_KWH)}));
        nameFigure(HeaderRole::CO2Amount,
                   FigureName({str(IDS_CAPTION_CO2), Q(AmountText(dCO2, 5)), str(IDS_UNIT_TCO2)}));
        nameFigure(HeaderRole::ChargeAmount,
                   FigureName({Q(charge.strLabel), Q(AmountText(m_dPrice * dTotal, 4)), Q(charge.strCurrency)}));
    } else if (shows(HeaderRole::CountTotal)) {
        // Counts show only the integer part.
        const QString strTotal = Q(TotalText(dTotal, true, 100).strInteger);
        WriteText(HeaderRole::CountTotal, k, strTotal);
        nameFigure(HeaderRole::CountTotal, FigureName({str(IDS_CAPTION_COUNT), strTotal}));
    } else if (shows(HeaderRole::DigitalInteger)) {
        const stTOTALTEXT text = TotalText(dTotal, false, 1000);
        WriteText(HeaderRole::DigitalInteger, k, Q(text.strInteger));
        WriteText(HeaderRole::DigitalFraction, k, Q(text.strFraction));
        nameFigure(HeaderRole::DigitalInteger,
                   FigureName({str(IDS_CAPTION_DIGITAL), Q(text.strInteger) + Q(text.strFraction)}));
    }
}

void CHeaderPanel::SetDemand(int nCond, const logdata::stDEMANDCHARGE& demand, const logdata::stTARIFF* pTariff) {
    const int k = nCond == 1 ? 1 : 0;
    // Only Power data gets a tariff charge or a peak demand.
    const bool bPower = m_nDataKind[k] == DataKind::Power;
    // The charge of a tariff replaces total x price, with its parts as the tooltip.
    QWidget* pCharge = RoleItem(HeaderRole::ChargeAmount, k);
    if (pCharge) {
        // These are cleared first, so a block without a tariff keeps no earlier breakdown.
        pCharge->setToolTip(QString());
        pCharge->setAccessibleDescription(QString());
    }
    // Unless every condition holds, the charge written by SetTotals stays as it is.
    if (bPower && demand.tariff && pTariff && pCharge) {
        SetAmountText(demand.dCharge, HeaderRole::ChargeAmount, HeaderRole::ChargeSpare, k, 4);
        // A total of 0 is passed because only the label and currency strings are used here.
        const stCHARGETEXTS charge = ChargeTexts(0, m_dPrice, m_strCurrencyUnit);
        pCharge->setAccessibleName(
            BlockName(k, FigureName({Q(charge.strLabel), Q(AmountText(demand.dCharge, 4)), Q(charge.strCurrency)})));
        QStringList lines;
        for (const std::string& strLine :
             ChargeBreakdownLines(*pTariff, *demand.tariff, demand.peak ? &*demand.peak : nullptr))
            lines << Q(strLine);
        // The tooltip puts one part on each line; the accessible description joins them with
        // semicolons.
        pCharge->setToolTip(lines.join(QLatin1Char('\n')));
        pCharge->setAccessibleDescription(lines.join(QStringLiteral("; ")));
    }
    // The peak demand: a single graph has room right of its totals, a comparison beside each block's
    // condition label.
    const stPEAKTEXTS texts = bPower && demand.peak ? PeakDemandTexts(*demand.peak) : stPEAKTEXTS{};
    // The label is created only the first time there is a peak to show; it is a Qt child of the
    // panel.
    if (!m_pPeak[k]) {
        if (texts.strValue.empty()) return;
        m_pPeak[k] = new QLabel(this);
        m_pPeak[k]->setFont(m_fontLabel);
        m_pPeak[k]->setWordWrap(true);
        m_pPeak[k]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    QLabel* pPeak = m_pPeak[k];
    // With nothing to show, an existing label is hidden, not deleted.
    if (texts.strValue.empty()) {
        pPeak->hide();
        return;
    }
    QRect rc;
    if (m_eComparison == condition::Comparison::Single) {
        const QWidget* pEnergy = RoleItem(HeaderRole::EnergyPanel, k);
        const QWidget* pAmount = RoleItem(HeaderRole::AmountPanel, k);
        // Without the panels, the fallbacks are 4/5 of the width for the left edge, 0 for the top
        // and height - 4 for the bottom.
        const int nLeft = pEnergy ? pEnergy->geometry().right() + 12 : width() * 4 / 5;
        const int nTop = pEnergy ? pEnergy->geometry().top() : 0;
        const int nBottom = pAmount ? pAmount->geometry().bottom() : height() - 4;
        // The rectangle is at least 40 by 20; for example, a panel 1000 wide with the energy panel
        // ending at 700 gives a left edge of 712 and a width of 282.
        rc = QRect(nLeft, nTop, std::max(40, width() - nLeft - 6), std::max(20, nBottom - nTop));
        // A single graph shows value and time on two lines; a comparison shows them on one line
        // separated by a comma.
        pPeak->setText(Q(texts.strValue) + QLatin1Char('\n') + Q(texts.strWhen));
    } else {
        const QWidget* pLabel = RoleItem(HeaderRole::CondLabel, k);
        const QWidget* pBlock = RoleItem(HeaderRole::Background, k);
        const QRect rcLabel = pLabel ? pLabel->geometry() : QRect(0, height() - 24, 100, 20);
        const QWidget* pAmount = RoleItem(HeaderRole::AmountPanel, k);
        const int nRight = pBlock ? pBlock->geometry().right() - 6 : width() - 6;
        // Between the grey panels above and the block's edge below: two lines fit there, one would not.
        const int nTop = pAmount ? std::max(rcLabel.top() - 4, pAmount->geometry().bottom() + 2) : rcLabel.top() - 4;
        const int nBottom = pBlock ? pBlock->geometry().bottom() - 2 : rcLabel.bottom() + 4;
        rc = QRect(rcLabel.right() + 8, nTop, std::max(40, nRight - rcLabel.right() - 8), std::max(20, nBottom - nTop));
        pPeak->setText(Q(texts.strValue) + QStringLiteral(", ") + Q(texts.strWhen));
    }
    pPeak->setGeometry(rc);
    pPeak->setAccessibleName(BlockName(k, Q(texts.strValue) + QStringLiteral(", ") + Q(texts.strWhen)));
    // The label is raised above the template controls that share its place.
    pPeak->raise();
    pPeak->show();
}

bool CHeaderPanel::OnCommand(int nId) {
    // Both blocks are checked; m_fnPrevNext receives -1 for Previous, +1 for Next and 0 for Change
    // period.
    for (int k = 0; k < 2; ++k) {
        if (nId == RoleId(HeaderRole::Previous, k)) {
            if (m_fnPrevNext) m_fnPrevNext(k, -1);
            return true;
        }
        if (nId == RoleId(HeaderRole::Next, k)) {
            if (m_fnPrevNext) m_fnPrevNext(k, 1);
            return true;
        }
        if (nId == RoleId(HeaderRole::ChangePeriod, k)) {
            if (m_fnPrevNext) m_fnPrevNext(k, 0);
            return true;
        }
        if (nId == RoleId(HeaderRole::ChangeNumbers, k)) {
            // Not sent while the graph window loads.
            if (m_fnBusy && m_fnBusy()) return true;
            if (m_fnChangeNumbers) m_fnChangeNumbers();
            return true;
        }
    }
    // Every id counts as handled, including ids that match no button.
    return true;
}

void CHeaderPanel::OnEscapeKey() {
    // Escape does nothing unless m_fnCancel is set.
    if (m_fnCancel) m_fnCancel();
}

}  // namespace graph
