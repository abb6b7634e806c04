/*
 * Turns the face names and sizes that dialogs ask for into QFonts. SubstituteFontFace maps two
 * faces to replacements and any face that is not installed to the fallback. ApplyFace lists the
 * chosen face first with the fallback after it. SetLanguageFont builds a point font, and
 * SetBoldFont reworks a control's own font by weight, face and pixel height.
 */
#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

const char* const kFallbackFace = "DejaVu Sans";

bool IsInstalled(const QString& strFace) {
    // Without an application object the font database cannot be asked; trust the table then.
    if (!QGuiApplication::instance()) return true;
    return QFontDatabase::hasFamily(strFace);
}

void ApplyFace(QFont& font, const QString& strFace) {
    QString strReal = SubstituteFontFace(strFace);
    // With the fallback second in the family list, glyphs missing from the chosen face are drawn
    // from it.
    font.setFamilies(QStringList{strReal, QString::fromLatin1(kFallbackFace)});
}

}  // namespace

QString SubstituteFontFace(const QString& strFace) {
    QString strReal = strFace;
    if (strFace.compare(QLatin1String("MS UI Gothic"), Qt::CaseInsensitive) == 0)
        strReal = QStringLiteral("IPAGothic");
    else if (strFace.compare(QLatin1String("NSimSun"), Qt::CaseInsensitive) == 0)
        strReal = QStringLiteral("AR PL UMing CN");
    // An empty face also ends here. Without an application object IsInstalled answers true, so a
    // named face is kept unchecked.
    if (strReal.isEmpty() || !IsInstalled(strReal)) strReal = QString::fromLatin1(kFallbackFace);
    return strReal;
}

bool SetLanguageFont(QWidget* pControl, QFont* pFont, int nSize, const QString& strFace) {
    if (!pFont) return false;
    QFont font;
    ApplyFace(font, strFace.isEmpty() ? QStringLiteral("MS UI Gothic") : strFace);
    font.setPointSize(nSize <= 0 ? 9 : nSize);
    *pFont = font;
    if (pControl) pControl->setFont(font);
    return true;
}

void FitCellHeight(QFont& font, int nCell) {
    const int nSize = std::max(1, nCell);
    font.setPixelSize(nSize);
    // One correction, not repeated: for nCell 16, a face whose height at 16 pixels is 19 gets
    // 16*16/19 = 13.47, so 13 pixels.
    const int nHeight = QFontMetrics(font).height();
    if (nHeight > 0 && nHeight != nSize)
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(double(nSize) * nSize / nHeight))));
}

bool SetBoldFont(QWidget* pControl, QFont* pFont, int nSize, const QString& strFace, int nWeight) {
    if (!pControl || !pFont) return false;
    QFont font = pControl->font();
    // 0 is "any weight", which renders as normal.
    int nQtWeight = nWeight <= 0 ? 400 : std::min(nWeight, 1000);
    font.setWeight(static_cast<QFont::Weight>(nQtWeight));
    // The face is cut to 31 characters before substitution.
    if (!strFace.isEmpty()) ApplyFace(font, strFace.left(31));
    // A negative size is taken as the character height itself, and 0 keeps the control's size.
    if (nSize < 0) {
        font.setPixelSize(-nSize);  // a character height
    } else if (nSize > 0) {
        FitCellHeight(font, nSize);
    }
    *pFont = font;
    pControl->setFont(font);
    return true;
}
