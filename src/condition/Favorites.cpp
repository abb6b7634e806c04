#include "condition/Favorites.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

#include "condition/ConditionStrings.h"
#include "condition/ResText.h"
#include "logdata/CsvFile.h"
#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "platform/PathUtil.h"
#include "platform/TextHelpers.h"

namespace condition {

namespace {

// The favorites files are a few kilobytes; a damaged one is read no further than this.
constexpr size_t kMaxReadBytes = std::size_t{4} * 1024 * 1024;
constexpr size_t kFieldsPerLine = 3 + logdata::METER_COUNT;

enum class EReadResult { Missing, Read, Failed };

// Reads a favorites file without blocking on anything but a regular file. A missing file or a
// folder in its place is Missing; anything that exists and cannot be read is Failed.
EReadResult ReadFavoritesFile(const std::string& strPath, std::string& strBytes) {
    strBytes.clear();
    struct stat st {};
    if (::stat(strPath.c_str(), &st) != 0)
        return (errno == ENOENT || errno == ENOTDIR) ? EReadResult::Missing : EReadResult::Failed;
    if (S_ISDIR(st.st_mode)) return EReadResult::Missing;
    const int fd = ::open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return EReadResult::Failed;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return EReadResult::Failed;
    }
    char buf[65536];
    bool bOk = true;
    while (strBytes.size() < kMaxReadBytes) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            bOk = false;
            break;
        }
        if (n == 0) break;
        strBytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (strBytes.size() > kMaxReadBytes) strBytes.resize(kMaxReadBytes);
    return bOk ? EReadResult::Read : EReadResult::Failed;
}

// The non-empty lines of a text file, without their line ends (LF or CR LF), at most nMax.
template <class F>
void ForEachLine(std::string_view bytes, int nMax, F&& f) {
    int nCount = 0;
    size_t nPos = 0;
    while (nPos < bytes.size() && nCount < nMax) {
        size_t nEnd = bytes.find('\n', nPos);
        if (nEnd == std::string_view::npos) nEnd = bytes.size();
        std::string_view line = bytes.substr(nPos, nEnd - nPos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        nPos = nEnd + 1;
        if (line.empty()) continue;
        f(line);
        ++nCount;
    }
}

// Length of the UTF-8 sequence at nPos (1 for a broken byte).
size_t CharLength(std::string_view s, size_t nPos) {
    const unsigned char c = static_cast<unsigned char>(s[nPos]);
    size_t nLen = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (nPos + nLen > s.size()) return 1;
    for (size_t i = 1; i < nLen; ++i)
        if ((static_cast<unsigned char>(s[nPos + i]) & 0xC0) != 0x80) return 1;
    return nLen;
}

// A file whose bytes are not what the program writes for what it reads from them (cut short, junk, NUL
// bytes, lines in another code page than their language says) is copied to "<file>.damaged", replacing an
// older copy, before it is replaced: the user's bytes are never lost without a copy. False when the copy
// cannot be made (the file must then stay as it is). An empty or missing file needs no copy.
bool KeepIfDamaged(const std::string& strPath, const std::string& strBytes, const std::string& strClean) {
    if (strBytes.empty() || strBytes == strClean) return true;
    return platform::CopyFileAtomic(strPath, strPath + ".damaged", false);
}

std::string LanguageLine(std::string_view strUtf8, int nLanguage) {
    const unsigned nCodePage = platform::CodePageOfLanguage(nLanguage);
    if (auto bytes = platform::Utf8ToCodePage(strUtf8, nCodePage)) return *bytes;
    return platform::Utf8ToCodePageLossy(strUtf8, nCodePage);
}

}  // namespace

std::string FavoriteDataPath(const std::string& strStartDir) {
    return platform::JoinPath(strStartDir, "favorite_data.csv");
}

std::string FavoriteLocalePath(const std::string& strStartDir) {
    return platform::JoinPath(strStartDir, "favorite_locale.csv");
}

stFAVORITE DefaultFavorite(int nSlot) {
    stFAVORITE favorite;
    favorite.nNo = nSlot;
    favorite.bRegistered = 0;
    favorite.strName = LoadIntText(IDS_FAVORITE_DEFAULT_NAME, nSlot, "Favorite%d");
    return favorite;
}

void InitFavorites(FavoriteTable& table, FavoriteLangs& langs, const std::string& strStartDir, int nLanguage) {
    for (int k = 1; k <= FAVORITE_SLOTS; ++k) table[static_cast<size_t>(k - 1)] = DefaultFavorite(k);
    LoadFavoriteLang(langs, strStartDir, nLanguage);
}

void LoadFavoriteLang(FavoriteLangs& langs, const std::string& strStartDir, int nLanguage) {
    langs.fill(nLanguage);
    std::string strBytes;
    if (ReadFavoritesFile(FavoriteLocalePath(strStartDir), strBytes) != EReadResult::Read) return;
    ParseFavoriteLang(langs, strBytes);
}

void ParseFavoriteLang(FavoriteLangs& langs, std::string_view strBytes) {
    size_t nSlot = 0;
    ForEachLine(strBytes, FAVORITE_SLOTS, [&](std::string_view line) {
        // As a decimal integer: leading blanks, a sign, digits; whatever follows is ignored.
        const std::string strLine(line);
        errno = 0;
        long nValue = std::strtol(strLine.c_str(), nullptr, 10);
        if (nValue > INT_MAX) nValue = INT_MAX;
        if (nValue < INT_MIN) nValue = INT_MIN;
        langs[nSlot++] = static_cast<int>(nValue);
    });
}

std::uint16_t ParseFavoriteValue(std::string_view strField) {
    if (strField.find("0x") != std::string_view::npos) {
        unsigned nValue = 0;
        if (strField.size() < 2 || !platform::ParseHex(strField.substr(2), nValue)) return 0;
        return static_cast<std::uint16_t>(nValue & 0xFFFF);
    }
    bool bNegative = false;
    size_t i = 0;
    if (!strField.empty() && strField[0] == '-') {
        bNegative = true;
        i = 1;
    }
    // Only the low 16 bits are kept, so the digits are added up modulo 2^16.
    std::uint32_t nValue = 0;
    for (; i < strField.size(); ++i) {
        const char c = strField[i];
        if (c < '0' || c > '9') return 0;
        nValue = (nValue * 10 + static_cast<std::uint32_t>(c - '0')) & 0xFFFF;
    }
    if (bNegative) nValue = (0x10000 - nValue) & 0xFFFF;
    return static_cast<std::uint16_t>(nValue);
}

void ParseFavorites(FavoriteTable& table, const FavoriteLangs& langs, std::string_view bytes) {
    size_t nSlot = 0;
    logdata::CCsvFile csv;
    ForEachLine(bytes, FAVORITE_SLOTS, [&](std::string_view line) {
        const int nLanguage = langs[nSlot];
        csv.OpenText(platform::CodePageToUtf8Lossy(line, platform::CodePageOfLanguage(nLanguage)));
        stFAVORITE& favorite = table[nSlot++];
        if (!csv.ReadRow(1, kFieldsPerLine)) return;
        const size_t nCount = csv.GetCount();
        if (nCount > 0) favorite.nNo = ParseFavoriteValue(csv.GetField(0));
        if (nCount > 1) favorite.bRegistered = ParseFavoriteValue(csv.GetField(1)) != 0 ? 1 : 0;
        if (nCount > 2) favorite.strName = CleanFavoriteName(csv.GetField(2), nLanguage, true);
        for (size_t n = 0; n < logdata::METER_COUNT && 3 + n < nCount; ++n)
            favorite.wSelect[n] = ParseFavoriteValue(csv.GetField(3 + n));
    });
}

bool LoadFavorites(FavoriteTable& table, const FavoriteLangs& langs, const std::string& strStartDir) {
    std::string strBytes;
    switch (ReadFavoritesFile(FavoriteDataPath(strStartDir), strBytes)) {
        case EReadResult::Missing:
            return true;
        case EReadResult::Failed:
            return false;
        case EReadResult::Read:
            break;
    }
    ParseFavorites(table, langs, strBytes);
    return true;
}

std::string FavoriteLine(const stFAVORITE& favorite, int nSlot) {
    std::string s = std::to_string(nSlot);
    s += favorite.bRegistered ? ",1,\"" : ",0,\"";
    if (favorite.bRegistered) s += favorite.strName;
    s += '"';
    for (std::uint16_t w : favorite.wSelect) {
        s += ',';
        s += std::to_string(w);
    }
    return s;
}

std::string FavoriteDataBytes(const FavoriteTable& table, const FavoriteLangs& langs) {
    std::string strBytes;
    for (int k = 1; k <= FAVORITE_SLOTS; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        strBytes += LanguageLine(FavoriteLine(table[i], k), langs[i]);
        strBytes += "\r\n";
    }
    return strBytes;
}

std::string FavoriteLocaleBytes(const FavoriteLangs& langs) {
    std::string strBytes;
    for (int nLanguage : langs) strBytes += std::to_string(nLanguage) + "\r\n";
    return strBytes;
}

bool SaveFavorites(const FavoriteTable& table, FavoriteLangs& langs, int nSlot, int nLanguage,
                   const std::string& strStartDir) {
    FavoriteLangs newLangs = langs;
    if (nSlot >= 1 && nSlot <= FAVORITE_SLOTS) newLangs[static_cast<size_t>(nSlot - 1)] = nLanguage;
    const std::string strDataPath = FavoriteDataPath(strStartDir);
    const std::string strLocalePath = FavoriteLocalePath(strStartDir);

    // What is there now: kept when damaged, and put back when the second file cannot follow the first.
    // A file that exists but cannot be read (a pipe, a device, no rights) is not replaced.
    std::string strOld, strOldLocale;
    const EReadResult old = ReadFavoritesFile(strDataPath, strOld);
    if (old == EReadResult::Failed || ReadFavoritesFile(strLocalePath, strOldLocale) == EReadResult::Failed)
        return false;
    FavoriteTable asRead;
    for (int k = 1; k <= FAVORITE_SLOTS; ++k) asRead[static_cast<size_t>(k - 1)] = DefaultFavorite(k);
    ParseFavorites(asRead, langs, strOld);
    FavoriteLangs langsRead = langs;
    ParseFavoriteLang(langsRead, strOldLocale);
    if (!KeepIfDamaged(strDataPath, strOld, FavoriteDataBytes(asRead, langs)) ||
        !KeepIfDamaged(strLocalePath, strOldLocale, FavoriteLocaleBytes(langsRead)))
        return false;

    using platform::WriteTarget;
    if (!platform::WriteFileAtomic(strDataPath, FavoriteDataBytes(table, newLangs), false, WriteTarget::RegularFile))
        return false;
    if (!platform::WriteFileAtomic(strLocalePath, FavoriteLocaleBytes(newLangs), false, WriteTarget::RegularFile)) {
        // The lines would be read in the wrong code pages: the old favorites stay instead.
        if (old == EReadResult::Read)
            platform::WriteFileAtomic(strDataPath, strOld, false, WriteTarget::RegularFile);
        else if (old == EReadResult::Missing)
            platform::DeleteFile(strDataPath);
        return false;
    }
    langs = newLangs;
    return true;
}

bool CanStoreInLanguage(std::string_view strChar, int nLanguage) {
    const unsigned nCodePage = platform::CodePageOfLanguage(nLanguage);
    const auto bytes = platform::Utf8ToCodePage(strChar, nCodePage);
    if (!bytes) return false;
    const auto back = platform::CodePageToUtf8(*bytes, nCodePage);
    return back && *back == strChar;
}

std::string CleanFavoriteName(std::string_view strText, int nLanguage, bool bCut) {
    std::string strName;
    int nChars = 0;
    for (size_t nPos = 0; nPos < strText.size();) {
        const size_t nLen = CharLength(strText, nPos);
        const std::string_view ch = strText.substr(nPos, nLen);
        nPos += nLen;
        if (nLen == 1 && (static_cast<unsigned char>(ch[0]) < 0x20 || ch[0] == '"' || ch[0] == 0x7F)) continue;
        if (!CanStoreInLanguage(ch, nLanguage)) continue;
        if (bCut && nChars >= FAVORITE_NAME_MAX) break;
        strName += ch;
        ++nChars;
    }
    return strName;
}

int CountCharacters(std::string_view strText) {
    int nCount = 0;
    for (size_t nPos = 0; nPos < strText.size(); nPos += CharLength(strText, nPos)) ++nCount;
    return nCount;
}

}  // namespace condition
