#pragma once
// A card and a data folder in a temporary folder, a scripted answerer for the import's questions, and
// the check every fault case ends with: each card file still on the card or identical in the data
// folder, and no half or temporary file anywhere.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "import/ImportUi.h"
#include "support/Files.h"
#include "support/LogWriter.h"
#include "support/TempDir.h"

namespace importtest {

namespace fs = std::filesystem;

using testsupport::CTempDir;
using testsupport::ReadFile;
using testsupport::WriteFile;

inline bool Exists(const std::string& strPath) {
    struct stat st {};
    return ::lstat(strPath.c_str(), &st) == 0;
}

// Every regular file below a folder, by path relative to it, with its content.
inline std::map<std::string, std::string> Snapshot(const std::string& strRoot) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(strRoot, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_symlink(ec)) continue;
        if (it->is_regular_file(ec)) files[fs::relative(it->path(), strRoot).string()] = ReadFile(it->path().string());
    }
    return files;
}

// Names below a folder that begin with "." (temporary copies).
inline std::vector<std::string> HiddenNames(const std::string& strRoot) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(strRoot, ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().filename().string()[0] == '.') names.push_back(it->path().string());
    return names;
}

// The end of every fault case: each file of the card as it was is still on the card (same bytes) or has
// an identical copy in the data folder; each file of the data folder is either what it was before or a
// whole card file; no temporary file anywhere.
inline void ExpectNothingLost(const std::map<std::string, std::string>& cardBefore,
                              const std::map<std::string, std::string>& dataBefore, const std::string& strCard,
                              const std::string& strData) {
    std::map<std::string, std::string> cardAfter = Snapshot(strCard);
    std::map<std::string, std::string> dataAfter = Snapshot(strData);
    for (const auto& [strName, strBytes] : cardBefore) {
        auto onCard = cardAfter.find(strName);
        auto inData = dataAfter.find(strName);
        bool bKept = onCard != cardAfter.end() && onCard->second == strBytes;
        bool bCopied = inData != dataAfter.end() && inData->second == strBytes;
        EXPECT_TRUE(bKept || bCopied) << strName << " is lost";
    }
    for (const auto& [strName, strBytes] : dataAfter) {
        auto before = dataBefore.find(strName);
        auto card = cardBefore.find(strName);
        bool bOld = before != dataBefore.end() && before->second == strBytes;
        bool bWhole = card != cardBefore.end() && card->second == strBytes;
        EXPECT_TRUE(bOld || bWhole) << strName << " in the data folder is neither old nor a whole card file";
    }
    EXPECT_EQ(HiddenNames(strData), std::vector<std::string>{});
    EXPECT_EQ(HiddenNames(strCard), std::vector<std::string>{});
}

// One thing the import showed or asked.
struct stSHOWN {
    std::string strKind;  // "info", "warning", "start", "overwrite", "clear", "sure", "insert", "retry",
                          // "folder", "device"
    std::string strText;
};

// Answers the import's questions from a script (kind, exact text or "" for any, answer) and reports a
// question it does not expect. Progress is recorded; hooks let a test act at a progress text or step.
class CScriptedImportUi : public cardimport::CImportUi {
public:
    ~CScriptedImportUi() override {
        for (const stEXPECT& e : m_queue) ADD_FAILURE() << "not asked: " << e.strKind << " " << e.strText;
    }
    CScriptedImportUi& Expect(const std::string& strKind, const std::string& strText, int nAnswer = 1,
                              const std::string& strFolder = std::string()) {
        m_queue.push_back({strKind, strText, nAnswer, strFolder});
        return *this;
    }

    void Tell(cardimport::Notice notice, const std::string& strText) override {
        Next(notice == cardimport::Notice::Information ? "info" : "warning", strText);
    }
    bool AskYesNo(cardimport::Question q, const std::string& strText) override {
        const char* pszKind = q == cardimport::Question::StartImport      ? "start"
                              : q == cardimport::Question::Overwrite      ? "overwrite"
                              : q == cardimport::Question::ClearAfterCopy ? "clear"
                                                                          : "sure";
        return Next(pszKind, strText).nAnswer != 0;
    }
    bool AskInsertCard(const std::string& strText) override { return Next("insert", strText).nAnswer != 0; }
    bool AskRetry(const std::string& strText) override { return Next("retry", strText).nAnswer != 0; }
    bool ChooseOriginFolder(std::string& strFolder) override {
        m_vecFolderStart.push_back(strFolder);
        stEXPECT e = Next("folder", "");
        if (e.nAnswer == 0) return false;
        strFolder = e.strFolder;
        return true;
    }
    int ChooseDevice(const std::string& strFolderName) override { return Next("device", strFolderName).nAnswer; }

    void OpenProgress(const std::string& strCaption) override { m_vecCaptions.push_back(strCaption); }
    void ProgressText(const std::string& strText) override {
        m_vecTexts.push_back(strText);
        if (m_fnOnText) m_fnOnText(strText);
    }
    void StepProgress() override {
        ++m_nSteps;
        if (m_fnOnStep) m_fnOnStep(m_nSteps);
    }
    void CloseProgress() override { ++m_nClosed; }
    void SetContinue(bool bContinue) override { m_bContinue = bContinue; }
    bool Pump() override { return m_bContinue; }
    bool Interrupted() override { return m_bInterrupted; }

    std::vector<stSHOWN> m_vecShown;
    std::vector<std::string> m_vecCaptions;
    std::vector<std::string> m_vecTexts;
    std::vector<std::string> m_vecFolderStart;
    int m_nSteps = 0;
    int m_nClosed = 0;
    bool m_bContinue = true;
    bool m_bInterrupted = false;  // a signal to lumetra-cli
    std::function<void(const std::string&)> m_fnOnText;
    std::function<void(int)> m_fnOnStep;

private:
    struct stEXPECT {
        std::string strKind;
        std::string strText;
        int nAnswer;
        std::string strFolder;
    };
    std::deque<stEXPECT> m_queue;

    stEXPECT Next(const std::string& strKind, const std::string& strText) {
        m_vecShown.push_back({strKind, strText});
        if (m_queue.empty()) {
            ADD_FAILURE() << "unexpected " << strKind << ": " << strText;
            return {strKind, strText, 0, ""};
        }
        stEXPECT e = m_queue.front();
        m_queue.pop_front();
        EXPECT_EQ(e.strKind, strKind) << strText;
        if (!e.strText.empty()) {
            EXPECT_EQ(e.strText, strText);
        }
        return e;
    }
};

// Log file names of the tests.
inline std::string Lx30(const std::string& strDate) {
    return "syunji(" + strDate + "_000000_TRG).csv";
}
inline std::string Lx50(int nUnit, const std::string& strDate) {
    return "syunji_u" + std::to_string(nUnit) + "(" + strDate + "_000000_TRG).csv";
}

}  // namespace importtest
