#include "cli/CliImport.h"

#include <signal.h>

#include <csignal>
#include <iostream>
#include <ostream>

#include "import/CardImport.h"
#include "import/ImportUi.h"
#include "platform/ResourceModule.h"
#include "platform/TextHelpers.h"

namespace cli {

namespace {

// The signal that asked the import to end (0: none). Set by the handler, read between two files.
volatile std::sig_atomic_t g_nSignal = 0;

void OnSignal(int nSignal) {
    g_nSignal = nSignal;
}

// SIGINT, SIGTERM and SIGHUP end the import cleanly for the life of the object: the file being copied is
// finished (or its temporary file removed), then the copy stops. System calls go on after the handler.
class CImportSignals {
public:
    CImportSignals() {
        g_nSignal = 0;
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (size_t i = 0; i < kCount; ++i) sigaction(kSignals[i], &action, &m_old[i]);
    }
    ~CImportSignals() {
        for (size_t i = 0; i < kCount; ++i) sigaction(kSignals[i], &m_old[i], nullptr);
    }
    CImportSignals(const CImportSignals&) = delete;
    CImportSignals& operator=(const CImportSignals&) = delete;

private:
    static constexpr size_t kCount = 3;
    static constexpr int kSignals[kCount] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction m_old[kCount] {};
};

const char* SignalName(int nSignal) {
    return nSignal == SIGINT ? "SIGINT" : nSignal == SIGTERM ? "SIGTERM" : nSignal == SIGHUP ? "SIGHUP" : "a signal";
}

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
        bool bYes = question == cardimport::Question::Overwrite     ? m_options.bOverwrite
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
        const char* pszAnswer = m_options.nBothModels == 1   ? "LX30-A"
                                : m_options.nBothModels == 2 ? "LX50-A"
                                                             : "Cancel";
        Print("[ " + strFolderName + " ] " + DeviceQuestion(), pszAnswer);
        return m_options.nBothModels;
    }
    void OpenProgress(const std::string&) override {}
    void ProgressText(const std::string&) override {}
    void StepProgress() override {}
    void CloseProgress() override {}
    void SetContinue(bool) override {}
    bool Pump() override { return true; }
    bool Interrupted() override { return g_nSignal != 0; }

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

int RunImport(const stIMPORTOPTIONS& options, std::ostream& out, std::ostream& err) {
    CImportSignals signals;
    CCliImportUi ui(options, out);
    cardimport::stIMPORTSETTINGS settings;
    settings.strDataPath = options.strData;
    settings.bOverwriteConfirm = true;  // every logger folder the data folder has is asked about
    settings.nLanguage = 1;
    cardimport::stIMPORTRESULT result = cardimport::ImportFromOrigin(ui, options.strFrom, settings);
    out.flush();
    // A signal ends the run with its status, also one that came after the copy (the clearing, once begun,
    // is finished: each deletion stands on its own). A failure keeps status 1.
    const int nSignal = g_nSignal;
    if (nSignal != 0 && result.eOutcome == cardimport::ImportOutcome::Copied) {
        std::string strWhat =
            std::to_string(result.nFilesCopied) + (result.nFilesCopied == 1 ? " file" : " files") + " imported";
        for (size_t i = 0; i < result.arrImported.size(); ++i)
            strWhat += (i == 0 ? " (loggers " : ",") + platform::FormatPrintf("%02d", result.arrImported[i]);
        if (!result.arrImported.empty()) strWhat += ")";
        err << "lumetra-cli: import stopped by " << SignalName(nSignal) << ": " << strWhat
            << (result.bInterrupted ? "; nothing half written, the card not cleared\n"
                : result.bCleared   ? "; the card cleared\n"
                                    : "; the card not cleared\n");
        err.flush();
        return 128 + nSignal;
    }
    if (result.eOutcome != cardimport::ImportOutcome::Copied || result.bClearFailed) return 1;
    return 0;
}

int RunImport(const stIMPORTOPTIONS& options, std::ostream& out) {
    return RunImport(options, out, std::cerr);
}

}  // namespace cli
