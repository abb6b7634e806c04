#pragma once

// Numbers of the string-table texts the application shell shows. The numbers are shared with the
// language modules and must not change.
namespace app {

enum : int {
    IDS_VERSION = 1,               // "Ver. 1.53"
    IDS_CURRENCY_UNIT = 11,        // the default currency unit (a blank in English)
    IDS_FINISHING_QUESTION = 51,   // "Finishing.OK?"
    IDS_SET_ORIGIN_FOLDER = 63,    // "Couldn't detect the origin import folder.\nSet origin import folder."
    IDS_BUTTON_OK = 81,            // "OK"
    IDS_BUTTON_CANCEL = 82,        // "Cancel"
    IDS_BROWSE_CAPTION = 102,      // "Browse for Folder"
    IDS_IMPORT_FILES = 247,        // "Import files"
    IDS_ORIGIN_FOLDER = 248,       // "Origin import folder"
    IDS_DATA_FOLDER_NAME = 301,    // "Log"
    IDS_ENTER_VALUE = 1101,        // "Enter value."
    IDS_FOLDER_MISSING = 1113,     // "Folder doesn't exist.\n%s"
    IDS_FOLDER_NOT_MADE = 1116,    // "Failed to create the file.\n%s" (a data folder that cannot be made)
    IDS_ENTER_FOLDER_NAME = 1117,  // "Enter folder name."
    IDS_MINUTES = 3480,            // "%s minutes": the items of the peak demand window list
    IDS_SELECT_FOLDER = 30282,     // "Select folder ..."
};

}  // namespace app
