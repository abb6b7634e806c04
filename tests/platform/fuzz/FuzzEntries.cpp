/*
 * Fuzz entry functions for the settings text and the language modules; each property is checked
 * with Check, which aborts the process so the fuzzer keeps the input. FuzzSettingsText parses the
 * bytes twice, without and with the cut flag, and round-trips each readable result through
 * RegistryText and ParseRegistryText. It then splits the bytes at two 0xFF bytes into a key, a
 * name and a value, and round-trips a one-value file built from them, once under the user root and
 * once outside every root. FuzzResourceModule parses a module, fills each string that passes
 * IsSafeFormat with extreme arguments in a bounded buffer, converts every dialog's coordinates to
 * pixels, and walks each menu against the depth limit.
 */
#include "FuzzEntries.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/RegistryText.h"
#include "platform/ResourceModule.h"
#include "platform/TextHelpers.h"

namespace platformfuzz {

namespace {

void Check(bool bTrue) {
    if (!bTrue) std::abort();
}

// Keys and values are compared in order, so the same keys in another order count as different;
// every value compares both its text and its DWORD fields, whatever bDword says.
bool SameKeys(const platform::stRegFile& a, const platform::stRegFile& b) {
    if (a.keys.size() != b.keys.size()) return false;
    for (size_t k = 0; k < a.keys.size(); ++k) {
        const auto &x = a.keys[k], &y = b.keys[k];
        if (x.strPath != y.strPath || x.values.size() != y.values.size()) return false;
        for (size_t v = 0; v < x.values.size(); ++v) {
            const auto &p = x.values[v], &q = y.values[v];
            if (p.strName != q.strName || p.bDword != q.bDword || p.strText != q.strText || p.dwValue != q.dwValue)
                return false;
        }
    }
    return true;
}

// Written, read back: the same keys, nothing lost, and the same text again.
void CheckRoundTrip(const platform::stRegFile& file) {
    const std::string strText = platform::RegistryText(file);
    const platform::stRegFile back = platform::ParseRegistryText(strText, false);
    // The writer's own text must parse as readable, with nothing marked lost or unreadable.
    Check(back.bReadable && !back.bLost && !back.bUnreadable);
    Check(SameKeys(file, back));
    // A second write must give the first text byte for byte, so the written text is a fixed point
    // of reading and writing again.
    Check(platform::RegistryText(back) == strText);
}

// A key path as the store's writer would hold it: with a root as the program sets it, or outside the
// roots as a file may bring it (the reader spells a root's short name out, so such a path never starts
// with one).
void CheckSetValue(std::string_view strKey, std::string_view strName, std::string_view strValue, bool bUnderRoot) {
    auto rel = platform::NormaliseKeyPath(strKey);
    // Input the writer would refuse is skipped: a key path NormaliseKeyPath rejects, or a name or
    // value longer than kRegMaxValueBytes.
    if (!rel || strName.size() > platform::kRegMaxValueBytes || strValue.size() > platform::kRegMaxValueBytes) return;
    std::string strFull;
    if (bUnderRoot) {
        // An empty relative path is skipped in both branches, because the key must have a path of
        // its own.
        if (rel->empty()) return;
        strFull = std::string(platform::kRegUserRoot) + "\\" + *rel;
    } else {
        if (rel->empty()) return;
        // first is the part before the first backslash; without one, find gives npos and substr
        // takes the whole path. For "HKCU\Foo", first is "HKCU", which matches a root, so the case
        // returns.
        const std::string_view first = std::string_view(*rel).substr(0, rel->find('\\'));
        for (std::string_view root : {"HKCU", "HKLM", platform::kRegUserRoot, platform::kRegMachineRoot})
            if (platform::EqualNoCase(first, root)) return;
        strFull = *rel;
    }
    // The fit is checked on the full path, since the user root adds to its length.
    if (!platform::KeyPathFits(strFull)) return;
    platform::stRegFile file;
    file.bReadable = true;
    platform::stRegKey key{strFull, {}};
    platform::stRegValue text;
    text.strName = std::string(strName);
    text.strText = std::string(strValue);
    key.values.push_back(text);
    file.keys.push_back(std::move(key));
    CheckRoundTrip(file);
}

}  // namespace

void FuzzSettingsText(const std::uint8_t* pData, std::size_t nSize) {
    const std::string_view bytes(reinterpret_cast<const char*>(pData), nSize);
    // Both settings of the cut flag run on the same bytes; a file the reader marks unreadable has
    // nothing to write back.
    for (bool bCut : {false, true}) {
        const platform::stRegFile file = platform::ParseRegistryText(bytes, bCut);
        if (!file.bUnreadable) CheckRoundTrip(file);
    }
    // Key, name and value of one change, split at 0xFF bytes.
    const size_t nFirst = bytes.find('\xFF');
    // Without a first 0xFF there can be no second; with one, the search goes on after it. Example:
    // "a\xFFb\xFFc" gives nFirst 1 and nSecond 3, so the key is "a", the name "b" and the value
    // "c".
    const size_t nSecond = nFirst == std::string_view::npos ? nFirst : bytes.find('\xFF', nFirst + 1);
    if (nSecond == std::string_view::npos) return;
    const std::string_view key = bytes.substr(0, nFirst);
    const std::string_view name = bytes.substr(nFirst + 1, nSecond - nFirst - 1);
    const std::string_view value = bytes.substr(nSecond + 1);
    // The same three parts are tried both below the user root and as a path outside the roots.
    CheckSetValue(key, name, value, true);
    CheckSetValue(key, name, value, false);
}

namespace {

constexpr size_t kFillBound = 4096;  // more than any filled format of at most 3 conversions may need

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
// The format filled as the program fills it; the text never grows beyond the bound.
void FillInts(const std::string& strFormat, int a, int b, int c) {
    // One byte beyond the bound holds the ending zero; snprintf cuts longer output, but its return
    // value still counts the full length, which the check below bounds.
    char buf[kFillBound + 1];
    const int n = std::snprintf(buf, sizeof buf, strFormat.c_str(), a, b, c);
    // Each of at most 3 conversions may add up to kMaxFormatWidth plus 16 characters to the
    // format's own length; INT_MIN alone prints 11 characters.
    Check(n >= 0 && static_cast<size_t>(n) <= strFormat.size() + 3 * (platform::kMaxFormatWidth + 16));
}

void FillDouble(const std::string& strFormat, double d) {
    char buf[kFillBound + 1];
    const int n = std::snprintf(buf, sizeof buf, strFormat.c_str(), d);
    // %f of the largest double has 309 integer digits, and at most 32 decimals.
    Check(n >= 0 && static_cast<size_t>(n) <= strFormat.size() + 320 + 2 * platform::kMaxFormatWidth);
}
#pragma GCC diagnostic pop

void CheckStrings(const platform::CResourceModule& module) {
    for (int nId : module.StringIds()) {
        const std::string strText = module.LoadString(nId);
        // Strings accepted for 0 to 3 d or i conversions get the integer extremes INT_MIN, INT_MAX
        // and -1, then small ordinary values.
        if (platform::IsSafeFormat(strText, "di", 0, 3)) {
            FillInts(strText, INT_MIN, INT_MAX, -1);
            FillInts(strText, 0, 9999, 31);
        }
        if (platform::IsSafeFormat(strText, "fFeEgG", 1, 1)) {
            // The values include signed zero, both infinities, NaN, the largest double of each
            // sign and the smallest normal double.
            for (double d : {0.0, -DBL_MAX, DBL_MAX, DBL_MIN, -0.0, HUGE_VAL, -HUGE_VAL, std::nan(""), 1234.5678})
                FillDouble(strText, d);
        }
    }
}

void CheckItems(const std::vector<platform::stMENUITEM>& items, int nDepth) {
    // The check runs on every call, including the call on a leaf's empty children, so items may
    // lie at depth kMaxMenuDepth at most; a leaf there recurses with kMaxMenuDepth + 1, which
    // still passes.
    Check(nDepth <= platform::CResourceModule::kMaxMenuDepth + 1);
    for (const platform::stMENUITEM& item : items) CheckItems(item.children, nDepth + 1);
}

}  // namespace

void FuzzResourceModule(const std::uint8_t* pData, std::size_t nSize) {
    const std::string_view text(reinterpret_cast<const char*>(pData), nSize);
    std::string strError;
    const auto module = platform::CResourceModule::Parse(text, &strError);
    if (!module) {
        // A rejected module must come with an error message.
        Check(!strError.empty());
        return;
    }
    CheckStrings(*module);
    for (int nId : module->DialogIds()) {
        const platform::stDLGTEMPLATE* pDlg = module->FindDialog(nId);
        Check(pDlg != nullptr);
        // Position plus size gives a dialog's far edge in dialog units; nSum is computed and then
        // discarded, so only the conversions themselves are exercised.
        long long nSum = platform::DluToPixelX(pDlg->x + pDlg->cx) + platform::DluToPixelY(pDlg->y + pDlg->cy);
        for (const platform::stDLGCONTROL& c : pDlg->controls) {
            // Each control must be found again by its own id through the dialog's Find.
            Check(pDlg->Find(c.nId) != nullptr);
            nSum += platform::DluToPixelX(c.x) + platform::DluToPixelX(c.cx) + platform::DluToPixelY(c.y) +
                    platform::DluToPixelY(c.cy);
            (void)c.FlagValue("MENU");
        }
        (void)pDlg->FlagValue("MENU");
        (void)nSum;
    }
    for (int nId : module->MenuIds()) {
        const platform::stMENUTEMPLATE* pMenu = module->FindMenu(nId);
        Check(pMenu != nullptr);
        CheckItems(pMenu->items, 0);
    }
}

}  // namespace platformfuzz
