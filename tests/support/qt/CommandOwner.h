#pragma once
#include <vector>

#include "ui/DialogBase.h"

namespace testsupport {

// An owner dialog for the pages under test: it records the commands they send it (Enter and
// Escape become IDOK and IDCANCEL) and does nothing else with them. It is built at once.
class CCommandOwner : public CDialogBase {
public:
    CCommandOwner() : CDialogBase(100) { Build(); }
    std::vector<int> m_arrCommands;

protected:
    bool OnCommand(int nId) override {
        m_arrCommands.push_back(nId);
        return true;
    }
};

}  // namespace testsupport
