/*
 * Fuzzer entry point that passes each input on and always returns 0.
 */
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    conditionfuzz::FuzzFavorites(pData, nSize);
    return 0;
}
