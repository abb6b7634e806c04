/*
 * Builds the paths and text of a folder-tree target and reads them back. Parts live under
 * out/site=<encoded>/meter=NN/year=YYYY/month=MM/part.csv, beside a _ledger.tsv for each meter.
 * PartLine writes eight CSV fields that ParsePart reads back, refusing a wrong header or any
 * damaged line. ReadAllParts walks the tree and adds the site and meter taken from the folder
 * names. LedgerText and ParseLedger write and read the tab-separated ledger, escaping fields so
 * that tabs and newlines survive.
 */
#include "export/PartFiles.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/FileOps.h"
#include "platform/FileSearch.h"

namespace exporter {
namespace {

// c < 0x20 is tested first, so strchr is never asked for NUL, which would match the terminator.
bool HiveEscapes(unsigned char c) {
    return c < 0x20 || c == 0x7F || std::strchr("\"*/:=?\\{[]^%#", c) != nullptr;
}

// Splits one CSV line into fields (quoted fields may hold commas and doubled quotes).
bool SplitCsv(std::string_view line, std::vector<std::string>& fields) {
    // Returns false for an unclosed quote or for text between a closing quote and the comma. For
    // example, "a," gives {"a", ""}, and an empty line gives one empty field.
    fields.clear();
    std::string cur;
    std::size_t i = 0;
    while (true) {
        cur.clear();
        if (i < line.size() && line[i] == '"') {
            ++i;
            while (true) {
                if (i >= line.size()) return false;
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        cur += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cur += line[i++];
            }
            if (i < line.size() && line[i] != ',') return false;
        } else {
            while (i < line.size() && line[i] != ',') cur += line[i++];
        }
        fields.push_back(cur);
        if (i >= line.size()) return true;
        ++i;  // the comma
    }
}

// The whole string must be consumed, so "12x" and "" both fail. from_chars also rejects a leading
// '+'.
template <typename T>
bool ParseNum(std::string_view s, T& v) {
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

// Backslashes are doubled first, so UnescapeTsv can undo the escape; for example, a tab in
// "a<TAB>b" becomes "a\tb".
std::string EscapeTsv(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// A lone trailing backslash is kept as is. An unknown escape such as "\x" becomes "x".
std::string UnescapeTsv(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

// The fields are views into line, so line must outlive them. n tabs give n+1 fields.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

constexpr std::string_view kLedgerHeader = "# lumetra export ledger 1: folder, file, size, mtime_ns, rows, now, layout";

}  // namespace

// Writes %XX in upper-case hex. '%' itself is escaped, so decoding gives the value back. A leading
// '.' is escaped as well. For example, "a/b" becomes "a%2Fb" and ".x" becomes "%2Ex".
std::string EncodePartValue(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        if (HiveEscapes(c) || (i == 0 && c == '.')) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Needs two characters after the '%' that parse as hex, in either case. Otherwise the '%' is
// copied as it stands.
std::string DecodePartValue(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        int n = 0;
        if (value[i] == '%' && i + 2 < value.size() &&
            std::from_chars(value.data() + i + 1, value.data() + i + 3, n, 16).ptr == value.data() + i + 3) {
            out += static_cast<char>(n);
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

std::string SiteFolder(const std::string& strOut, const std::string& strSite) {
    return strOut + "/site=" + EncodePartValue(strSite);
}

std::string MeterFolder(const std::string& strOut, const std::string& strSite, int nMeter) {
    char buf[16];
    // Meter 7 becomes "meter=07".
    std::snprintf(buf, sizeof buf, "/meter=%02d", nMeter);
    return SiteFolder(strOut, strSite) + buf;
}

std::string PartPath(const std::string& strOut, const std::string& strSite, int nMeter, int nYear, int nMonth) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "/year=%04d/month=%02d/part.csv", nYear, nMonth);
    return MeterFolder(strOut, strSite, nMeter) + buf;
}

std::string LedgerPath(const std::string& strOut, const std::string& strSite, int nMeter) {
    return MeterFolder(strOut, strSite, nMeter) + "/_ledger.tsv";
}

// Quotes only when a comma, quote, CR or LF is present, doubling each quote; for example, a"b
// becomes "a""b".
std::string CsvField(std::string_view s) {
    if (s.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(s);
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Only the source is passed through CsvField; the model is written raw.
std::string PartLine(const stTIDYROW& row, const std::string& strModel, const std::string& strSource) {
    std::string s = SlotStartText(row);
    s += ',';
    s += KindName(row.eKind);
    s += ',';
    s += std::to_string(row.nUnit);
    s += ',';
    s += std::to_string(row.nCircuit);
    s += ',';
    s += std::to_string(row.nSlotMin);
    s += ',';
    s += ValueText(row.dValue);
    s += ',';
    s += strModel;
    s += ',';
    s += CsvField(strSource);
    return s;
}

// A final newline ends the loop without an extra line, but an empty line in the middle is damaged.
// Kind, model and source are not checked; the slot start is checked only for its length of 19.
std::optional<std::vector<stPARTROW>> ParsePart(std::string_view text, std::string& strError) {
    std::vector<stPARTROW> rows;
    std::vector<std::string> fields;
    std::size_t nLine = 0, start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++nLine;
        if (nLine == 1) {
            if (line != PART_HEADER) {
                strError = "line 1 is not the header of a part file";
                return std::nullopt;
            }
            continue;
        }
        stPARTROW row;
        if (!SplitCsv(line, fields) || fields.size() != 8 || fields[0].size() != 19 ||
            !ParseNum(fields[2], row.nUnit) || !ParseNum(fields[3], row.nCircuit) ||
            !ParseNum(fields[4], row.nSlotMin) || !ParseNum(fields[5], row.dValue)) {
            strError = "line " + std::to_string(nLine) + " is damaged";
            return std::nullopt;
        }
        row.strSlotStart = fields[0];
        row.strKind = fields[1];
        row.strModel = fields[6];
        row.strSource = fields[7];
        rows.push_back(std::move(row));
    }
    if (nLine == 0) {
        strError = "the file is empty";
        return std::nullopt;
    }
    return rows;
}

std::optional<std::vector<stPARTROW>> ReadAllParts(const std::string& strOut, std::string& strError) {
    std::vector<stPARTROW> all;
    // Matches a name that begins with key and decodes the rest; for example, "site=a%2Fb" gives
    // "a/b".
    auto value = [](const std::string& strName, std::string_view key) -> std::optional<std::string> {
        if (strName.rfind(key, 0) != 0) return std::nullopt;
        return DecodePartValue(std::string_view(strName).substr(key.size()));
    };
    for (const platform::FileEntry& site : platform::ListFolder(strOut)) {
        const std::optional<std::string> strSite = value(site.strName, "site=");
        if (!site.bDirectory || !strSite) continue;
        for (const platform::FileEntry& meter : platform::ListFolder(strOut + "/" + site.strName)) {
            const std::optional<std::string> strMeter = value(meter.strName, "meter=");
            int nMeter = 0;
            // The meter part must parse wholly as an integer. The year and month names are only
            // checked for their prefix.
            if (!meter.bDirectory || !strMeter || !ParseNum(*strMeter, nMeter)) continue;
            const std::string strMeterDir = strOut + "/" + site.strName + "/" + meter.strName;
            for (const platform::FileEntry& year : platform::ListFolder(strMeterDir)) {
                if (!year.bDirectory || year.strName.rfind("year=", 0) != 0) continue;
                for (const platform::FileEntry& month : platform::ListFolder(strMeterDir + "/" + year.strName)) {
                    if (!month.bDirectory || month.strName.rfind("month=", 0) != 0) continue;
                    const std::string strPath = strMeterDir + "/" + year.strName + "/" + month.strName + "/part.csv";
                    // A part that cannot be read within the 2 GiB bound is skipped. A damaged one
                    // stops the whole read with its path in strError.
                    const std::optional<std::string> text = platform::ReadFileBounded(strPath, std::size_t{1} << 31);
                    if (!text) continue;
                    std::optional<std::vector<stPARTROW>> rows = ParsePart(*text, strError);
                    if (!rows) {
                        strError = strPath + ": " + strError;
                        return std::nullopt;
                    }
                    for (stPARTROW& row : *rows) {
                        row.strSite = *strSite;
                        row.nMeter = nMeter;
                        all.push_back(std::move(row));
                    }
                }
            }
        }
    }
    return all;
}

// Empty entries give the header line only. Every line, the last included, ends with '\n', which
// ParseLedger requires.
std::string LedgerText(const std::vector<stLEDGERENTRY>& entries) {
    std::string s(kLedgerHeader);
    s += '\n';
    for (const stLEDGERENTRY& e : entries) {
        s += EscapeTsv(e.strFolder) + '\t' + EscapeTsv(e.strFile) + '\t' + std::to_string(e.nSize) + '\t' +
             std::to_string(e.nMtimeNs) + '\t' + std::to_string(e.nRows) + '\t' + std::to_string(e.nNowKey) + '\t' +
             EscapeTsv(e.strLayout) + '\n';
    }
    return s;
}

std::optional<std::vector<stLEDGERENTRY>> ParseLedger(std::string_view text) {
    std::vector<stLEDGERENTRY> entries;
    std::size_t start = 0;
    bool bHeader = false;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // Every line must end with '\n', so a file cut off in the middle of a line is refused.
        if (end == std::string_view::npos) return std::nullopt;  // cut short
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!bHeader) {
            if (line != kLedgerHeader) return std::nullopt;
            bHeader = true;
            continue;
        }
        const std::vector<std::string_view> f = SplitTabs(line);
        stLEDGERENTRY e;
        // One bad line refuses the whole ledger rather than just dropping that line.
        if (f.size() != 7 || !ParseNum(f[2], e.nSize) || !ParseNum(f[3], e.nMtimeNs) || !ParseNum(f[4], e.nRows) ||
            !ParseNum(f[5], e.nNowKey))
            return std::nullopt;
        e.strFolder = UnescapeTsv(f[0]);
        e.strFile = UnescapeTsv(f[1]);
        e.strLayout = UnescapeTsv(f[6]);
        entries.push_back(std::move(e));
    }
    // Empty text has no header and is refused too.
    if (!bHeader) return std::nullopt;
    return entries;
}

}  // namespace exporter
