#pragma once
#include <string>

#include "logdata/PeakDemand.h"

// Interface language: selects the resource module, the font face and the locale code. The value
// is the index the language list of the Option dialog and the layers below (graph, import, ui)
// use.
enum Language : int { LANG_JAPANESE = 0, LANG_ENGLISH = 1, LANG_CHINESE = 2 };
// The language of an index: English for any that names none of the three.
constexpr Language LanguageOf(int nLanguage) {
    return nLanguage == LANG_JAPANESE || nLanguage == LANG_CHINESE ? static_cast<Language>(nLanguage) : LANG_ENGLISH;
}
// The face the interface of a language is drawn in, before substitution.
inline std::string LanguageFontFace(int nLanguage) {
    return nLanguage == LANG_CHINESE ? "NSimSun" : "MS UI Gothic";
}

namespace app {

// The settings record: what the program reads from the settings store at start-up and the menu's
// setting dialogs change. A plain value: the menu and the dialogs get a copy and hand a changed
// copy back to the program, which stores it (IMenuHost::StoreSettings).
struct Settings {
    std::string dataPath;              // "CurrentPath": the data folder the import fills and graphs read
    bool overwriteConfirm = false;     // "CopyOverWriteChk": ask before an import overwrites (stored 0 or 1)
    Language language = LANG_ENGLISH;  // the machine-wide "Language"
    double co2Rate = 0.41;             // "CO2Param", kg per kWh
    double price = 11.0;               // "CurrParam<n>" of the language, per kWh
    std::string currencyUnit;          // "CurrUnit<n>" of the language
    std::string tariff;                // "TouTariff<n>" of the language: the time-of-use prices, empty for none
    int demandWindow = logdata::DEFAULT_DEMAND_WINDOW;  // "DemandWindow", minutes: 15, 30 or 60
    bool demandWindowStored = false;  // a valid "DemandWindow" is stored (else 30 minutes, nothing written)
    std::string startDir;             // the folder the program started in: favorites, pictures, default data folder
};

// Which settings a menu flow changed: the values the program stores for it.
enum class SettingsPart {
    CO2Rate,  // "CO2Param"
    Price,    // "CurrParam<n>", "CurrUnit<n>"
    Tariff,   // "TouTariff<n>"
    Options,  // "CurrentPath", "CopyOverWriteChk", "DemandWindow" and the language (switched when it changed)
};

}  // namespace app
