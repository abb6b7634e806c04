#pragma once
#include <QFont>

#include "ui/DialogBase.h"

// The notice shown over the circuit choice when the type of some expansion unit cannot be told.
// Built from template 192.
class CExUnitUnknown : public CDialogBase {
    Q_OBJECT
public:
    enum { IDD = 192 };
    explicit CExUnitUnknown(QWidget* pParent = nullptr);

protected:
    bool OnInitDialog() override;

private:
    QFont m_fontText;
    QFont m_fontButton;
};
