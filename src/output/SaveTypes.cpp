/*
 * Ties each save format to its extension and filter string, and turns the name typed in the save
 * dialog plus the chosen filter into the path and format to write. ResolveSaveName reads the
 * name's extension through FileExtension: a name without one goes through NameWithExtension to get
 * the filter's, an offered one wins regardless of letter case, and any other is refused. NameStart
 * keeps dots in folder names out of every extension check.
 */
#include "output/SaveTypes.h"

#include "platform/TextHelpers.h"

namespace {
constexpr int kStringBmpFilter = 271;
constexpr int kStringPngFilter = 3300;
constexpr int kStringPdfFilter = 3301;
constexpr int kStringCsvFilter = 3302;

// A linear search of the table; it returns nullptr only for a format missing from it, so each
// format handed to NameWithExtension must have an entry.
const stSAVETYPE* TypeOf(SaveFormat eFormat) {
    for (const stSAVETYPE& type : SaveTypes())
        if (type.eFormat == eFormat) return &type;
    return nullptr;
}

// Where the file name of a path starts.
size_t NameStart(std::string_view strPath) {
    // Only '/' separates folders: for "a/b.c/d" the last slash is at 5, so the name starts at 6
    // and the dot in "b.c" is never taken for an extension.
    const size_t nSlash = strPath.find_last_of('/');
    return nSlash == std::string_view::npos ? 0 : nSlash + 1;
}
}  // namespace

const std::vector<stSAVETYPE>& SaveTypes() {
    // Built once, on the first call; the order of the entries is the order of the dialog's filter
    // list.
    static const std::vector<stSAVETYPE> types = {{SaveFormat::Bmp, "bmp", kStringBmpFilter},
                                                  {SaveFormat::Png, "png", kStringPngFilter},
                                                  {SaveFormat::Pdf, "pdf", kStringPdfFilter},
                                                  {SaveFormat::Csv, "csv", kStringCsvFilter}};
    return types;
}

std::string_view FileExtension(std::string_view strPath) {
    const std::string_view strName = strPath.substr(NameStart(strPath));
    const size_t nDot = strName.find_last_of('.');
    // A dot at 0 (".profile") or at the very end ("report.", where substr gives "") both yield an
    // empty extension.
    if (nDot == std::string_view::npos || nDot == 0) return {};
    return strName.substr(nDot + 1);
}

std::string NameWithExtension(std::string_view strPath, SaveFormat eFormat) {
    std::string strResult(strPath);
    const std::string_view strExtension = FileExtension(strPath);
    const size_t nName = NameStart(strPath);
    const size_t nDot = strPath.find_last_of('.');
    // The search is over the whole path, but the dot it finds lies in the name whenever an
    // extension was found. The second test catches a trailing dot: for "report.", nDot is 6, 6 + 1
    // equals the size 7, and 6 is greater than 0, so the name is cut to "report" and becomes
    // "report.png".
    if (!strExtension.empty() || (nDot != std::string_view::npos && nDot + 1 == strPath.size() && nDot > nName))
        strResult.resize(nDot);
    return strResult + "." + TypeOf(eFormat)->pszExtension;
}

stSAVETARGET ResolveSaveName(std::string_view strPath, SaveFormat eChosenFilter) {
    stSAVETARGET target;
    const std::string_view strExtension = FileExtension(strPath);
    if (strExtension.empty()) {
        target.eFormat = eChosenFilter;
        target.strPath = NameWithExtension(strPath, eChosenFilter);
        return target;
    }
    for (const stSAVETYPE& type : SaveTypes()) {
        // "REPORT.PNG" with the bitmap filter chosen resolves to the PNG format, and the path is
        // kept as typed, case included.
        if (platform::EqualNoCase(strExtension, type.pszExtension)) {
            target.eFormat = type.eFormat;
            target.strPath = std::string(strPath);
            return target;
        }
    }
    // eFormat keeps its Bmp default here, so callers must check eOutcome before using it.
    target.eOutcome = SaveNameOutcome::UnknownExtension;
    target.strPath = std::string(strPath);
    return target;
}
