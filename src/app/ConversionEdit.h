#pragma once
#include <QString>

class QLineEdit;

// The edits of the CO2 rate and price dialogs: the number filter, the currency unit filter and the
// whole-text selection when an edit gets the focus.
//
// The filters run each time the text changes. One pass removes at most one character; the text
// put back counts as a change again, so the pass repeats until nothing more is removed (a pasted
// "1,234.5" loses its comma, 40 pasted digits end as 10).

// Digits an entered number may hold; a "." after the tenth digit is removed like any other
// character.
inline constexpr int kMaxNumberDigits = 10;
// Characters the number edits and the unit edit take.
inline constexpr int kMaxNumberChars = 11;
inline constexpr int kMaxUnitChars = 10;

// One pass of the number filter over the text (Unicode code points). Scanning from the left and
// counting digits: a character met after the tenth digit is removed; a "." followed by more than
// nDecimals characters makes the last character go; anything but a digit or "." is removed. True
// when a character was removed.
bool FilterNumberOnce(std::u32string& str, int nDecimals);
// The number filter repeated until it removes nothing; *pRemoved tells whether anything went.
QString FilterNumberText(const QString& strText, int nDecimals, bool* pRemoved = nullptr);
// The unit filter repeated: a text longer than 10 characters loses its last ones.
QString FilterUnitText(const QString& strText, bool* pRemoved = nullptr);

// Connects the filters to an edit: after a removal the filtered text is put back with the caret at
// its end. Both also select the whole text when the edit gets the focus.
void AttachNumberFilter(QLineEdit* pEdit, int nDecimals);
void AttachUnitFilter(QLineEdit* pEdit);
