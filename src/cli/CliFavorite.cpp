/*
 * FindFavorite loads the favorites of a start folder, lists the names of the registered ones and
 * picks the first whose name matches exactly. ApplyFavorite uses it for --favorite: it copies the
 * favorite's wSelect into the options, or reports an unreadable file (status 1) or an unknown name
 * along with the names available (status 2).
 */
#include "cli/CliFavorite.h"

#include <ostream>

#include "platform/PathUtil.h"

namespace cli {

stFAVORITEMATCH FindFavorite(const std::string& strStartDir, const std::string& strName, int nLanguage) {
    stFAVORITEMATCH match;
    // The path is set before loading so that the Unreadable message can name the file.
    match.strDataPath = condition::FavoriteDataPath(strStartDir);
    condition::FavoriteTable table;
    condition::FavoriteLangs langs;
    condition::InitFavorites(table, langs, strStartDir, nLanguage);
    if (!condition::LoadFavorites(table, langs, strStartDir)) {
        match.eResult = FavoriteLookup::Unreadable;
        return match;
    }
    for (const condition::stFAVORITE& favorite : table) {
        // Unregistered slots are neither listed nor matched.
        if (!favorite.bRegistered) continue;
        match.registered.push_back(favorite.strName);
        // The first match wins; later favorites with the same name are still listed.
        if (match.eResult != FavoriteLookup::Found && favorite.strName == strName) {
            match.eResult = FavoriteLookup::Found;
            match.favorite = favorite;
        }
    }
    return match;
}

std::string FavoritesDir(const stCLIOPTIONS& o) {
    return o.strFavoritesDir.empty() ? platform::CurrentDir() : o.strFavoritesDir;
}

int ApplyFavorite(stCLIOPTIONS& o, std::ostream& err) {
    // Without bFavoriteNumbers the options are left untouched and 0 is returned.
    if (!o.bFavoriteNumbers) return 0;
    const stFAVORITEMATCH match = FindFavorite(FavoritesDir(o), o.strFavorite, o.nLanguage);
    switch (match.eResult) {
        case FavoriteLookup::Found:
            o.wSelect = match.favorite.wSelect;
            o.bSelect = true;
            return 0;
        case FavoriteLookup::Unreadable:
            err << "lumetra-cli: cannot read the favorites " << Printable(match.strDataPath) << "\n";
            return 1;
        case FavoriteLookup::NoSuchName:
            break;
    }
    std::string strNames;
    // The registered names are joined with ", "; when there are none, the message names the data
    // path instead.
    for (const std::string& strName : match.registered) strNames += (strNames.empty() ? "" : ", ") + strName;
    err << "lumetra-cli: --favorite: no registered favorite is named '" << Printable(o.strFavorite) << "' ("
        << (strNames.empty() ? "none is registered in " + Printable(match.strDataPath)
                             : "registered: " + Printable(strNames))
        << ")\n";
    return 2;
}

}  // namespace cli
