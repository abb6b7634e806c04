/*
 * Converts between the REGEDIT4 text of a settings file and the stRegFile model. ParseRegistryText
 * walks the text line by line, keeping the keys and the string or dword values it can read, and
 * marks in bLost and bUnreadable what it had to drop. RegistryText writes a model back in a form
 * the parser reads unchanged. Both directions share NormaliseKeyPath and KeyPathFits, so one key
 * path rule holds for reading and writing. The escapes AppendQuoted writes are exactly the ones
 * ParseQuoted decodes.
 */
#include "platform/RegistryText.h"

#include <cstdio>
#include <unordered_map>

#include "platform/TextHelpers.h"

namespace platform {

namespace {

// Only bytes below 0x20 and DEL count as control characters; bytes of 0x80 and above, such as
// UTF-8 text, pass.
bool HasControlChar(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

}  // namespace

// Splits on backslashes and drops empty elements, so "\Software\\Lumetra\" becomes
// "Software\Lumetra". A path made only of backslashes gives an empty string rather than nothing,
// and callers must reject that themselves.
std::optional<std::string> NormaliseKeyPath(std::string_view strKey) {
    if (HasControlChar(strKey)) return std::nullopt;
    std::string out;
    size_t i = 0;
    // The loop runs up to i == size so that the last element, which has no backslash after it, is
    // also taken.
    while (i <= strKey.size()) {
        size_t j = strKey.find('\\', i);
        if (j == std::string_view::npos) j = strKey.size();
        if (j > i) {
            if (!out.empty()) out += '\\';
            out.append(strKey.substr(i, j - i));
        }
        i = j + 1;
    }
    return out;
}

// Roots are compared case-insensitively. A bare root fits, and "HKEY_CURRENT_USER\" plus up to
// 1024 bytes fits. A path that only begins with a root's letters, such as "HKEY_CURRENT_USERX", is
// not below that root and falls through to the whole-length rule.
bool KeyPathFits(std::string_view strFullPath) {
    for (std::string_view root : {std::string_view(kRegUserRoot), std::string_view(kRegMachineRoot)}) {
        if (!StartsWithNoCase(strFullPath, root)) continue;
        if (strFullPath.size() == root.size()) return true;
        // The -1 leaves out the backslash that separates the root from the rest.
        if (strFullPath[root.size()] == '\\') return strFullPath.size() - root.size() - 1 <= kRegMaxKeyBytes;
    }
    return strFullPath.size() <= kRegMaxKeyBytes;
}

namespace {

// ---- reading -------------------------------------------------------------------------------------------

// A quoted text starting at s[i] == '"'; i ends after the closing quote.
std::optional<std::string> ParseQuoted(std::string_view s, size_t& i) {
    if (i >= s.size() || s[i] != '"') return std::nullopt;
    std::string out;
    ++i;
    while (true) {
        // Plain runs are taken whole; only quotes and backslashes need a look.
        size_t j = s.find_first_of("\\\"", i);
        if (j == std::string_view::npos) return std::nullopt;  // cut line: no closing quote
        out.append(s.substr(i, j - i));
        i = j;
        if (s[i] == '"') {
            ++i;
            break;
        }
        // A backslash as the last byte has nothing to escape, so the text counts as unclosed.
        if (++i >= s.size()) return std::nullopt;
        switch (s[i]) {
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case '0':
                out += '\0';
                break;
            // An unknown escape keeps both bytes, so \t reads as a backslash followed by t.
            default:
                out += '\\';
                out += s[i];
                break;
        }
        ++i;
        // Checking inside the loop stops a very long line early instead of copying all of it
        // first.
        if (out.size() > kRegMaxValueBytes) return std::nullopt;
    }
    // This catches the plain run appended just before the closing quote, which the in-loop check
    // never sees.
    if (out.size() > kRegMaxValueBytes) return std::nullopt;
    return out;
}

void SkipBlanks(std::string_view s, size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

bool OnlyBlanksFrom(std::string_view s, size_t i) {
    SkipBlanks(s, i);
    return i == s.size();
}

// The caller passes only non-empty lines that start with '"' or '@', so line[0] is safe to read.
// "@" stands for the default value, whose name is empty. Blanks are allowed around '=', and only
// blanks may follow the value.
std::optional<stRegValue> ParseValueLine(std::string_view line) {
    stRegValue v;
    size_t i = 0;
    if (line[0] == '@') {
        i = 1;
    } else {
        auto name = ParseQuoted(line, i);
        if (!name) return std::nullopt;
        v.strName = std::move(*name);
    }
    SkipBlanks(line, i);
    if (i >= line.size() || line[i] != '=') return std::nullopt;
    ++i;
    SkipBlanks(line, i);
    if (i < line.size() && line[i] == '"') {
        auto text = ParseQuoted(line, i);
        if (!text || !OnlyBlanksFrom(line, i)) return std::nullopt;
        v.strText = std::move(*text);
        return v;
    }
    if (StartsWithNoCase(line.substr(i), "dword:")) {
        i += 6;
        size_t nDigits = 0;
        uint32_t dw = 0;
        // Up to nine digits are read, so a ninth digit shows that the number is too long. For
        // example, "dword:0000002a" gives 42, "dword:ff" gives 255, and "dword:100000000" stops at
        // nine digits and is refused.
        for (; i < line.size() && nDigits <= 8; ++i, ++nDigits) {
            char c = AsciiLower(line[i]);
            int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
            if (d < 0) break;
            dw = (dw << 4) | static_cast<uint32_t>(d);
        }
        if (nDigits == 0 || nDigits > 8 || !OnlyBlanksFrom(line, i)) return std::nullopt;
        v.bDword = true;
        v.dwValue = dw;
        return v;
    }
    return std::nullopt;  // another type (hex:, hex(2): ...) or junk
}

// The path inside "[...]" with the root spelled out; nothing for a deletion entry or junk.
std::optional<std::string> ParseSectionLine(std::string_view line) {
    // The last ']' closes the section, and anything after it is ignored.
    size_t close = line.rfind(']');
    if (close == std::string_view::npos || close < 1) return std::nullopt;
    std::string_view inner = line.substr(1, close - 1);
    // "[-HKEY_CURRENT_USER\X]" is a deletion entry; it is not kept and is counted as lost.
    if (!inner.empty() && inner[0] == '-') return std::nullopt;
    auto path = NormaliseKeyPath(inner);
    if (!path || path->empty()) return std::nullopt;
    size_t slash = path->find('\\');
    std::string_view first = std::string_view(*path).substr(0, slash);
    // rest keeps its leading backslash. For example, "[hkcu\Software]" becomes
    // "HKEY_CURRENT_USER\Software", and any other first element is left as it is.
    std::string rest = slash == std::string::npos ? std::string() : path->substr(slash);
    if (EqualNoCase(first, "HKCU") || EqualNoCase(first, kRegUserRoot))
        path = kRegUserRoot + rest;
    else if (EqualNoCase(first, "HKLM") || EqualNoCase(first, kRegMachineRoot))
        path = kRegMachineRoot + rest;
    if (!KeyPathFits(*path)) return std::nullopt;
    return path;
}

}  // namespace

stRegFile ParseRegistryText(std::string_view data, bool bCut) {
    stRegFile file;
    file.bReadable = true;
    std::unordered_map<std::string, size_t> keyIndex;    // lower-case path -> index
    std::unordered_map<std::string, size_t> valueIndex;  // key index + '\\' + lower-case name -> index
    // -1 means no key is open; value lines read in that state are counted as lost.
    long nCurrent = -1;
    bool bContent = false, bKnown = false;
    if (data.size() >= 3 && data.substr(0, 3) == "\xEF\xBB\xBF") data.remove_prefix(3);
    size_t pos = 0;
    while (pos < data.size()) {
        size_t eol = data.find('\n', pos);
        if (eol == std::string_view::npos) {
            if (bCut) {  // the last line was cut by the size limit
                if (data.find_first_not_of(" \t\r", pos) != std::string_view::npos) bContent = file.bLost = true;
                break;
            }
            eol = data.size();
        }
        std::string_view line = data.substr(pos, eol - pos);
        pos = eol + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Any non-blank line counts as content for bUnreadable, including comments and lines that
        // hold NUL bytes.
        if (line.find_first_not_of(" \t") != std::string_view::npos) bContent = true;
        if (line.find('\0') != std::string_view::npos) {
            file.bLost = true;
            continue;
        }
        size_t b = 0;
        SkipBlanks(line, b);
        line.remove_prefix(b);
        if (line.empty() || line[0] == ';') continue;
        // The header is matched case-insensitively, and the later "Windows Registry Editor
        // Version" header is accepted too.
        if (EqualNoCase(line, "REGEDIT4") || StartsWithNoCase(line, "Windows Registry Editor Version")) {
            bKnown = true;
            continue;
        }
        if (line[0] == '[') {
            // The open key is reset before the section is parsed, so the values under a bad
            // section line are lost instead of being added to the previous key.
            nCurrent = -1;
            auto path = ParseSectionLine(line);
            if (!path) {
                file.bLost = true;
                continue;
            }
            bKnown = true;
            std::string lower = AsciiLowerCopy(*path);
            auto it = keyIndex.find(lower);
            if (it != keyIndex.end()) {
                nCurrent = static_cast<long>(it->second);
            } else {
                keyIndex.emplace(std::move(lower), file.keys.size());
                nCurrent = static_cast<long>(file.keys.size());
                file.keys.push_back(stRegKey{std::move(*path), {}});
            }
            continue;
        }
        // A value line with no open key, or one that starts with anything other than a quote or
        // '@', is lost.
        auto value = nCurrent < 0 || (line[0] != '"' && line[0] != '@') ? std::nullopt : ParseValueLine(line);
        if (!value) {
            file.bLost = true;
            continue;
        }
        stRegKey& key = file.keys[static_cast<size_t>(nCurrent)];
        // The numeric key index has no backslash, so the id is unique per key and name. For
        // example, the name "Color" under key 0 gives "0\color".
        std::string id = std::to_string(nCurrent) + '\\' + AsciiLowerCopy(value->strName);
        auto it = valueIndex.find(id);
        if (it != valueIndex.end()) {
            key.values[it->second] = std::move(*value);  // the last one wins
        } else {
            valueIndex.emplace(std::move(id), key.values.size());
            key.values.push_back(std::move(*value));
        }
    }
    // A file is unreadable only when it has text but neither a header nor any valid section.
    file.bUnreadable = bContent && !bKnown;
    return file;
}

namespace {

void AppendQuoted(std::string& out, std::string_view s) {
    // The explicit length of 5 makes the NUL part of the set; built from the plain literal, the
    // view would stop before it.
    static constexpr std::string_view kSpecial("\\\"\n\r\0", 5);
    out += '"';
    size_t i = 0;
    while (i < s.size()) {
        size_t j = s.find_first_of(kSpecial, i);
        if (j == std::string_view::npos) j = s.size();
        out.append(s.substr(i, j - i));
        if (j == s.size()) break;
        switch (s[j]) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += "\\0";
                break;
        }
        i = j + 1;
    }
    out += '"';
}

}  // namespace

std::string RegistryText(const stRegFile& file) {
    std::string out = "REGEDIT4\n";
    for (const auto& key : file.keys) {
        // A blank line goes before each section.
        out += "\n[";
        // A path outside both roots that starts with "-" would read as a deletion entry; the reader
        // drops a leading backslash, so "\-" gives the same path back.
        if (!key.strPath.empty() && key.strPath[0] == '-') out += '\\';
        out += key.strPath;
        out += "]\n";
        for (const auto& v : key.values) {
            // The reader turns both @ and "" into an empty name, so writing @ gives the same value
            // back.
            if (v.strName.empty())
                out += '@';
            else
                AppendQuoted(out, v.strName);
            out += '=';
            if (v.bDword) {
                char buf[16];
                // "%08x" gives eight lowercase hex digits, within the parser's eight-digit limit;
                // 42 is written as dword:0000002a. The 15 bytes this needs fit in buf.
                std::snprintf(buf, sizeof buf, "dword:%08x", v.dwValue);
                out += buf;
            } else {
                AppendQuoted(out, v.strText);
            }
            out += '\n';
        }
    }
    out += '\n';
    return out;
}

}  // namespace platform
