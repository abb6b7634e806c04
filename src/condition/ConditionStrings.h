#pragma once

// Numbers of the string-table texts the condition dialogs show. The numbers are shared with the
// language modules and must not change.
namespace condition {

enum : int {
    IDS_REGISTER_FAVORITE_QUESTION = 55,     // "Do you want to register favorites?"
    IDS_FAVORITE_DEFAULT_NAME = 224,         // "Favorite%d"
    IDS_SHOW_GRAPH = 234,                    // "Display graph": OK of a new graph
    IDS_CANCEL = 235,                        // "Cancel"
    IDS_SAVE = 236,                          // "Save": OK of a change from the graph window
    IDS_CLOSE_WITHOUT_SAVING = 237,          // "Close without saving"
    IDS_NUMBER_CONDITION = 238,              // "Condition of number"
    IDS_PERIOD_CONDITION = 239,              // "Condition of period"
    IDS_INDICATION_DATA = 249,               // "Indication data"
    IDS_GRAPH_TYPE = 250,                    // "Graph type"
    IDS_NO_NUMBER_SELECTED = 1104,           // "None of the numbers have been selected."
    IDS_FAVORITE_NAME_MISSING = 1105,        // "Choose name for the favorite."
    IDS_FAVORITES_NOT_READ = 1106,           // "Failed to read the setting for favorites."
    IDS_FAVORITES_NOT_WRITTEN = 1107,        // "Failed to write the setting for favorites."
    IDS_NO_NUMBER_OF_CONDITION = 1109,       // "None the numbers of condition %d have been selected."
    IDS_NO_DATA = 1110,                      // "No data. \nPlease import the files."
    IDS_NAME_TOO_LONG = 1114,                // "You can enter up to %d digits."
    IDS_TOO_MANY_LINES = 1118,               // "Selected points are over %d."
    IDS_TOO_MANY_LINES_OF_CONDITION = 1119,  // "Selected points for condition %d are over %d."
    IDS_TOO_MANY_LINES_TOGETHER = 1120,      // "Total selected points for condition 1 and 2 are over %d."
    IDS_SET_IN_ALL_LX50A_QUESTION = 2051,    // "Set it in all LX50-A.OK?"
};

}  // namespace condition
