#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "logdata/GraphCond.h"

// The ten favorites: named selections of meter numbers, kept in two files in the start folder.
// favorite_data.csv holds one line per slot (slot number, registered flag, quoted name, the 100
// selection words of numbers 00-99), each line in the code page of the interface language the
// slot was registered in (932 Japanese, 1252 English, 936 Chinese); favorite_locale.csv holds
// those ten languages. Lines end with CR LF. Both files are written whole or not at all.
namespace condition {

constexpr int FAVORITE_SLOTS = 10;
constexpr int FAVORITE_NAME_MAX = 10;  // characters (code points)

using SelectWords = std::array<std::uint16_t, logdata::METER_COUNT>;

struct stFAVORITE {
    int nNo = 0;            // slot number 1..10
    int bRegistered = 0;    // 1 registered, 0 free
    std::string strName;    // UTF-8, at most 10 characters, never a double quote
    SelectWords wSelect{};  // selection words of numbers 00..99
};

using FavoriteTable = std::array<stFAVORITE, FAVORITE_SLOTS>;
using FavoriteLangs = std::array<int, FAVORITE_SLOTS>;  // 0 Japanese, 1 English, 2 Chinese

std::string FavoriteDataPath(const std::string& strStartDir);
std::string FavoriteLocalePath(const std::string& strStartDir);

// Slot k (1..10) as it starts: free, named by string 224 ("Favorite%d") with k, nothing selected.
stFAVORITE DefaultFavorite(int nSlot);

// Every slot to its default, then the languages from favorite_locale.csv.
void InitFavorites(FavoriteTable& table, FavoriteLangs& langs, const std::string& strStartDir, int nLanguage);

// Every language = nLanguage, then the non-empty lines of favorite_locale.csv, read as decimal
// integers, for at most ten slots. A missing or unreadable file leaves the defaults.
void LoadFavoriteLang(FavoriteLangs& langs, const std::string& strStartDir, int nLanguage);
// The same from the bytes of favorite_locale.csv, over the languages langs holds.
void ParseFavoriteLang(FavoriteLangs& langs, std::string_view strBytes);

// Reads favorite_data.csv into the table, each line in its slot's code page. True when the file
// does not exist (or is a folder: the table is left as it is) or was read; false when it exists
// but cannot be read. Lines after the tenth and fields after the 103rd are ignored; a short line
// leaves the rest of its slot as it was. Names are kept to what a name can be: at most ten
// characters, no double quotes or control characters, only characters the slot's code page holds.
bool LoadFavorites(FavoriteTable& table, const FavoriteLangs& langs, const std::string& strStartDir);

// The same from the bytes of favorite_data.csv.
void ParseFavorites(FavoriteTable& table, const FavoriteLangs& langs, std::string_view bytes);

// A value field: "0x..." is hexadecimal from the third character; otherwise empty is 0, a leading
// "-" makes it negative, decimal digits build it, and any other character makes it 0. Kept as 16 bits.
std::uint16_t ParseFavoriteValue(std::string_view strField);

// The line of slot k in UTF-8, without its line end: k, flag, quoted name ("" when free), 100 values.
std::string FavoriteLine(const stFAVORITE& favorite, int nSlot);

// The whole content of favorite_data.csv and of favorite_locale.csv.
std::string FavoriteDataBytes(const FavoriteTable& table, const FavoriteLangs& langs);
std::string FavoriteLocaleBytes(const FavoriteLangs& langs);

// Writes both files after a registration into slot nSlot (1..10), which takes the interface
// language nLanguage. On success langs holds the languages written. On failure neither file is
// changed (favorite_data.csv is put back when favorite_locale.csv cannot be written) and langs
// stays as it was. Both go through the program's writer and only ever replace regular files: a
// file that exists and cannot be read (a named pipe, a device, no rights) is a failure, never
// opened for writing. A file that was not read cleanly (its bytes are not what would be written
// for what was read from them: cut short, junk, NUL bytes, another code page) is first kept as
// "<file>.damaged"; when that copy cannot be made, nothing is written.
bool SaveFavorites(const FavoriteTable& table, FavoriteLangs& langs, int nSlot, int nLanguage,
                   const std::string& strStartDir);

// Whether a character (one code point, UTF-8) can be stored in the code page of a language and read
// back as the same character.
bool CanStoreInLanguage(std::string_view strChar, int nLanguage);

// What a name edit keeps of a text: no double quotes, no control characters, no character the
// language's code page cannot store, and, with bCut, at most ten characters (the first ten).
std::string CleanFavoriteName(std::string_view strText, int nLanguage, bool bCut);

// Code points of UTF-8 text (a broken byte counts as one).
int CountCharacters(std::string_view strText);

}  // namespace condition
