/*
 * Lists a folder's entries and filters them by wildcard. ListFolder reads each entry with readdir,
 * records its kind and size without following the entry itself, and sorts the result by NameLess.
 * FindFiles lists first and then keeps the names MatchWildcard accepts, so its matches keep that
 * order. The path form splits off the last element as the pattern.
 */
#include "platform/FileSearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/TextHelpers.h"

namespace platform {
namespace {

// Length of the UTF-8 sequence that starts at s[i] (1 for stray bytes).
size_t CharLen(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4, and a continuation
    // byte or 0xF8 and above gives 1.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end, or one whose next byte is no 10xxxxxx continuation, counts as
    // one stray byte, so '?' never steps past the end.
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

}  // namespace

bool MatchWildcard(std::string_view pattern, std::string_view name) {
    // Iterative matcher with one backtrack point for the last '*': linear in
    // practice, never exponential.
    size_t p = 0, n = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // The star first matches nothing: starP is where the pattern resumes, and starN is
            // where the name stood when the star was met.
            starP = ++p;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += CharLen(name, n);
        } else if (p < pattern.size() && AsciiLower(pattern[p]) == AsciiLower(name[n])) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the star takes one more whole character and the pattern resumes after
            // it. For "a*c" against "abc", 'c' fails on 'b', the star takes 'b', and then 'c'
            // matches.
            p = starP;
            starN += CharLen(name, starN);
            n = starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool NameLess(std::string_view a, std::string_view b) {
    const int nOrder = CompareNoCase(a, b);
    if (nOrder != 0) return nOrder < 0;
    // Equal names apart from case fall back to byte order, so "A" comes before "a" and the sort is
    // the same on every run.
    return a < b;
}

std::vector<FileEntry> ListFolder(const std::string& strFolder) {
    int nError = 0;
    return ListFolder(strFolder, nError);
}

std::vector<FileEntry> ListFolder(const std::string& strFolder, int& nError) {
    nError = 0;
    std::vector<FileEntry> entries;
    DIR* dir = opendir(strFolder.empty() ? "." : strFolder.c_str());
    if (!dir) {
        nError = errno;
        return entries;
    }
    for (;;) {
        // readdir returns null both at the end and on an error, so only a reset errno tells them
        // apart.
        errno = 0;
        dirent* d = readdir(dir);
        if (d == nullptr) {
            nError = errno;
            break;
        }
        std::string_view name(d->d_name);
        if (name == "." || name == "..") continue;
        FileEntry e;
        e.strName = d->d_name;
        struct stat st {};
        std::string full = strFolder.empty() ? e.strName : strFolder + "/" + e.strName;
        // If the stat fails, the entry keeps its defaults: no folder, no link, size 0.
        if (fstatat(dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            e.bLink = S_ISLNK(st.st_mode);
            e.bDirectory = S_ISDIR(st.st_mode);
            if (e.bLink) {
                // a link to a file reads as that file; a link to a folder is no folder
                struct stat target {};
                // stat follows the link, so a dangling link or a link to a folder keeps size 0.
                if (stat(full.c_str(), &target) == 0 && S_ISREG(target.st_mode))
                    e.nSize = static_cast<std::uintmax_t>(target.st_size);
            } else if (S_ISREG(st.st_mode)) {
                e.nSize = static_cast<std::uintmax_t>(st.st_size);
            }
        }
        entries.push_back(std::move(e));
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const FileEntry& a, const FileEntry& b) { return NameLess(a.strName, b.strName); });
    return entries;
}

std::vector<FileEntry> FindFiles(const std::string& strFolder, std::string_view pattern) {
    std::vector<FileEntry> all = ListFolder(strFolder);
    std::vector<FileEntry> matches;
    for (auto& e : all)
        if (MatchWildcard(pattern, e.strName)) matches.push_back(std::move(e));
    return matches;
}

std::vector<FileEntry> FindFiles(const std::string& strPathPattern) {
    size_t slash = strPathPattern.find_last_of('/');
    if (slash == std::string::npos) return FindFiles(std::string(), strPathPattern);
    std::string folder = slash == 0 ? std::string("/") : strPathPattern.substr(0, slash);
    return FindFiles(folder, std::string_view(strPathPattern).substr(slash + 1));
}

}  // namespace platform
