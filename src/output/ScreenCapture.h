#pragma once
#include <QImage>
#include <QString>
#include <initializer_list>

class QWidget;

// Lets the pending events run, up to 150 rounds, so that a dialog just closed is gone and the
// window has repainted before its picture is taken.
void SettleScreen();

// The window as the screen shows it, 24 bits a pixel; a null image for no window.
QImage CaptureWindow(QWidget* pWnd);

// A text of the string table with its "%s" filled by the arguments in order and "%%" made "%".
// Any other "%" stays as it is: the text of a language module is never used as a printf format.
QString FillText(const QString& strFormat, std::initializer_list<QString> args);

// Runs one output at a time: a second print or save started while the first one lets events
// run is refused.
class COutputBusy {
public:
    COutputBusy();
    ~COutputBusy();
    COutputBusy(const COutputBusy&) = delete;
    COutputBusy& operator=(const COutputBusy&) = delete;
    // False when another output was already running.
    bool Acquired() const { return m_bAcquired; }

private:
    bool m_bAcquired;
};
