#pragma once
// The fixture of the condition dialog tests: "now" is Wednesday 2024-05-15 10:00, the data folder
// and the start folder are temporary, and a dialog runs modally with one scripted action.
#include <functional>
#include <type_traits>

#include "condition/ConditionFolders.h"
#include "support/FixedClock.h"
#include "support/TempDir.h"
#include "support/qt/DialogTest.h"
#include "ui/UiContext.h"

namespace condtest {

class CCondDialogTest : public testsupport::CDialogTest {
protected:
    ~CCondDialogTest() override { CUiContext::Reset(); }

    condition::stCONDFOLDERS Folders() const { return {m_data.Path(), m_start.Path()}; }

    // Runs the dialog with the action once it is open. A check that refused leaves the dialog
    // open; the test ends it with Cancel.
    template <class TDialog>
    int Run(TDialog& dlg, std::function<void(std::type_identity_t<TDialog>&)> action) {
        m_script.Expect(TDialog::IDD, [action](CDialogBase& d) {
            action(static_cast<TDialog&>(d));
            if (d.isVisible()) d.EndDialog(IDCANCEL);
        });
        return dlg.DoModal();
    }

    testsupport::CFixedClock m_clock{2024, 5, 15, 10, 0, 3};
    testsupport::CTempDir m_data;
    testsupport::CTempDir m_start;
};

}  // namespace condtest
