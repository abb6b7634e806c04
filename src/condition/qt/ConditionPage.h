#pragma once
#include "ui/DialogBase.h"

// A page inside a condition dialog (the number page and the period page): built as a child of its
// owner, it never ends itself; Enter clicks the owner's OK button and Escape its Cancel button.
class CConditionPage : public CDialogBase {
    Q_OBJECT
public:
    CConditionPage(int nTemplateId, CDialogBase* pOwner) : CDialogBase(nTemplateId, pOwner), m_pOwner(pOwner) {}

protected:
    void OnEnterKey() override {
        if (m_pOwner) m_pOwner->SendCommand(IDOK);
    }
    void OnEscapeKey() override {
        if (m_pOwner) m_pOwner->SendCommand(IDCANCEL);
    }

    CDialogBase* m_pOwner;
};
