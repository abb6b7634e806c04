#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliImport.h"
#include "condition/ConditionEdit.h"
#include "logdata/GraphCond.h"
#include "logdata/Tariff.h"
#include "platform/Clock.h"

// The command line of lumetra-cli, parsed in one place (`lumetra-cli --help` and
// `lumetra-cli COMMAND --help` print what each command takes).
//
// Adding to it:
//   - an option: one line in the Add...Options function of its command (CliOptions.cpp), with a parser
//     that turns the text into a field of stCLIOPTIONS, or AddChoice for a word out of a list; checks
//     that need several options go into the command's Check... function;
//   - a command: a value of Command, a row of the command table in CliOptions.cpp (name, help text,
//     options, check) and its case in RunCli.
namespace cli {

enum class Command { None, Graph, Scan, Import, Export, Report, Help };

struct stCLIOPTIONS {
    Command command = Command::None;
    std::string strHelp;  // Command::Help: the text to print
    std::string strData;
    std::array<std::uint16_t, logdata::METER_COUNT> wSelect{};
    bool bSelect = false;
    logdata::TermType eTermType = logdata::TermType::Day;  // --period is required
    platform::LocalTime date;
    bool bDate = false;
    logdata::IntervalKind eIntervalKind = logdata::IntervalKind::Min60;
    logdata::DataKind eDataKind = logdata::DataKind::Power;
    logdata::GraphType eGraphType = logdata::GraphType::Bar;
    std::optional<platform::LocalTime> now;
    double dCO2Rate = 0.41;
    double dPrice = 11.0;
    std::string strJson;  // "-" for standard output
    std::string strCsv;
    std::string strImage;     // --image FILE.png|FILE.bmp: a picture of the graph and its table
    std::string strView;      // --view: the part of a day shown in the picture (a time-range button)
    std::string strScreen;    // --screen FILE.png|FILE.bmp: the whole graph window as it opens
    std::string strFavorite;  // --favorite NAME: the favorite the numbers of condition 1 came from
    // --favorite without --select (and report): the numbers are those of the registered favorite of
    // that name, read from favorite_data.csv in the start folder (--favorites-dir, default the
    // current folder, as the program's start folder is its working folder).
    bool bFavoriteNumbers = false;
    std::string strFavoritesDir;
    // report: the folder its files go to, and a comparison with the previous period (pattern 2).
    std::string strOut;
    bool bComparePrevious = false;
    // --compare 1|2|3: a second condition and the comparison pattern (1 other numbers in the same
    // period, 2 the same numbers in another period, 3 both other); without it a single graph.
    condition::Comparison eComparison = condition::Comparison::Single;
    std::array<std::uint16_t, logdata::METER_COUNT> wSelect2{};
    bool bSelect2 = false;
    platform::LocalTime date2;
    bool bDate2 = false;
    std::optional<logdata::DataKind> eDataKind2;  // not given: that of condition 1
    std::optional<logdata::GraphType> eGraphType2;
    stIMPORTOPTIONS import;  // the import command's folders and answers
    // export: the site's name, where the rows go (dir:FOLDER or a postgresql:// URI), the site's time
    // zone (empty: the machine's) and whether only to tell what would be sent.
    std::string strSite;
    std::string strTo;
    std::string strTimeZone;
    bool bDryRun = false;
    // --lang jpn|enu|chs: the interface language whose texts the header gets (0 Japanese,
    // 1 English, 2 Chinese); the Japanese and Chinese ones come from their language modules.
    int nLanguage = 1;
    // --no-cache: month and year graphs read every day from its files, not from the summary cache.
    bool bNoCache = false;
    // --demand-window 15|30|60: the window of the peak demand (30 when not given). Given, or with a
    // tariff, month and year graphs of electric power keep their quarter hours for it.
    std::optional<int> nDemandWindow;
    // --tariff TEXT: time-of-use prices, in the form the settings keep them, in place of --price
    // for electric power.
    std::string strTariff;
    std::optional<logdata::stTARIFF> tariff;
};

// Parses argv[1..]. On a bad argument returns false with one line naming the argument in strError;
// --help gives true with Command::Help and the help text.
bool ParseCliOptions(int argc, const char* const* argv, stCLIOPTIONS& options, std::string& strError);

// Parsers of single values, usable by the option table (false for text that is not one).
bool ParseSelectList(const std::string& strText, std::array<std::uint16_t, logdata::METER_COUNT>& wSelect);
bool ParseNumber(const std::string& strText, double& dValue);

// What is wrong with a tariff, in one line ("hour 19 of weekdays is covered by no band").
std::string TariffProblemText(const logdata::stTARIFFCHECK& check);

// The user's text as it may stand in a one-line message: control characters (a newline above all)
// are written as \xHH (platform::PrintableText, the rule of every message that shows a path).
std::string Printable(const std::string& strText);

}  // namespace cli
