#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "condition/Favorites.h"

namespace cli {

// How a favorite was looked up by its name.
enum class FavoriteLookup {
    Found,
    NoSuchName,  // no registered favorite has that name
    Unreadable,  // favorite_data.csv is there but cannot be read
};

struct stFAVORITEMATCH {
    FavoriteLookup eResult = FavoriteLookup::NoSuchName;
    condition::stFAVORITE favorite;       // Found: the favorite
    std::vector<std::string> registered;  // the names of the registered favorites, in slot order
    std::string strDataPath;              // favorite_data.csv
};

// Reads the favorites of the start folder as the condition dialog reads them (each line in the code
// page of the language it was registered in; slots without a language line in nLanguage's) and
// finds the first registered favorite of the name, compared exactly, as the number page does.
stFAVORITEMATCH FindFavorite(const std::string& strStartDir, const std::string& strName, int nLanguage);

// The start folder the favorites are read from: --favorites-dir, or the current folder.
std::string FavoritesDir(const stCLIOPTIONS& options);

// --favorite NAME without --select: puts the favorite's numbers into options.wSelect. 0 done; 2 (a
// bad argument) for a name no registered favorite has, naming it and the names there are; 1 when
// the favorites cannot be read. The message goes to err.
int ApplyFavorite(stCLIOPTIONS& options, std::ostream& err);

}  // namespace cli
