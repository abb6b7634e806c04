#pragma once
#include <string>

#include "logdata/DataFolder.h"

namespace condition {

// The folders the condition dialogs work with: the data folder of the settings and the start
// folder (favorites files; the stand-in when the data folder is missing). The base folder is
// worked out each time it is used, so a data folder that goes away falls back at once.
struct stCONDFOLDERS {
    std::string strDataPath;
    std::string strStartDir;
    std::string Base() const { return logdata::BaseFolder(strDataPath, strStartDir); }
};

}  // namespace condition
