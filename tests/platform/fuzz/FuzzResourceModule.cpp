#include "FuzzEntries.h"

// libFuzzer entry that hands every input to FuzzResourceModule and always returns 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    platformfuzz::FuzzResourceModule(pData, nSize);
    return 0;
}
