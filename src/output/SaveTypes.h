#pragma once
#include <string>
#include <string_view>
#include <vector>

// The file types "Save screen" writes and the rules that tie a file name to them.
enum class SaveFormat {
    Bmp,  // the window's picture as a 24-bit bitmap (the type offered first, as ever)
    Png,  // the picture as PNG
    Pdf,  // the picture on a landscape page, as printed
    Csv,  // the numbers the window shows
};

struct stSAVETYPE {
    SaveFormat eFormat;
    const char* pszExtension;  // without the dot
    int nFilterString;         // its filter in the string table ("description|pattern")
};

// The types in the order of the dialog's filter list: bitmap, PNG, PDF, CSV.
const std::vector<stSAVETYPE>& SaveTypes();

// The extension of a file name: what follows its last dot, unless that dot starts the name
// (".profile" has none) or ends it; empty when there is none. Folders of a path are not looked at.
std::string_view FileExtension(std::string_view strPath);

// A name whose filter was just chosen: its extension replaced by the type's, or the type's added
// to a name without one ("report" and "report.bmp" become "report.png"; a trailing dot goes).
std::string NameWithExtension(std::string_view strPath, SaveFormat eFormat);

// What a chosen name asks for.
enum class SaveNameOutcome {
    Accepted,          // strPath and eFormat are what to write
    UnknownExtension,  // the name ends in an extension of no type offered: refused with a message
};
struct stSAVETARGET {
    SaveNameOutcome eOutcome = SaveNameOutcome::Accepted;
    SaveFormat eFormat = SaveFormat::Bmp;
    std::string strPath;
};

// A typed extension of an offered type wins over the chosen filter (letter case ignored); a name
// without one gets the chosen filter's; any other extension is refused.
stSAVETARGET ResolveSaveName(std::string_view strPath, SaveFormat eChosenFilter);
