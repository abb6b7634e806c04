/*
 * Keeps the number and unit edits within their limits. AttachFilter sets the edit's length, adds
 * whole-text selection on focus, and runs a filter on each text change. The filter returns the
 * text with characters removed, and only a removal puts the text back. Text is handled as UTF-32
 * code points, so a character outside the BMP counts as one.
 */
#include "app/ConversionEdit.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

namespace {

QString FromU32(const std::u32string& str) {
    return QString::fromUcs4(str.data(), static_cast<qsizetype>(str.size()));
}

std::u32string ToU32(const QString& str) {
    const QList<uint> ucs4 = str.toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

// Selects the whole text when the edit gets the focus, after the click that gave it has placed the
// caret.
class CSelectOnFocus : public QObject {
public:
    explicit CSelectOnFocus(QLineEdit* pEdit) : QObject(pEdit) { pEdit->installEventFilter(this); }

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::FocusIn) {
            QPointer<QLineEdit> pEdit = qobject_cast<QLineEdit*>(pObject);
            // The zero timer puts the selection after the mouse press has placed the caret; the
            // QPointer skips an edit destroyed in between.
            QTimer::singleShot(0, this, [pEdit] {
                if (pEdit && pEdit->hasFocus()) pEdit->selectAll();
            });
        }
        // Returning false lets the edit handle the focus event as usual.
        return false;
    }
};

void AttachFilter(QLineEdit* pEdit, int nMaxLength, std::function<QString(const QString&, bool*)> filter) {
    if (!pEdit) return;
    pEdit->setMaxLength(nMaxLength);
    new CSelectOnFocus(pEdit);
    // The text put back changes the edit again; the guard keeps that from re-entering.
    auto pGuard = std::make_shared<bool>(false);
    QObject::connect(pEdit, &QLineEdit::textChanged, pEdit, [pEdit, pGuard, filter](const QString& strText) {
        if (*pGuard) return;
        bool bRemoved = false;
        const QString strFiltered = filter(strText, &bRemoved);
        // Unchanged text is left alone, so the caret stays where the user put it.
        if (!bRemoved) return;
        *pGuard = true;
        pEdit->setText(strFiltered);
        pEdit->setCursorPosition(static_cast<int>(strFiltered.size()));
        *pGuard = false;
    });
}

}  // namespace

bool FilterNumberOnce(std::u32string& str, int nDecimals) {
    if (str.empty()) return false;
    const size_t nLast = str.size() - 1;
    int nDigits = 0;
    for (size_t i = 0; i < str.size(); ++i) {
        // Example: in "12345678901", nDigits reaches 10 at index 10, so the eleventh "1" is
        // removed.
        if (nDigits >= kMaxNumberDigits) {
            str.erase(i, 1);
            return true;
        }
        const char32_t c = str[i];
        if (c >= U'0' && c <= U'9') {
            ++nDigits;
            continue;
        }
        if (c == U'.') {
            // Example with nDecimals 2: in "1.234", nLast is 4 and the "." is at 1, and 3 > 2, so
            // the last "4" goes. The next pass leaves "1.23" as it is.
            if (nLast - i <= static_cast<size_t>(nDecimals)) continue;
            str.erase(nLast, 1);
            return true;
        }
        str.erase(i, 1);
        return true;
    }
    return false;
}

QString FilterNumberText(const QString& strText, int nDecimals, bool* pRemoved) {
    std::u32string str = ToU32(strText);
    bool bRemoved = false;
    while (FilterNumberOnce(str, nDecimals)) bRemoved = true;
    if (pRemoved) *pRemoved = bRemoved;
    return bRemoved ? FromU32(str) : strText;
}

QString FilterUnitText(const QString& strText, bool* pRemoved) {
    std::u32string str = ToU32(strText);
    // The length counts code points, not UTF-16 units.
    const bool bRemoved = str.size() > static_cast<size_t>(kMaxUnitChars);
    if (bRemoved) str.resize(kMaxUnitChars);
    if (pRemoved) *pRemoved = bRemoved;
    return bRemoved ? FromU32(str) : strText;
}

void AttachNumberFilter(QLineEdit* pEdit, int nDecimals) {
    AttachFilter(pEdit, kMaxNumberChars,
                 [nDecimals](const QString& s, bool* pRemoved) { return FilterNumberText(s, nDecimals, pRemoved); });
}

void AttachUnitFilter(QLineEdit* pEdit) {
    // The filter, not the edit, keeps the unit short: a character beyond the edit's limit would
    // never reach it. The edit only stops pastes of absurd length.
    AttachFilter(pEdit, 4 * kMaxUnitChars,
                 [](const QString& s, bool* pRemoved) { return FilterUnitText(s, pRemoved); });
}
