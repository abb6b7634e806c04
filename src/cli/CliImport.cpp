#include "cli/CliImport.h"

#include <ostream>

#include "import/CardImport.h"
#include "import/ImportUi.h"
#include "platform/ResourceModule.h"

namespace cli {

namespace {

// The text of the device dialog, from its template.
std::string DeviceQuestion() {
    for (const auto& module : {platform::CurrentResources(), platform::CResourceModule::English()})
        if (const platform::stDLGTEMPLATE* pTemplate = module ? module->FindDialog(189) : nullptr)
            if (const platform::stDLGCONTROL* pText = pTemplate->Find(1279)) return pText->strText;
    return std::string();
}

// The answers come from the options; what a window would show is printed, a question with its answer.
class CCliImportUi : public cardimport::CImportUi {
public:
    CCliImportUi(const stIMPORTOPTIONS& options, std::ostream& out) : m_options(options), m_out(out) {}

    void Tell(cardimport::Notice, const std::string& strText) override { Print(strText, ""); }
    bool AskYesNo(cardimport::Question question, const std::string& strText) override {
        bool bYes = question == cardimport::Question::Overwrite ? m_options.bOverwrite
                    : question == cardimport::Question::StartImport ? true
                                                                    : m_options.bClear;
        Print(strText, bYes ? "yes" : "no");
        return bYes;
    }
    // Not reached from a known origin folder; answered as a person who cancels would.
    bool AskInsertCard(const std::string& strText) override {
        Print(strText, "cancel");
        return false;
    }
    bool AskRetry(const std::string& strText) override {
        Print(strText, "cancel");
        return false;
    }
    bool ChooseOriginFolder(std::string&) override { return false; }
    int ChooseDevice(const std::string& strFolderName) override {
        const char* pszAnswer = m_options.nBothModels == 1 ? "LX30-A" : m_options.nBothModels == 2 ? "LX50-A" : "Cancel";
        Print("[ " + strFolderName + " ] " + DeviceQuestion(), pszAnswer);
        return m_options.nBothModels;
    }
    void OpenProgress(const std::string&) override {}
    void ProgressText(const std::string&) override {}
    void StepProgress() override {}
    void CloseProgress() override {}
    void SetContinue(bool) override {}
    bool Pump() override { return true; }

private:
    const stIMPORTOPTIONS& m_options;
    std::ostream& m_out;

    void Print(const std::string& strText, const std::string& strAnswer) {
        m_out << strText;
        if (!strAnswer.empty()) m_out << " [" << strAnswer << "]";
        m_out << "\n\n";
    }
};

}  // namespace

int RunImport(const stIMPORTOPTIONS& options, std::ostream& out) {
    CCliImportUi ui(options, out);
    cardimport::stIMPORTSETTINGS settings;
    settings.strDataPath = options.strData;
    settings.bOverwriteConfirm = true;  // every logger folder the data folder has is asked about
    settings.nLanguage = 1;
    cardimport::stIMPORTRESULT result = cardimport::ImportFromOrigin(ui, options.strFrom, settings);
    out.flush();
    if (result.nResult != 1 || result.bClearFailed) return 1;
    return 0;
}

}  // namespace cli
