#pragma once
// Data folders for the condition tests: a temporary folder per test, logger folders of LX30-A and
// LX50-A numbers and expansion unit files whose content tells the unit's type.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace condtest {

class CTempFolder {
public:
    CTempFolder() {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "lumetra-cond-XXXXXX").string();
        if (char* psz = mkdtemp(strTemplate.data())) m_strPath = psz;
    }
    ~CTempFolder() {
        if (m_strPath.empty()) return;
        std::error_code ec;
        // Folders made unreadable by a test get their rights back first.
        std::filesystem::permissions(m_strPath, std::filesystem::perms::owner_all, ec);
        for (auto it = std::filesystem::recursive_directory_iterator(m_strPath, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_strPath, ec);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;
    const std::string& Path() const { return m_strPath; }
    std::string operator/(const std::string& strName) const { return m_strPath + "/" + strName; }

private:
    std::string m_strPath;
};

inline void WriteFile(const std::string& strPath, const std::string& strText) {
    std::filesystem::create_directories(std::filesystem::path(strPath).parent_path());
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out << strText;
}

inline std::string ReadFile(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Logger(const std::string& strBase, int nNumber) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "MTR00%02d", nNumber);
    return strBase + "/" + sz;
}

// An LX30-A number: one hourly log file.
inline void AddLx30(const std::string& strBase, int nNumber) {
    WriteFile(Logger(strBase, nNumber) + "/syunji(240501_000000_TRG).csv", "head\n2024/05/01,01:00:00,100.00\n");
}

// Unit types as the log files tell them: 1 power, 2 pulse input, 3 analog input, 255 unclear.
// A row with a value in the columns of that kind (power 2, analog 20, pulse 22; unclear: only 4).
inline void AddUnit(const std::string& strBase, int nNumber, int nUnit, int nType) {
    std::vector<std::string> f(24);
    f[0] = "2024/05/01";
    f[1] = "00:15:00";
    const int nField = nType == 1 ? 2 : nType == 2 ? 22 : nType == 3 ? 20 : 4;
    f[static_cast<size_t>(nField)] = "5";
    std::string strRow;
    for (size_t i = 0; i < f.size(); ++i) strRow += (i ? "," : "") + f[i];
    WriteFile(Logger(strBase, nNumber) + "/syunji_u" + std::to_string(nUnit) + "(240501_001500_TRG).csv",
              "head\n" + strRow + "\n");
}

// An LX50-A number: the main unit's file and the given expansion units (unit k gets type
// arrTypes[k-1]; 0 leaves the unit out).
inline void AddLx50(const std::string& strBase, int nNumber, const std::vector<int>& arrTypes = {}) {
    WriteFile(Logger(strBase, nNumber) + "/syunji_u0(240501_001500_TRG).csv", "head\n2024/05/01,00:15:00,1,1\n");
    for (size_t k = 0; k < arrTypes.size() && k < 7; ++k)
        if (arrTypes[k] != 0) AddUnit(strBase, nNumber, static_cast<int>(k) + 1, arrTypes[k]);
}

}  // namespace condtest
