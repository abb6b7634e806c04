/*
 * Turns the lumetra-cli command line into one stCLIOPTIONS record. Each entry of the kCommands
 * table becomes a CLI11 subcommand, and its options write straight into the record through parse
 * callbacks. After the parse, a check function fills in what the options imply and refuses
 * combinations that do not fit. ParseCliOptions resets the record, builds the subcommands, screens
 * the first argument, parses, and then runs the check of the one command that was parsed. A
 * refused value comes back as a single line in strError; the record must outlive the parse, since
 * every callback holds a reference to it.
 */
#include "cli/CliOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include <sys/stat.h>

#include <CLI/CLI.hpp>

#include "graph/HeaderText.h"
#include "graph/ImageFormat.h"
#include "graph/TimeRange.h"
#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "platform/TextHelpers.h"

namespace cli {
namespace {

// Only a bare date of exactly 10 characters, such as 2024-03-05, passes here; the same parser also
// reads the 19-character date and time of ParseNow. Years outside 1900 to 9999 are refused, and
// date is written only on success.
bool ParseDate(const std::string& strText, platform::LocalTime& date) {
    if (strText.size() != 10) return false;
    std::optional<platform::LocalTime> t = platform::ParseLocalTime(strText);
    if (!t || t->nYear < 1900 || t->nYear > 9999) return false;
    date = *t;
    return true;
}

// The --now value is exactly 19 characters, a date and a time as in "2024-03-05 14:30:00". It uses
// the same parser and the same year range as ParseDate.
bool ParseNow(const std::string& strText, platform::LocalTime& now) {
    if (strText.size() != 19) return false;
    std::optional<platform::LocalTime> t = platform::ParseLocalTime(strText);
    if (!t || t->nYear < 1900 || t->nYear > 9999) return false;
    now = *t;
    return true;
}

// A file name ending in .png or .bmp (either case).
bool IsImageName(const std::string& v) {
    return graph::ImageFormatOf(v) != graph::ImageFormat::None;
}

// What --screen writes: a picture (.png, .bmp) or a page (.pdf).
bool IsScreenName(const std::string& v) {
    return IsImageName(v) || (v.size() > 4 && platform::EndsWithNoCase(v, ".pdf"));
}

// The characters (code points) of valid UTF-8 text without control characters; nothing for other text.
std::optional<int> Utf8Characters(const std::string& v) {
    // Decodes by the lead byte alone: 110xxxxx starts 2 bytes, 1110xxxx starts 3 and 11110xxx
    // starts 4. A stray continuation byte, or a lead byte of 0xF8 and above, gives length 0 and
    // refuses the text. Example: "Aé" is 41 C3 A9, counted as 2 characters.
    int nChars = 0;
    for (size_t i = 0; i < v.size();) {
        const unsigned char c = static_cast<unsigned char>(v[i]);
        const size_t nLen = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A sequence running past the end is refused. The control-character test looks at lead
        // bytes only, and every byte below 0x20 is a single-byte character.
        if (nLen == 0 || i + nLen > v.size() || c < 0x20) return std::nullopt;
        // Each byte after the lead byte must have the form 10xxxxxx.
        for (size_t k = 1; k < nLen; ++k)
            if ((static_cast<unsigned char>(v[i + k]) & 0xC0) != 0x80) return std::nullopt;
        i += nLen;
        ++nChars;
    }
    // The empty string is valid and counts 0 characters.
    return nChars;
}

// A favorite's name: at most 10 characters (code points of valid UTF-8), never a double quote.
bool IsFavoriteName(const std::string& v) {
    // Code points are counted, not bytes, so a name of 10 three-byte characters passes at 30
    // bytes.
    const std::optional<int> nChars = Utf8Characters(v);
    return nChars && *nChars <= 10 && v.find('"') == std::string::npos;
}

// Refuses an empty view, trailing text and a value that overflows int, each with -1. A leading
// minus would give a negative value, which callers also treat as a refusal, though they pass only
// digits.
int ParseDigits(std::string_view s, int nBase) {
    int n = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), n, nBase);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return -1;
    return n;
}

}  // namespace

bool ParseNumber(const std::string& strText, double& dValue) {
    if (strText.empty()) return false;
    double d = 0;
    auto res = std::from_chars(strText.data(), strText.data() + strText.size(), d);
    if (res.ec != std::errc() || res.ptr != strText.data() + strText.size() || !std::isfinite(d)) return false;
    dValue = d;
    return true;
}

// Reads --select text such as "3,5:0x0010,3:0x0002" into one selection word per meter. A bare
// number sets the word 1, and a number with :0xHHHH ORs in that word. A meter named twice keeps
// both, so the example gives wSelect[3] = 0x0003 and wSelect[5] = 0x0010.
bool ParseSelectList(const std::string& strText, std::array<std::uint16_t, logdata::METER_COUNT>& wSelect) {
    // Cleared first, so a refused list leaves no half-filled selection behind, and every meter not
    // named stays 0.
    wSelect.fill(0);
    if (strText.empty()) return false;
    std::string_view rest(strText);
    while (true) {
        std::size_t nComma = rest.find(',');
        // substr with npos takes the rest of the text, so the last item needs no trailing comma.
        // An empty item, as in "1,,2", is refused below.
        std::string_view item = rest.substr(0, nComma);
        std::string_view number = item, word;
        std::size_t nColon = item.find(':');
        if (nColon != std::string_view::npos) {
            number = item.substr(0, nColon);
            word = item.substr(nColon + 1);
        }
        // One or two decimal digits only, so 007 or a sign is refused before the range test
        // against METER_COUNT.
        if (number.empty() || number.size() > 2) return false;
        for (char c : number)
            if (c < '0' || c > '9') return false;
        int n = ParseDigits(number, 10);
        if (n < 0 || n >= logdata::METER_COUNT) return false;
        unsigned w = 1;
        if (nColon != std::string_view::npos) {
            // The word must be 0x or 0X followed by one to four hex digits, which keeps it within
            // 16 bits. "5:" and "5:0x" fail the length test.
            if (word.size() < 3 || word.size() > 6 || word[0] != '0' || (word[1] != 'x' && word[1] != 'X'))
                return false;
            for (char c : word.substr(2))
                if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
            int v = ParseDigits(word.substr(2), 16);
            if (v < 0) return false;
            w = static_cast<unsigned>(v);
        }
        // OR rather than assignment merges repeated items for one meter.
        wSelect[static_cast<std::size_t>(n)] |= static_cast<std::uint16_t>(w);
        if (nComma == std::string_view::npos) break;
        rest = rest.substr(nComma + 1);
    }
    return true;
}

// Turns the problem CheckTariff found into the --tariff error text. Band numbers are shown
// counting from 1, so nBand 0 reads "band 1".
std::string TariffProblemText(const logdata::stTARIFFCHECK& check) {
    static const char* const kDays[] = {"weekdays", "Saturdays", "Sundays and holidays"};
    const std::string strBand = "band " + std::to_string(check.nBand + 1);
    // The day type is taken modulo 3 so the index stays within the three names.
    const std::string strHour =
        "hour " + std::to_string(check.nHour) + " of " + kDays[static_cast<int>(check.eDayType) % 3];
    switch (check.eProblem) {
        case logdata::TariffProblem::None:
            return "no problem";
        case logdata::TariffProblem::NoBand:
            return "no band";
        case logdata::TariffProblem::TooManyBands:
            return "more than " + std::to_string(logdata::MAX_BANDS) + " bands";
        case logdata::TariffProblem::BadName:
            return "the name of " + strBand + " is longer than " + std::to_string(logdata::MAX_BAND_NAME) +
                   " characters or holds | , = \\ \" or a control character";
        case logdata::TariffProblem::BadPrice:
            return "the price of " + strBand + " is negative or too large";
        case logdata::TariffProblem::BadBasicCharge:
            return "the basic charge is negative or too large";
        case logdata::TariffProblem::HourUncovered:
            return strHour + " is covered by no band";
        case logdata::TariffProblem::HourTwice:
            return strHour + " is covered by two bands (the second is " + strBand + ")";
        case logdata::TariffProblem::BadHours:
            return strBand + " names hours beyond 23";
        case logdata::TariffProblem::TooManyHolidays:
            return "more than " + std::to_string(logdata::MAX_HOLIDAYS) + " holiday dates";
        case logdata::TariffProblem::BadHoliday:
            return "the holiday " + std::to_string(check.nDate) + " is no date or comes twice or out of order";
    }
    // Reached only for a problem value outside the listed cases.
    return "unknown problem";
}

std::string Printable(const std::string& strText) {
    // Every echo of typed text in an error goes through here, so control characters are shown
    // escaped rather than sent raw to the terminal.
    return platform::PrintableText(strText);
}

namespace {

// An option with a value. parse turns the text into fields of the option record and answers false
// for text it refuses, which is a bad argument naming the option.
template <typename Parse>
CLI::Option* AddOption(CLI::App& cmd, const std::string& strName, const std::string& strHelp, Parse parse) {
    // The callback runs during app.parse. The ValidationError it throws ends the parse and reaches
    // ParseCliOptions as a ParseError, whose text names the option and the refused value.
    return cmd.add_option_function<std::string>(
        strName,
        [strName, parse](const std::string& strValue) {
            if (!parse(strValue)) throw CLI::ValidationError(strName, "bad value '" + Printable(strValue) + "'");
        },
        strHelp);
}

// An option whose value is one word out of a list.
template <typename T>
CLI::Option* AddChoice(CLI::App& cmd, const std::string& strName, const std::string& strHelp,
                       std::vector<std::pair<std::string, T>> choices, T& target) {
    // Builds the choice list once, such as "day|month|year", for both the help text and the error
    // message.
    std::string strNames;
    for (const auto& choice : choices) strNames += (strNames.empty() ? "" : "|") + choice.first;
    return cmd
        .add_option_function<std::string>(
            strName,
            [strName, strNames, choices, &target](const std::string& strValue) {
                for (const auto& [strWord, value] : choices) {
                    if (strWord == strValue) {
                        target = value;
                        return;
                    }
                }
                throw CLI::ValidationError(strName, "bad value '" + Printable(strValue) + "' (" + strNames + ")");
            },
            strHelp)
        ->type_name(strNames);
}

CLI::Option* AddDataOption(CLI::App& cmd, stCLIOPTIONS& o) {
    // Shared by graph, scan, export and report. An empty --data= is refused; the assignment runs
    // only once the value is known to be non-empty.
    return AddOption(cmd, "--data", "the data folder (the one holding MTR0001 ...)",
                     [&o](const std::string& v) { return !v.empty() && (o.strData = v, true); })
        ->type_name("DIR")
        ->required();
}

// The period and the indication of condition 1, the clock, the CO2 rate and the price.
void AddConditionOptions(CLI::App& cmd, stCLIOPTIONS& o) {
    AddChoice<logdata::TermType>(
        cmd, "--period", "the period of the graph",
        {{"day", logdata::TermType::Day}, {"month", logdata::TermType::Month}, {"year", logdata::TermType::Year}},
        o.eTermType)
        ->required();
    // bDate records that a valid date was given. On a bad date it is false, and the callback's
    // refusal ends the parse.
    AddOption(cmd, "--date", "a day of the period",
              [&o](const std::string& v) { return o.bDate = ParseDate(v, o.date); })
        ->type_name("YYYY-MM-DD")
        ->required();
    // Month and year graphs do not use this; CheckGraph and CheckReport set their interval back to
    // 60.
    AddChoice<logdata::IntervalKind>(cmd, "--interval", "minutes per slot of a day graph (default 60)",
                                     {{"60", logdata::IntervalKind::Min60},
                                      {"30", logdata::IntervalKind::Min30},
                                      {"15", logdata::IntervalKind::Min15}},
                                     o.eIntervalKind);
    AddChoice<logdata::DataKind>(cmd, "--kind", "the data kind (default power)",
                                 {{"power", logdata::DataKind::Power},
                                  {"count", logdata::DataKind::Count},
                                  {"digital", logdata::DataKind::Digital}},
                                 o.eDataKind);
    AddChoice<logdata::GraphType>(cmd, "--type", "bars or lines (power is always drawn as bars; default bar)",
                                  {{"bar", logdata::GraphType::Bar}, {"line", logdata::GraphType::Line}}, o.eGraphType);
    // Writes o.now only when ParseNow accepts the text. Without --now, the record's default is
    // kept.
    AddOption(cmd, "--now", "the time taken for now (default the local time, or LUMETRA_NOW)",
              [&o](const std::string& v) {
                  platform::LocalTime t;
                  if (!ParseNow(v, t)) return false;
                  o.now = t;
                  return true;
              })
        ->type_name("\"YYYY-MM-DD HH:MM:SS\"");
    // Zero passes; a negative rate is refused.
    AddOption(cmd, "--co2-rate", "kg CO2 per kWh (default 0.41)", [&o](const std::string& v) {
        return ParseNumber(v, o.dCO2Rate) && o.dCO2Rate >= 0;
    })->type_name("R");
    AddOption(cmd, "--price", "price per unit (default 11)", [&o](const std::string& v) {
        return ParseNumber(v, o.dPrice) && o.dPrice >= 0;
    })->type_name("P");
}

// The favorite by its name, and where the favorites files are.
CLI::Option* AddFavoriteOptions(CLI::App& cmd, stCLIOPTIONS& o, const char* pszHelp) {
    // Checked once the language is known (CheckFavorite): a name in another code page is read in it.
    CLI::Option* pFavorite = AddOption(cmd, "--favorite", pszHelp, [&o](const std::string& v) {
                                 // Any text is taken here, even bytes that are not UTF-8. Only the
                                 // --lang value, which may come later on the line, tells which
                                 // code page to read it in.
                                 return o.strFavorite = v, true;
                             })->type_name("NAME");
    AddOption(cmd, "--favorites-dir",
              "the program's start folder, holding favorite_data.csv and favorite_locale.csv (default the current"
              " folder)",
              [&o](const std::string& v) { return !v.empty() && (o.strFavoritesDir = v, true); })
        ->type_name("DIR");
    // Returned so that report can mark --favorite as required, while graph keeps it optional.
    return pFavorite;
}

// The interface language of the texts, and the summary cache.
void AddLanguageOptions(CLI::App& cmd, stCLIOPTIONS& o) {
    // The numbers 0, 1 and 2 are what CheckFavorite hands to CodePageOfLanguage.
    AddChoice<int>(cmd, "--lang",
                   "the interface language of the header texts (default enu; jpn and chs read the language"
                   " module LumetraResJpn.res or LumetraResChs.res next to the tool, or in LUMETRA_RESOURCE_DIR)",
                   {{"jpn", 0}, {"enu", 1}, {"chs", 2}}, o.nLanguage);
    cmd.add_flag("--no-cache", o.bNoCache,
                 "read every day of a month or year from its log files, without the summary cache"
                 " (as LUMETRA_NO_CACHE=1 does)");
}

// The graph command: condition 1, an optional condition 2 for a comparison, the outputs and the
// tariff. CheckGraph relates them after the parse.
void AddGraphOptions(CLI::App& cmd, stCLIOPTIONS& o) {
    AddDataOption(cmd, o);
    // bSelect tells CheckGraph and CheckFavorite whether the numbers come from this list or from
    // the favorite.
    AddOption(cmd, "--select",
              "the meters: NN (selection word 1) or NN:0xHHHH (16-bit selection word), comma-separated"
              " (required unless --favorite names a registered favorite)",
              [&o](const std::string& v) { return o.bSelect = ParseSelectList(v, o.wSelect); })
        ->type_name("LIST");
    AddConditionOptions(cmd, o);
    // Several outputs may be given at once. CheckGraph refuses two that name the same file, but
    // skips "-" in that test.
    AddOption(cmd, "--json", "write the graph data as JSON to FILE, or to standard output for -",
              [&o](const std::string& v) { return !v.empty() && (o.strJson = v, true); })
        ->type_name("FILE|-");
    AddOption(cmd, "--csv", "write the graph data as CSV to FILE, or to standard output for -",
              [&o](const std::string& v) { return !v.empty() && (o.strCsv = v, true); })
        ->type_name("FILE|-");
    // Only the ending of the file name is tested here.
    AddOption(cmd, "--image", "draw the graph and its table of values into a PNG or BMP file",
              [&o](const std::string& v) { return IsImageName(v) && (o.strImage = v, true); })
        ->type_name("FILE.png|FILE.bmp");
    // Only checked for being non-empty here. The valid names depend on the period and interval, so
    // CheckGraph tests the view once all options are read.
    AddOption(cmd, "--view", "the part of a day the image shows (a time-range button of the graph window)",
              [&o](const std::string& v) { return !v.empty() && (o.strView = v, true); })
        ->type_name(graph::TimeRangeNames());
    AddOption(cmd, "--screen",
              "draw the whole graph window (1024 x 768) as it opens into a PNG or BMP file, or on a landscape"
              " page of a PDF file",
              [&o](const std::string& v) { return IsScreenName(v) && (o.strScreen = v, true); })
        ->type_name("FILE.png|FILE.bmp|FILE.pdf");
    AddFavoriteOptions(cmd, o,
                       "the favorite the numbers came from (at most 10 characters, no double quote); without"
                       " --select its numbers are those of the registered favorite of that name");
    // Without --compare the comparison keeps its default, which CheckGraph reads as Single, one
    // condition.
    AddChoice<condition::Comparison>(
        cmd, "--compare",
        "a second condition: 1 other numbers in the same period, 2 the same numbers in another period,"
        " 3 other numbers in another period",
        {{"1", condition::Comparison::SamePeriod},
         {"2", condition::Comparison::SameNumbers},
         {"3", condition::Comparison::Both}},
        o.eComparison);
    AddOption(cmd, "--select2", "the meters of condition 2 (patterns 1 and 3)", [&o](const std::string& v) {
        return o.bSelect2 = ParseSelectList(v, o.wSelect2);
    })->type_name("LIST");
    AddOption(cmd, "--date2", "a day of the period of condition 2 (patterns 2 and 3)", [&o](const std::string& v) {
        return o.bDate2 = ParseDate(v, o.date2);
    })->type_name("YYYY-MM-DD");
    // Held as optionals so CheckGraph can tell an omitted --kind2 or --type2 from one given, and
    // fill the omitted ones from condition 1.
    AddChoice<std::optional<logdata::DataKind>>(
        cmd, "--kind2", "the data kind of condition 2 (patterns 1 and 3; default that of condition 1)",
        {{"power", logdata::DataKind::Power},
         {"count", logdata::DataKind::Count},
         {"digital", logdata::DataKind::Digital}},
        o.eDataKind2);
    AddChoice<std::optional<logdata::GraphType>>(
        cmd, "--type2", "bars or lines for condition 2 (patterns 1 and 3; default that of condition 1)",
        {{"bar", logdata::GraphType::Bar}, {"line", logdata::GraphType::Line}}, o.eGraphType2);
    // Stays empty when omitted; only 15, 30 or 60 are taken.
    AddChoice<std::optional<int>>(cmd, "--demand-window",
                                  "minutes of the peak demand's window, aligned to the hour (default 30)",
                                  {{"15", 15}, {"30", 30}, {"60", 60}}, o.nDemandWindow);
    // Only checked for being non-empty here. CheckGraph reads and checks the tariff text and
    // reports its problem through TariffProblemText.
    AddOption(cmd, "--tariff",
              "time-of-use prices for electric power: 1|basic=B|band=NAME,PRICE,WEEKDAY,SATURDAY,HOLIDAY|..."
              "|holidays=YYYYMMDD,... (hours as hexadecimal masks, bit h the hour from h:00)",
              [&o](const std::string& v) { return !v.empty() && (o.strTariff = v, true); })
        ->type_name("TEXT");
    AddLanguageOptions(cmd, o);
}

// The favorite's name: text of the command line that is no UTF-8 is read in the code page of the
// interface language (a name typed in a Shift JIS or GBK terminal); then at most 10 characters
// and no double quote. Without --select the numbers come from the registered favorite.
bool CheckFavorite(stCLIOPTIONS& o, std::string& strError) {
    // Works on a copy, so the error can still show the bytes as they were typed.
    std::string strName = o.strFavorite;
    // Only text that is not valid UTF-8 is converted. When the conversion fails too, the raw bytes
    // go on and fail IsFavoriteName below.
    if (!Utf8Characters(strName)) {
        if (auto utf8 = platform::CodePageToUtf8(strName, platform::CodePageOfLanguage(o.nLanguage))) strName = *utf8;
    }
    if (!IsFavoriteName(strName)) {
        // Bytes that are no text of the language either are shown as \xHH, as control characters are.
        std::string strShown;
        // Valid UTF-8 that is too long or holds a quote is shown as text. Other text is shown byte
        // by byte: ASCII as text, and each byte from 0x80 on as \xHH, so a byte 0x93 reads \x93.
        if (Utf8Characters(o.strFavorite)) {
            strShown = Printable(o.strFavorite);
        } else {
            for (unsigned char c : o.strFavorite)
                strShown +=
                    c < 0x80 ? Printable(std::string(1, static_cast<char>(c))) : platform::FormatPrintf("\\x%02X", c);
        }
        strError = "--favorite: bad value '" + strShown +
                   "' (at most 10 characters of UTF-8 text or text of the language's code page, no double quote or"
                   " control character)";
        return false;
    }
    // From here on the name is UTF-8, whatever the terminal sent.
    o.strFavorite = strName;
    // An explicit --select wins over the registered numbers of the favorite. The name then only
    // says where the numbers came from.
    o.bFavoriteNumbers = !o.bSelect;
    // An empty --favorite= cannot stand in for --select.
    if (o.bFavoriteNumbers && o.strFavorite.empty()) {
        strError = "--select is required (or --favorite with the name of a registered favorite)";
        return false;
    }
    return true;
}

// What the options of `graph` mean together.
bool CheckGraph(stCLIOPTIONS& o, std::string& strError) {
    if (!o.bSelect && o.strFavorite.empty()) {
        strError = "--select is required (or --favorite with the name of a registered favorite)";
        return false;
    }
    if (!CheckFavorite(o, strError)) return false;
    // Electric power is always drawn as bars; month and year graphs have no interval.
    if (o.eDataKind == logdata::DataKind::Power) o.eGraphType = logdata::GraphType::Bar;
    if (o.eTermType != logdata::TermType::Day) o.eIntervalKind = logdata::IntervalKind::Min60;
    // A second condition shares what its pattern shares; the rest it may have of its own.
    if (o.eComparison == condition::Comparison::Single) {
        if (o.bSelect2 || o.bDate2 || o.eDataKind2 || o.eGraphType2) {
            strError = "--select2, --date2, --kind2 and --type2 need --compare";
            return false;
        }
    } else {
        // Pattern 2 (SameNumbers) shares the numbers, kind and type, and pattern 1 (SamePeriod)
        // shares the period. Pattern 3 (Both) shares neither, so it needs both --select2 and
        // --date2.
        const bool bOwnNumbers = o.eComparison != condition::Comparison::SameNumbers;
        const bool bOwnPeriod = o.eComparison != condition::Comparison::SamePeriod;
        // Built from the code of the pattern for the messages below that name it.
        const std::string strCompare = "--compare " + std::to_string(logdata::Code(o.eComparison));
        if (!bOwnNumbers && (o.bSelect2 || o.eDataKind2 || o.eGraphType2)) {
            strError = "--compare 2 shares the numbers, kind and type: --select2, --kind2 and --type2 are not allowed";
            return false;
        }
        if (!bOwnPeriod && o.bDate2) {
            strError = "--compare 1 shares the period: --date2 is not allowed";
            return false;
        }
        if (bOwnNumbers && !o.bSelect2) {
            strError = strCompare + " needs --select2";
            return false;
        }
        if (bOwnPeriod && !o.bDate2) {
            strError = strCompare + " needs --date2";
            return false;
        }
        // --image draws one condition only, so any comparison pattern refuses it.
        if (!o.strImage.empty()) {
            strError = "--image draws one condition; --screen draws a comparison";
            return false;
        }
        // Condition 2 takes the kind and type of condition 1 where its own were not given. Power
        // forces bars again, as it does for condition 1.
        if (!o.eDataKind2) o.eDataKind2 = o.eDataKind;
        if (!o.eGraphType2) o.eGraphType2 = o.eGraphType;
        if (o.eDataKind2 == logdata::DataKind::Power) o.eGraphType2 = logdata::GraphType::Bar;
    }
    // Two outputs into one file: the second would replace the first.
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--json", &o.strJson}, {"--csv", &o.strCsv}, {"--image", &o.strImage}, {"--screen", &o.strScreen}};
    for (size_t i = 0; i < std::size(outputs); ++i) {
        for (size_t k = i + 1; k < std::size(outputs); ++k) {
            const std::string& strA = *outputs[i].second;
            const std::string& strB = *outputs[k].second;
            // Unset outputs and standard output are skipped. SameOutputFile is left to decide when
            // two names mean one file.
            if (strA.empty() || strB.empty() || strA == "-" || strB == "-") continue;
            if (platform::SameOutputFile(strA, strB)) {
                strError = std::string(outputs[i].first) + " and " + outputs[k].first +
                           " name the same file: " + Printable(strB);
                return false;
            }
        }
    }
    // Read and checked here, so a bad tariff counts as a bad argument. Only a tariff that passes
    // both steps is moved into the record.
    if (!o.strTariff.empty()) {
        logdata::stTARIFF tariff;
        if (!logdata::ReadTariffText(o.strTariff, tariff)) {
            strError = "bad value for --tariff: '" + Printable(o.strTariff) + "' is no tariff";
            return false;
        }
        // The check converts to false when it found a problem, and then carries which problem it
        // was.
        if (const logdata::stTARIFFCHECK check = logdata::CheckTariff(tariff); !check) {
            strError = "bad value for --tariff: " + TariffProblemText(check);
            return false;
        }
        o.tariff = std::move(tariff);
    }
    // The views are the time-range buttons the graph window shows for the period and interval.
    if (!o.strView.empty()) {
        if (o.strImage.empty() && o.strScreen.empty()) {
            strError = "--view needs --image or --screen";
            return false;
        }
        // Runs after the interval was set back to 60 for month and year, so the views searched are
        // those of the final period and interval.
        if (graph::FindTimeRange(o.strView, o.eTermType, logdata::IntervalMinutes(o.eIntervalKind)) == nullptr) {
            const std::string strOffered =
                graph::TimeRangeNames(o.eTermType, logdata::IntervalMinutes(o.eIntervalKind));
            strError = "bad value for --view: '" + Printable(o.strView) + "' (this period and interval offer " +
                       (strOffered == "whole" ? std::string("whole only") : strOffered) + ")";
            return false;
        }
    }
    return true;
}

void AddScanOptions(CLI::App& cmd, stCLIOPTIONS& o) {
    // scan needs nothing but the data folder and has no check after the parse.
    AddDataOption(cmd, o);
}

// Fills o.import, the stIMPORTOPTIONS the import command runs with.
void AddImportOptions(CLI::App& cmd, stCLIOPTIONS& o) {
    AddOption(cmd, "--from", "the origin import folder (a card's Log folder, the one holding MTR0001 ...)",
              [&o](const std::string& v) {
                  // --from must already be a folder when the option is read. A missing path or a
                  // plain file is a bad argument.
                  struct stat st {};
                  return ::stat(v.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (o.import.strFrom = v, true);
              })
        ->type_name("CARD_LOG_DIR")
        ->required();
    // Unlike --from, this folder may be missing, as the help text says it is made.
    AddOption(cmd, "--data", "the data folder (made when missing)",
              [&o](const std::string& v) { return !v.empty() && (o.import.strData = v, true); })
        ->type_name("DIR")
        ->required();
    // The numbers match those of stIMPORTOPTIONS: 1 LX30-A, 2 LX50-A, 0 skip.
    AddChoice<int>(cmd, "--both-models", "what a card folder with logs of both models is copied as (default skip)",
                   {{"lx30", 1}, {"lx50", 2}, {"skip", 0}}, o.import.nBothModels);
    // Stands for the yes/no answer the import would otherwise ask for; when omitted, the default
    // is kept.
    AddChoice<bool>(cmd, "--overwrite", "the answer when a logger folder is already in the data folder (default yes)",
                    {{"yes", true}, {"no", false}}, o.import.bOverwrite);
    cmd.add_flag("--clear", o.import.bClear,
                 "clear the card after the copy (deletes a dated log only when the data folder has an identical copy)");
}

// A site's name: valid UTF-8 of 1 to 100 characters without control characters.
bool IsSiteName(const std::string& v) {
    // Decodes the same way as Utf8Characters, but also refuses DEL (0x7F) as a lead byte. The
    // count must be 1 to 100, so an empty name is refused. --time-zone uses this test as well.
    int nChars = 0;
    for (size_t i = 0; i < v.size();) {
        const unsigned char c = static_cast<unsigned char>(v[i]);
        const size_t nLen = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (nLen == 0 || i + nLen > v.size() || c < 0x20 || c == 0x7F) return false;
        for (size_t k = 1; k < nLen; ++k)
            if ((static_cast<unsigned char>(v[i + k]) & 0xC0) != 0x80) return false;
        i += nLen;
        ++nChars;
    }
    return nChars >= 1 && nChars <= 100;
}

bool IsExportTarget(const std::string& v) {
    // "dir:" needs a folder after it: "dir:out" passes, "dir:" alone does not.
    if (v.rfind("dir:", 0) == 0) return v.size() > 4;
    // A database URI is judged by its scheme alone; the rest of the text is not examined here.
    return v.rfind("postgresql://", 0) == 0 || v.rfind("postgres://", 0) == 0;
}

// The export command has no check after the parse, so each option is judged alone.
void AddExportOptions(CLI::App& cmd, stCLIOPTIONS& o) {
    AddDataOption(cmd, o);
    AddOption(cmd, "--site", "the site's name (1 to 100 characters)",
              [&o](const std::string& v) { return IsSiteName(v) && (o.strSite = v, true); })
        ->type_name("NAME")
        ->required();
    AddOption(cmd, "--to", "where the rows go: a folder of partitioned CSV files, or a PostgreSQL database (libpq URI)",
              [&o](const std::string& v) { return IsExportTarget(v) && (o.strTo = v, true); })
        ->type_name("dir:FOLDER|postgresql://...")
        ->required();
    AddOption(cmd, "--now", "the time taken for now (default the local time, or LUMETRA_NOW)",
              [&o](const std::string& v) {
                  platform::LocalTime t;
                  if (!ParseNow(v, t)) return false;
                  o.now = t;
                  return true;
              })
        ->type_name("\"YYYY-MM-DD HH:MM:SS\"");
    // A zone name is only held to the site-name rules here: 1 to 100 characters of UTF-8.
    AddOption(cmd, "--time-zone", "the site's time zone for the sites table (default the machine's)",
              [&o](const std::string& v) { return IsSiteName(v) && (o.strTimeZone = v, true); })
        ->type_name("ZONE");
    cmd.add_flag("--dry-run", o.bDryRun, "tell what would be sent, send nothing");
}

// The report command requires a favorite and offers no --select, so CheckFavorite takes the
// numbers from the registered favorite.
void AddReportOptions(CLI::App& cmd, stCLIOPTIONS& o) {
    AddDataOption(cmd, o);
    AddFavoriteOptions(cmd, o, "the registered favorite whose numbers the report shows, by its name")->required();
    AddConditionOptions(cmd, o);
    cmd.add_flag("--compare-previous", o.bComparePrevious,
                 "compare with the previous period: a comparative graph of the same numbers (pattern 2)");
    AddOption(cmd, "--out", "the folder the PDF, PNG and CSV files go to (made when missing)",
              [&o](const std::string& v) { return !v.empty() && (o.strOut = v, true); })
        ->type_name("DIR")
        ->required();
    AddLanguageOptions(cmd, o);
}

// A report is the graph of a favorite, alone or beside the period before.
bool CheckReport(stCLIOPTIONS& o, std::string& strError) {
    // Repeats the forcing CheckGraph does: bars for power, and 60 minutes for month and year.
    if (!CheckFavorite(o, strError)) return false;
    if (o.eDataKind == logdata::DataKind::Power) o.eGraphType = logdata::GraphType::Bar;
    if (o.eTermType != logdata::TermType::Day) o.eIntervalKind = logdata::IntervalKind::Min60;
    if (!o.bComparePrevious) return true;
    // The period before is found by stepping a graph condition that holds only the date one period
    // back. StepPeriod answers false when the program has no earlier period.
    logdata::stGRAPHCOND previous;
    previous.nYear = o.date.nYear;
    previous.nMonth = o.date.nMonth;
    previous.nDay = o.date.nDay;
    if (!graph::StepPeriod(previous, o.eTermType, -1)) {
        strError = "--compare-previous: the program has no period before " +
                   platform::FormatPrintf("%04d-%02d-%02d", o.date.nYear, o.date.nMonth, o.date.nDay);
        return false;
    }
    // The previous period is set up as pattern 2: the same numbers, kind and type, in another
    // period.
    o.eComparison = condition::Comparison::SameNumbers;
    // Copying the whole date first keeps its other fields; then only year, month and day are
    // replaced by those of the previous period.
    o.date2 = o.date;
    o.date2.nYear = previous.nYear;
    o.date2.nMonth = previous.nMonth;
    o.date2.nDay = previous.nDay;
    o.bDate2 = true;
    o.eDataKind2 = o.eDataKind;
    o.eGraphType2 = o.eGraphType;
    return true;
}

// The commands: name, what --help says of it, its options and the checks after the parse.
struct stCOMMAND {
    const char* pszName;
    const char* pszHelp;
    Command command;
    // Called before the parse to bind the options of the command to the record.
    void (*addOptions)(CLI::App&, stCLIOPTIONS&);
    // Run after the parse; nullptr means the command has no cross-option check.
    bool (*check)(stCLIOPTIONS&, std::string&);
};

// Each entry becomes one subcommand, added in this order.
const stCOMMAND kCommands[] = {
    {"graph", "load the graph data of one condition and write it as JSON, CSV or an image", Command::Graph,
     AddGraphOptions, CheckGraph},
    {"scan", "list the meter numbers of a data folder with their models (1 LX30-A, 2 LX50-A)", Command::Scan,
     AddScanOptions, nullptr},
    {"import", "copy the logs of a card's logger folders into the data folder, as the Import files button does",
     Command::Import, AddImportOptions, nullptr},
    {"export",
     "send the readings, one row per slot a graph counts, into PostgreSQL or partitioned CSV files; only new and "
     "changed log files are sent again",
     Command::Export, AddExportOptions, nullptr},
    {"report",
     "write the graph of a registered favorite for a period as a PDF page, a PNG picture and a CSV table into a "
     "folder, for scheduled reports",
     Command::Report, AddReportOptions, CheckReport},
};

}  // namespace

// Returns true with o filled, or with Command::Help and the help text; otherwise it returns false
// with one line in strError. o is reset first, so nothing of an earlier call remains.
bool ParseCliOptions(int argc, const char* const* argv, stCLIOPTIONS& o, std::string& strError) {
    o = stCLIOPTIONS();
    CLI::App app("Loads graph data of energy meter logs and imports memory cards without a window.", "lumetra-cli");
    // A repeated option keeps its last value.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Exactly one command per call.
    app.require_subcommand(1);
    app.footer("Exit status: 0 done, 1 failure (with a message), 2 bad argument (with one line naming it).");
    std::vector<std::pair<CLI::App*, const stCOMMAND*>> commands;
    // All subcommands write into the same record, but only the parsed subcommand's callbacks run,
    // so the others leave their fields at the defaults.
    for (const stCOMMAND& command : kCommands) {
        CLI::App* pCmd = app.add_subcommand(command.pszName, command.pszHelp);
        command.addOptions(*pCmd, o);
        commands.emplace_back(pCmd, &command);
    }
    // The command comes first; "help" is a word for --help.
    if (argc < 2) {
        strError = "missing command (graph, report, scan, import or export)";
        return false;
    }
    // A copy of the argument pointers, so "help" can be replaced without touching argv.
    std::vector<const char*> args(argv, argv + argc);
    const std::string strFirst = args[1];
    if (strFirst == "help") args[1] = "--help";
    const bool bHelp = strFirst == "help" || strFirst == "--help" || strFirst == "-h";
    // The first word is screened before CLI11 sees it, so an option before the command and a
    // misspelled command each get a message of their own.
    if (!bHelp && std::none_of(std::begin(kCommands), std::end(kCommands),
                               [&](const stCOMMAND& c) { return strFirst == c.pszName; })) {
        strError = (strFirst.rfind('-', 0) == 0 ? "unknown argument before the command: " : "unknown command: ") +
                   Printable(strFirst);
        return false;
    }
    try {
        app.parse(static_cast<int>(args.size()), args.data());
    } catch (const CLI::CallForHelp&) {
        o.command = Command::Help;
        o.strHelp = app.help();
        return true;
    } catch (const CLI::ParseError& e) {
        strError = Printable(e.what());
        return false;
    }
    // Finds the one subcommand CLI11 marked as parsed and runs its check; a command without a
    // check is done.
    for (const auto& [pCmd, pCommand] : commands) {
        if (!pCmd->parsed()) continue;
        o.command = pCommand->command;
        return pCommand->check == nullptr || pCommand->check(o, strError);
    }
    strError = "missing command (graph, report, scan, import or export)";
    return false;
}

}  // namespace cli
