/*
 * Feeds arbitrary bytes through the favorites readers and writers and aborts on the first broken
 * property. The locale file read from the bytes must read back the same after it is written out.
 * Every parsed favorite must have a flag of 0 or 1 and a name that is short enough, printable and
 * unchanged by cleaning. The data file written from the table must parse to the same slots and
 * write out to the same bytes again.
 */
#include "FuzzEntries.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "condition/Favorites.h"

namespace conditionfuzz {

namespace {

void Check(bool bTrue) {
    // Aborting rather than throwing is what makes the fuzzer record the input as a crash.
    if (!bTrue) std::abort();
}

// Both parses start from this table, so slots the input never registers compare equal between
// them.
condition::FavoriteTable Defaults() {
    condition::FavoriteTable table;
    for (int k = 1; k <= condition::FAVORITE_SLOTS; ++k)
        table[static_cast<size_t>(k - 1)] = condition::DefaultFavorite(k);
    return table;
}

}  // namespace

void FuzzFavorites(const std::uint8_t* pData, std::size_t nSize) {
    const std::string_view bytes(reinterpret_cast<const char*>(pData), nSize);
    condition::FavoriteLangs langs;
    langs.fill(1);
    std::string_view data = bytes;
    // Inputs shorter than FAVORITE_SLOTS bytes keep every language at 1 and use all their bytes as
    // the data file.
    if (bytes.size() >= condition::FAVORITE_SLOTS) {
        for (size_t i = 0; i < langs.size(); ++i) {
            const int nCode = static_cast<unsigned char>(bytes[i]) % 4;
            // Byte values 0, 1 and 2 are used as they are, and 3 becomes 7; for example 0x0B % 4 =
            // 3 gives 7.
            langs[i] = nCode == 3 ? 7 : nCode;
        }
        data = bytes.substr(condition::FAVORITE_SLOTS);
    }
    // The language file: ten numbers at most, written back as it was read.
    condition::FavoriteLangs read = langs;
    // The locale parse sees the whole input, language prefix included, not just the data part.
    condition::ParseFavoriteLang(read, bytes);
    condition::FavoriteLangs again = langs;
    // Rereading what was written, starting from the same languages, must give exactly the first
    // result.
    condition::ParseFavoriteLang(again, condition::FavoriteLocaleBytes(read));
    Check(again == read);

    condition::FavoriteTable first = Defaults();
    condition::ParseFavorites(first, langs, data);
    for (size_t i = 0; i < first.size(); ++i) {
        const condition::stFAVORITE& f = first[i];
        Check(f.bRegistered == 0 || f.bRegistered == 1);
        Check(condition::CountCharacters(f.strName) <= condition::FAVORITE_NAME_MAX);
        for (unsigned char c : f.strName) Check(c >= 0x20 && c != '"' && c != 0x7F);
        // Cleaning an already parsed name again must be a no-op.
        Check(condition::CleanFavoriteName(f.strName, langs[i], true) == f.strName);
    }
    const std::string strWritten = condition::FavoriteDataBytes(first, langs);
    condition::FavoriteTable second = Defaults();
    condition::ParseFavorites(second, langs, strWritten);
    for (size_t i = 0; i < first.size(); ++i) {
        Check(second[i].nNo == static_cast<int>(i) + 1);
        Check(second[i].bRegistered == first[i].bRegistered);
        Check(second[i].wSelect == first[i].wSelect);
        // Names are compared only for registered slots.
        if (first[i].bRegistered) Check(second[i].strName == first[i].strName);
    }
    // A second write must reproduce the first output byte for byte.
    Check(condition::FavoriteDataBytes(second, langs) == strWritten);
}

}  // namespace conditionfuzz
