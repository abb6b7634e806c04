/*
 * Runs a parsed command line. RunCli dispatches help, import and export, applies a favorite and
 * checks the data folder. It then either scans the folder or loads a graph and writes it as JSON,
 * CSV, pictures or a report. LoadCliGraph turns the options into one or two conditions
 * (CliConditions), loads them with CGraphLoader, and computes the demand charges and the axis
 * scale the window would use. The resulting stCLIGRAPH is the one value every writer reads, and
 * the JSON writers pass each number through JsonValue.
 */
#include "cli/CliRun.h"

#include "cli/CliExport.h"
#include "cli/CliFavorite.h"
#include "cli/CliReport.h"

#ifdef LUMETRA_GRAPH_IMAGES
#include "graph/qt/GraphImage.h"
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <nlohmann/json.hpp>

#include "graph/DataGrid.h"
#include "graph/GraphArea_Bar.h"
#include "graph/GraphDisplay.h"
#include "graph/GraphTable.h"
#include "graph/GraphText.h"
#include "graph/HeaderLayout.h"
#include "graph/SingleGraph.h"
#include "logdata/DataFolder.h"
#include "logdata/FolderSummary.h"
#include "platform/FileOps.h"
#include "platform/PathUtil.h"
#include "platform/ResourceFiles.h"

namespace cli {

using namespace graph;

std::string NumberText(double d) {
    return ExactNumberText(d);
}

namespace {

using Json = nlohmann::ordered_json;

// A double as JSON: whole numbers as integers ("30", not "30.0"), others as text that reads back
// exactly, null for what JSON cannot hold.
Json JsonValue(double d) {
    if (!std::isfinite(d)) return nullptr;
    constexpr double kExactInts = 9007199254740992.0;  // 2^53
    // Worked cases: 30.0 becomes the integer 30 and 2.5 stays a double. 1e20 is whole but above
    // 2^53, so it stays a double. -0.0 stays a double so its sign is kept, and NaN and infinities
    // became null on the line above.
    if (d == std::trunc(d) && std::fabs(d) <= kExactInts && !(d == 0 && std::signbit(d)))
        return static_cast<std::int64_t>(d);
    return d;
}

template <typename T, typename F>
Json JsonArray(const T* p, int n, F convert) {
    // p must hold at least n values. convert maps each to a Json, such as JsonValue for doubles or
    // a 0/1 flag for bytes.
    Json a = Json::array();
    for (int i = 0; i < n; ++i) a.push_back(convert(p[i]));
    return a;
}

// Compact output (indent -1) with non-ASCII characters kept as UTF-8 rather than escaped, ending
// in one newline.
std::string JsonText(const Json& j) {
    // Labels come from the data folder: bytes that are no UTF-8 are replaced instead of failing the output.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

const char* PeriodName(logdata::TermType eTermType) {
    switch (eTermType) {
        case logdata::TermType::Month:
            return "month";
        case logdata::TermType::Year:
            return "year";
        case logdata::TermType::Day:
            break;
    }
    return "day";
}

}  // namespace

namespace {

logdata::stDEMANDCHARGE DemandOf(const stCLIGRAPH& g, const logdata::stCONDDATA& data) {
    // The tariff goes in as a pointer, null when --tariff was not given.
    return logdata::DemandCharge(g.eTermType, data, g.dPrice, g.nDemandWindow, g.tariff ? &*g.tariff : nullptr);
}

// The second condition and the load of both, scaled together as the graph window scales them.
stCLIGRAPH LoadCliComparison(stCLIGRAPH& g, const logdata::stLOADSETTINGS& settings) {
    // Both conditions go to one loader call so they load as a pair. Data, demand and charge are
    // then filled for each in index order.
    logdata::stGRAPHCOND conds[2] = {g.cond, g.cond2};
    logdata::CGraphLoader loader(settings);
    loader.LoadGraphData(g.eTermType, conds, 2, 3, nullptr);
    g.result = loader.Result();
    g.data = loader.Data(0);
    g.data2 = loader.Data(1);
    g.demand = DemandOf(g, g.data);
    g.demand2 = DemandOf(g, g.data2);
    g.dCharge = g.demand.dCharge;
    g.dCharge2 = g.demand2.dCharge;

    // A bar area and a data grid, each given two graphs in condition order, let CGraphDisplay
    // compute the shared scaling. Graphs 0 and 1 of the area then give scale and scale2.
    CGraphArea_Bar area(g.eTermType, 0.92, 0.85);
    CDataGrid grid(g.eTermType, 0.9999, 0.9999);
    for (int i = 0; i < 2; ++i) {
        stGRAPHDEF def;
        def.crColor = i == 0 ? GRAPH_COLOR_COND1 : GRAPH_COLOR_COND2;
        def.strUnit = GraphString(IDS_UNIT_KWH);
        area.AddGraph(&def);
        grid.AddGraph(&def);
    }
    CGraphDisplay display(area, grid);
    display.SetConditions(g.eTermType, &g.cond, &g.cond2);
    display.ShowLoadedData(3, &g.data, &g.data2);
    g.scale.dRange = area.GetGraph(0).dRange;
    g.scale.dMin = area.GetGraph(0).dMin;
    g.scale2.dRange = area.GetGraph(1).dRange;
    g.scale2.dMin = area.GetGraph(1).dMin;
    // g is filled in place and a copy is returned, so the caller's g and the result agree.
    return g;
}

}  // namespace

// Rebuilds the condition edit the graph window opens with, including the model table read for
// --screen and reports.
condition::ConditionEdit stCLIGRAPH::Conditions() const {
    condition::ConditionEdit edit;
    edit.term = eTermType;
    edit.comparison = eComparison;
    edit.cond[0] = cond;
    edit.cond[1] = cond2;
    edit.devModels = byDevModel;
    return edit;
}

condition::ConditionEdit CliConditions(const stCLIOPTIONS& o) {
    condition::ConditionEdit edit;
    edit.term = o.eTermType;
    edit.comparison = o.eComparison;
    logdata::stGRAPHCOND& cond = edit.cond[0];
    cond.nYear = o.date.nYear;
    cond.nMonth = o.date.nMonth;
    cond.nDay = o.date.nDay;
    cond.nIntervalKind = o.eIntervalKind;
    cond.nDataKind = o.eDataKind;
    cond.nGraphType = o.eGraphType;
    cond.wSelect = o.wSelect;
    cond.strFavorite = o.strFavorite;
    // A single graph leaves cond[1] at its default.
    if (!edit.Compares()) return edit;
    // cond2 starts as a copy of condition 1; only what the pattern changes is overwritten. With
    // SameNumbers, month 2024-05 and date2 2024-04, cond2 keeps numbers, kinds and favorite and
    // takes 2024-04. With SamePeriod it keeps the date and takes --select2 and the second kinds,
    // falling back to condition 1's. The third pattern changes both.
    logdata::stGRAPHCOND& cond2 = edit.cond[1] = cond;
    if (o.eComparison != condition::Comparison::SameNumbers) {
        cond2.wSelect = o.wSelect2;
        // The favorite names condition 1's numbers, so it is dropped once the numbers differ.
        cond2.strFavorite.clear();
        cond2.nDataKind = o.eDataKind2.value_or(o.eDataKind);
        cond2.nGraphType = o.eGraphType2.value_or(o.eGraphType);
    }
    if (o.eComparison != condition::Comparison::SamePeriod) {
        cond2.nYear = o.date2.nYear;
        cond2.nMonth = o.date2.nMonth;
        cond2.nDay = o.date2.nDay;
    }
    return edit;
}

stCLIGRAPH LoadCliGraph(const stCLIOPTIONS& o) {
    const condition::ConditionEdit edit = CliConditions(o);
    stCLIGRAPH g;
    g.eTermType = edit.term;
    g.cond = edit.cond[0];

    logdata::stLOADSETTINGS settings;
    settings.strDataPath = o.strData;
    settings.strStartDir = platform::CurrentDir();
    settings.dCO2Rate = o.dCO2Rate;
    // A given --now makes the run repeatable. Otherwise the clock is read once here, and that
    // instant is kept in g.now for the header.
    settings.now = o.now ? *o.now : platform::CClock::Now();
    // With --no-cache the cache folder is not set, so every day is read from its files.
    if (!o.bNoCache) settings.strCacheDir = logdata::SummaryCacheRoot();
    // The load takes each number's model from the folder it lists; only the picture of the window
    // (--screen, a report) needs the table of every number, which costs a listing of each folder more.
    if (!o.strScreen.empty() || o.command == Command::Report) {
        std::vector<int> numbers;
        // Only settings.byDevModel is kept from the scan; the list of numbers it also fills ends
        // with the block.
        logdata::ScanNumbers(logdata::BaseFolder(o.strData, settings.strStartDir), settings.byDevModel, numbers);
    }

    g.dPrice = o.dPrice;
    // Without --demand-window, DEFAULT_DEMAND_WINDOW is used. bDemandAsked becomes true once
    // either the window or a tariff is given, and it decides whether the CSV carries demand rows.
    g.nDemandWindow = o.nDemandWindow.value_or(logdata::DEFAULT_DEMAND_WINDOW);
    g.tariff = o.tariff;
    g.bDemandAsked = o.nDemandWindow.has_value() || o.tariff.has_value();
    g.now = settings.now;
    g.byDevModel = settings.byDevModel;
    g.eComparison = edit.comparison;
    // Comparing graphs leave here: both conditions are loaded and scaled together, not one by one.
    if (edit.Compares()) {
        g.cond2 = edit.cond[1];
        return LoadCliComparison(g, settings);
    }

    logdata::CGraphLoader loader(settings);
    loader.LoadGraphData(g.eTermType, &g.cond, 1, 1, nullptr);
    g.result = loader.Result();
    g.data = loader.Data(0);
    g.demand = DemandOf(g, g.data);
    g.dCharge = g.demand.dCharge;

    // The axis scaling after a load, as the graph window and the picture show it.
    g.scale = graph::CSingleGraph(g.cond, g.eTermType, g.data).Scale();
    return g;
}

namespace {

// The texts the header panel shows for condition i, as the controls carry them; a text the panel
// hides is absent.
Json HeaderJson(const stCLIGRAPH& g, int i) {
    // i, 0 or 1, selects whose condition, totals and demand feed the header.
    stHEADERINPUT in;
    in.eComparison = g.eComparison;
    in.nCond = i;
    in.nTermType = g.eTermType;
    in.pCond = i == 0 ? &g.cond : &g.cond2;
    in.dTotal = i == 0 ? g.data.dTotal : g.data2.dTotal;
    in.dCO2 = i == 0 ? g.data.dCO2 : g.data2.dCO2;
    in.dPrice = g.dPrice;
    // The charge comes from the demand only when a tariff breakdown was computed; otherwise the
    // input keeps its default charge.
    if (const logdata::stDEMANDCHARGE& demand = i == 0 ? g.demand : g.demand2; demand.tariff)
        in.dCharge = demand.dCharge;
    in.strCurrency = g.strCurrency;
    in.nLanguage = g.nLanguage;
    in.now = g.now;
    const stHEADERTEXTS t = HeaderTexts(in);
    Json header = Json::object();
    // put takes anything that tests and dereferences like an optional, the two enabled flags
    // included.
    auto put = [&header](const char* pszKey, const auto& value) {
        if (value) header[pszKey] = *value;
    };
    put("label", t.strLabel);
    put("title", t.strTitle);
    put("tooltip", t.strTooltip);
    put("period", t.strPeriod);
    put("previous", t.strPrevious);
    put("next", t.strNext);
    put("previous_enabled", t.bPreviousEnabled);
    put("next_enabled", t.bNextEnabled);
    put("total", t.strTotal);
    put("fraction", t.strFraction);
    put("co2", t.strCO2);
    put("charge", t.strCharge);
    put("charge_label", t.strChargeLabel);
    put("currency", t.strCurrency);
    return header;
}

// The peak demand: kW, the start of its window, the window and the length of the readings; kw and
// at are null when no window had a reading.
Json DemandJson(const logdata::stPEAKDEMAND& peak) {
    Json j;
    // kw and at both follow bFound. window_min and basis are written whether or not a peak was
    // found.
    j["kw"] = peak.bFound ? JsonValue(peak.dKw) : Json(nullptr);
    j["at"] = peak.bFound ? Json(logdata::PeakDemandTime(peak)) : Json(nullptr);
    j["window_min"] = peak.nWindowMin;
    j["basis"] = peak.nBasisMin;
    return j;
}

// Energy and amount per band of a tariff, and the basic charge.
Json BreakdownJson(const logdata::stTARIFF& tariff, const logdata::stTARIFFCHARGE& charge) {
    Json bands = Json::array();
    // Iterates the shorter of the two band lists, pairing each band's name and price from the
    // tariff with its kWh and amount from the charge.
    for (std::size_t b = 0; b < charge.arrBand.size() && b < tariff.arrBand.size(); ++b)
        bands.push_back(Json{{"name", tariff.arrBand[b].strName},
                             {"price", JsonValue(tariff.arrBand[b].dPrice)},
                             {"kwh", JsonValue(charge.arrBand[b].dKwh)},
                             {"amount", JsonValue(charge.arrBand[b].dAmount)}});
    return Json{{"bands", std::move(bands)},
                {"energy", JsonValue(charge.dEnergyAmount)},
                {"basic", JsonValue(charge.dBasicAmount)}};
}

Json ConditionJson(const stCLIGRAPH& g, int i) {
    const logdata::stGRAPHCOND& c = i == 0 ? g.cond : g.cond2;
    const logdata::stCONDDATA& d = i == 0 ? g.data : g.data2;
    const logdata::stAXISSCALE& scale = i == 0 ? g.scale : g.scale2;
    // n is this condition's slot count. The values and valid arrays get n entries, and each line's
    // arrays are read for n entries too.
    const int n = d.nSlotCount;
    auto flag = [](std::uint8_t b) { return b ? 1 : 0; };
    Json cond;
    cond["total"] = JsonValue(d.dTotal);
    cond["co2"] = JsonValue(d.dCO2);
    cond["charge"] = JsonValue(i == 0 ? g.dCharge : g.dCharge2);
    const logdata::stDEMANDCHARGE& demand = i == 0 ? g.demand : g.demand2;
    if (demand.peak) cond["demand"] = DemandJson(*demand.peak);
    // The breakdown is written only when the demand carries one; band names and prices come from
    // g.tariff.
    if (demand.tariff) cond["charge_breakdown"] = BreakdownJson(*g.tariff, *demand.tariff);
    cond["values"] = JsonArray(d.dSlotSum.data(), n, JsonValue);
    // valid writes 1 or 0 per slot, so a slot with no reading is told apart from a reading of zero
    // in values.
    cond["valid"] = JsonArray(d.bSlotHas.data(), n, flag);
    // Per-line series are written only for line graphs; bar graphs give the summed values alone.
    if (c.nGraphType == logdata::GraphType::Line) {
        Json lines = Json::array();
        for (int j = 0; j < d.nLineCount; ++j) {
            const logdata::stGRAPHLINE& line = d.lines[static_cast<std::size_t>(j)];
            Json item;
            item["label"] = line.strLabel;
            item["values"] = JsonArray(line.dValue.data(), n, JsonValue);
            item["valid"] = JsonArray(line.bHas.data(), n, flag);
            lines.push_back(std::move(item));
        }
        cond["lines"] = std::move(lines);
    }
    cond["scale"] = Json{{"range", JsonValue(scale.dRange)}, {"min", JsonValue(scale.dMin)}};
    cond["header"] = HeaderJson(g, i);
    return cond;
}

}  // namespace

std::string GraphJson(const stCLIGRAPH& g) {
    Json out;
    out["period"] = PeriodName(g.eTermType);
    // The larger slot count of the conditions: one with 28 slots and one with 31 give 31.
    out["slots"] = std::max(g.data.nSlotCount, g.CondCount() == 2 ? g.data2.nSlotCount : 0);
    // pattern appears only for two conditions, as logdata::Code of the comparison.
    if (g.CondCount() == 2) out["pattern"] = logdata::Code(g.eComparison);
    Json conditions = Json::array();
    for (int i = 0; i < g.CondCount(); ++i) conditions.push_back(ConditionJson(g, i));
    out["conditions"] = std::move(conditions);
    return JsonText(out);
}

std::string GraphCsv(const stCLIGRAPH& g) {
    // Null second entries tell GraphTableCsv there is one condition.
    const logdata::stGRAPHCOND* conds[2] = {&g.cond, g.CondCount() == 2 ? &g.cond2 : nullptr};
    const logdata::stCONDDATA* data[2] = {&g.data, g.CondCount() == 2 ? &g.data2 : nullptr};
    stTABLESETTINGS settings;
    settings.dPrice = g.dPrice;
    settings.strCurrency = g.strCurrency;
    settings.nLanguage = g.nLanguage;
    settings.pTariff = g.tariff ? &*g.tariff : nullptr;
    settings.nDemandWindow = g.nDemandWindow;
    // Demand rows appear only when --demand-window or --tariff was given.
    settings.bDemandRows = g.bDemandAsked;
    return GraphTableCsv(g.eTermType, conds, data, settings);
}

std::string ScanJson(const std::string& strData, logdata::stLOADRESULT* pResult) {
    logdata::DevModelTable models{};
    std::vector<int> numbers;
    // ScanNumbers fills models, indexed by number, for each number it finds, and puts its warnings
    // into pResult.
    logdata::ScanNumbers(strData, models, numbers, pResult);
    Json out;
    out["numbers"] = numbers;
    Json byNumber = Json::object();
    for (int nNumber : numbers) {
        char szKey[8];
        // Keys are two digits, zero-padded: number 7 gives "07".
        std::snprintf(szKey, sizeof szKey, "%02d", nNumber);
        byNumber[szKey] = models[static_cast<std::size_t>(nNumber)];
    }
    out["models"] = std::move(byNumber);
    return JsonText(out);
}

bool WriteOutput(const std::string& strPath, const std::string& strText, std::string& strError) {
    // "-" means standard output, written straight to the descriptor; any other path goes through
    // WriteFileAtomic.
    if (strPath == "-") {
        const platform::stWRITERESULT result = platform::WriteToDescriptor(STDOUT_FILENO, strText);
        if (!result) strError = "write error: " + result.strReason;
        return static_cast<bool>(result);
    }
    const platform::stWRITERESULT result = platform::WriteFileAtomic(strPath, strText);
    if (!result) strError = "cannot write " + Printable(strPath) + ": " + result.strReason;
    return static_cast<bool>(result);
}

std::shared_ptr<const platform::CResourceModule> LoadCliLanguage(int nLanguage, std::string& strError) {
    // 0 loads the Japanese file and 2 the Chinese one, both looked up from the executable's
    // folder. Any other value uses the built-in English module and needs no file.
    if (nLanguage != 0 && nLanguage != 2) return platform::CResourceModule::English();
    const std::string strPath = platform::FindResourceFile(nLanguage == 0 ? "LumetraResJpn.res" : "LumetraResChs.res",
                                                           platform::ExecutableDir());
    std::shared_ptr<const platform::CResourceModule> module = platform::CResourceModule::LoadFile(strPath);
    // A null module with strError set is the failure signal, and RunCli stops on it.
    if (!module) strError = "language module does not load: " + Printable(strPath);
    return module;
}

bool CheckDataFolder(const std::string& strData, std::ostream& err) {
    struct stat st {};
    // stat follows links, so a link to a folder passes. A missing path and a plain file get the
    // same message.
    if (::stat(strData.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        err << "lumetra-cli: data folder does not exist: " << Printable(strData) << "\n";
        return false;
    }
    std::string strReason;
    // Readability is checked separately, so the message tells a missing folder from an unreadable
    // one.
    if (!logdata::CanReadDataFolder(strData, strReason)) {
        err << "lumetra-cli: cannot read the data folder " << Printable(strData) << ": " << strReason << "\n";
        return false;
    }
    return true;
}

int RunCli(const stCLIOPTIONS& options, std::ostream& err) {
    // A copy, since ApplyFavorite below fills in the favorite's numbers.
    stCLIOPTIONS o = options;
    std::string strError;
    if (o.command == Command::Help) {
        if (WriteOutput("-", o.strHelp, strError)) return 0;
        err << "lumetra-cli: " << strError << "\n";
        return 1;
    }
    // Import and export return before the favorite and data-folder checks, and take only their own
    // options.
    if (o.command == Command::Import) return RunImport(o.import, std::cout, err);
    if (o.command == Command::Export) return RunExport(o, err);
    // A favorite named without numbers gives them (a name it does not know is a bad argument).
    if (const int nStatus = ApplyFavorite(o, err); nStatus != 0) return nStatus;
    if (!CheckDataFolder(o.strData, err)) return 1;
    auto warn = [&err](const logdata::stLOADRESULT& result) {
        if (result.HasWarnings())
            err << "lumetra-cli: warning: " << Printable(logdata::LoadWarningText(result)) << "\n";
    };
    // Scan needs neither a language module nor a graph load. Its warnings still go to err before
    // the JSON is written.
    if (o.command == Command::Scan) {
        logdata::stLOADRESULT result;
        const std::string strJson = ScanJson(o.strData, &result);
        warn(result);
        if (!WriteOutput("-", strJson, strError)) {
            err << "lumetra-cli: " << strError << "\n";
            return 1;
        }
        return 0;
    }
#ifndef LUMETRA_GRAPH_IMAGES
    // Without image support, picture outputs and reports are refused before any loading work.
    if (!o.strImage.empty() || !o.strScreen.empty() || o.command == Command::Report) {
        err << "lumetra-cli: graph images need the GUI build of lumetra-cli (LUMETRA_GUI=ON)\n";
        return 1;
    }
#endif
    std::shared_ptr<const platform::CResourceModule> module = LoadCliLanguage(o.nLanguage, strError);
    if (!module) {
        err << "lumetra-cli: " << strError << "\n";
        return 1;
    }
    // Installed before the load and before LoadStr below reads the currency unit.
    platform::SetCurrentResources(module);
    stCLIGRAPH g = LoadCliGraph(o);
    // Only Failed stops the run; a load with warnings goes on and reports them.
    if (g.result.eStatus == logdata::LoadStatus::Failed) {
        err << "lumetra-cli: " << Printable(g.result.strReason) << "\n";
        return 1;
    }
    warn(g.result);
    // The same rule as LoadCliLanguage: 0 and 2 stay, and any other value becomes 1.
    g.nLanguage = o.nLanguage == 0 || o.nLanguage == 2 ? o.nLanguage : 1;
    // The default currency unit of the language, as the program takes it on a fresh profile.
    constexpr int IDS_CURRENCY_UNIT = 11;
    g.strCurrency = platform::Trim(platform::LoadStr(IDS_CURRENCY_UNIT));
    // A report writes its own three files and ignores --json, --csv, --image and --screen.
    if (o.command == Command::Report) return WriteReport(o, g, err);
    bool bOk = true;
    // Outputs go in the order JSON, CSV, image, screen and stop at the first failure, whose reason
    // alone is in strError. Files written before it stay.
    if (!o.strJson.empty()) bOk = WriteOutput(o.strJson, GraphJson(g), strError) && bOk;
    if (bOk && !o.strCsv.empty()) bOk = WriteOutput(o.strCsv, GraphCsv(g), strError) && bOk;
#ifdef LUMETRA_GRAPH_IMAGES
    if (bOk && !o.strImage.empty())
        bOk = WriteGraphImage(g.cond, g.eTermType, g.data, o.strView, o.strImage, &strError);
    if (bOk && !o.strScreen.empty()) bOk = WriteScreenFile(o, g, o.strScreen, strError);
#endif
    // With no output named, the JSON goes to standard output, so a plain graph command still
    // prints its numbers.
    if (bOk && o.strJson.empty() && o.strCsv.empty() && o.strImage.empty() && o.strScreen.empty())
        bOk = WriteOutput("-", GraphJson(g), strError);
    if (!bOk) {
        err << "lumetra-cli: " << strError << "\n";
        return 1;
    }
    return 0;
}

}  // namespace cli
