#pragma once

// Numbers of the string-table texts that name windows and controls for assistive tools
// (accessibility.txt of each language). The numbers are shared with the language modules and
// must not change.
enum : int {
    IDS_ACC_MAIN_MENU = 3200,            // "Lumetra main menu"
    IDS_ACC_CONDITION = 3201,            // "Lumetra graph condition"
    IDS_ACC_COMPARE_CONDITION = 3202,    // "Lumetra comparative graph condition"
    IDS_ACC_COMPARE_PATTERN = 3203,      // "Lumetra comparison pattern"
    IDS_ACC_GRAPH_WINDOW = 3204,         // "Lumetra graph"
    IDS_ACC_CO2_RATE = 3205,             // "Lumetra CO2 conversion rate"
    IDS_ACC_PRICE = 3206,                // "Lumetra price conversion factor"
    IDS_ACC_LX50A_CIRCUITS = 3207,       // "LX50-A circuits"
    IDS_ACC_UNCLEAR_UNITS = 3208,        // "LX50-A unclear expansion units"
    IDS_ACC_DEVICE_CHOICE = 3209,        // "Device choice"
    IDS_ACC_OF_CONDITION = 3220,         // "%s, condition %d"
    IDS_ACC_CHANGE_NUMBERS = 3221,       // "Change numbers"
    IDS_ACC_CHANGE_PERIOD = 3222,        // "Change period"
    IDS_ACC_CHANGE_NUMBERS_HELP = 3223,  // "Opens the condition dialog for the numbers."
    IDS_ACC_CHANGE_PERIOD_HELP = 3224,   // "Opens the condition dialog for the period."
    IDS_ACC_UNIT = 3225,                 // "Expansion unit %d, %s"
    IDS_ACC_FAVORITE = 3226,             // "Favorite %d"
    IDS_ACC_CALENDAR = 3227,             // "Calendar"
    IDS_ACC_TODAY = 3228,                // "today"
    IDS_ACC_AND = 3229,                  // "%s, %s"
    IDS_ACC_GRAPH = 3240,                // "Graph"
    IDS_ACC_TABLE = 3241,                // "Table of values"
    IDS_ACC_NO_DATA = 3242,              // "No data"
    IDS_ACC_GRAPH_OF = 3243,             // "%s of %s, %s."
    IDS_ACC_HIGHEST = 3244,              // "Highest: %s at %s."
    IDS_ACC_BAR_GRAPH = 3245,            // "Bar graph"
    IDS_ACC_LINE_GRAPH = 3246,           // "Line graph"
    IDS_ACC_LEGEND = 3247,               // "Legend"
    IDS_ACC_SAVE_HELP = 3248,            // "Saves the window as a picture file."
    IDS_ACC_PRINT_HELP = 3249,           // "Prints the window."
};
