#pragma once
#include <cstddef>
#include <string>

namespace logdata {

// How a load ended: loaded, cancelled by the user, or failed (out of memory, an input/output error,
// a data folder that cannot be listed). A failure is never a cancel.
enum class LoadStatus { Loaded, Cancelled, Failed };

// What a load reports besides its data: how it ended, why it failed, and what it left out: files and
// folders it could not read, and damaged rows it skipped, each with the first example.
struct stLOADRESULT {
    LoadStatus eStatus = LoadStatus::Loaded;
    std::string strReason;  // Failed: what went wrong, for the user

    int nUnreadable = 0;              // files and folders that could not be read
    std::string strUnreadablePath;    // the first of them
    std::string strUnreadableReason;  // and why ("Permission denied")

    long long nSkippedRows = 0;    // damaged rows left out (bad time, cut short, longer than a line may be)
    std::string strSkippedPath;    // the file of the first of them
    std::size_t nSkippedLine = 0;  // and its line (1 the first line)

    // Days of months and years taken from the summary cache instead of their log files, and logger
    // folders whose listing it gave.
    long long nCachedDays = 0;
    int nCachedListings = 0;

    void AddUnreadable(const std::string& strPath, const std::string& strWhy) {
        if (nUnreadable++ == 0) {
            strUnreadablePath = strPath;
            strUnreadableReason = strWhy;
        }
    }
    void AddSkipped(const std::string& strPath, std::size_t nLine, long long nRows) {
        if (nRows <= 0) return;
        if (nSkippedRows == 0) {
            strSkippedPath = strPath;
            nSkippedLine = nLine;
        }
        nSkippedRows += nRows;
    }
    void Fail(const std::string& strWhy) {
        if (eStatus == LoadStatus::Failed) return;  // the first failure is the one that counts
        eStatus = LoadStatus::Failed;
        strReason = strWhy;
    }
    bool HasWarnings() const { return nUnreadable > 0 || nSkippedRows > 0; }
};

// The one line that tells what a load left out ("2 files or folders could not be read (first: PATH:
// Permission denied); 3 damaged rows skipped (first: PATH line 7)"); empty when nothing was.
std::string LoadWarningText(const stLOADRESULT& result);

}  // namespace logdata
