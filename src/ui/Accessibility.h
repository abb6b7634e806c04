#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// What the dialogs share to be usable through assistive tools (screen readers, automation over
// the accessibility bus).

// The first nUnits UTF-16 units of the text, one less where the last would be the first half of a
// character outside the basic plane: a field that keeps so many never holds half a character.
QString LeftWholeCharacters(const QString& strText, qsizetype nUnits);

// Makes the dialogs' combo boxes read their captions as names (once; every dialog calls it).
void InstallAccessibleFactories();

// The one-line accessible form of a caption: access-key marks ("&x") dropped, "&&" kept as "&",
// line breaks and runs of blanks made single blanks, blanks at both ends removed.
QString OneLineName(const QString& strCaption);

// A text of the accessibility strings (names and descriptions that are never drawn), its "%s" and
// "%d" filled in order with the arguments ("%%" is a "%").
QString AccessibleText(int nId, const QStringList& args = {});

// A caption used as the name of the control it labels: one line, without a closing ":" or ".".
QString LabelName(const QString& strCaption);

// Marks the window of a widget as changing its own controls for as long as it lives: check boxes
// and radios that change their state meanwhile run no command (the program set them, no user did).
// Nests; the mark belongs to the top-level window, so pages and their owner share it.
class CProgramChange {
public:
    explicit CProgramChange(const QWidget* pWidget);
    ~CProgramChange();
    CProgramChange(const CProgramChange&) = delete;
    CProgramChange& operator=(const CProgramChange&) = delete;

    // True while a CProgramChange of the widget's window lives.
    static bool Active(const QWidget* pWidget);

private:
    const QWidget* m_pWindow;
};
