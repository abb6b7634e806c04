#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "support/Files.h"

namespace testsupport {

// Feeds every file of a fuzz target's seed corpus folder to its entry function, so that the normal
// test run covers what the fuzzer starts from. A folder without files fails: the corpus went missing.
inline void ReplayCorpus(const std::string& strFolder, void (*entry)(const std::uint8_t*, std::size_t)) {
    int nFiles = 0;
    for (const auto& e : std::filesystem::directory_iterator(strFolder)) {
        const std::string bytes = ReadFile(e.path().string());
        SCOPED_TRACE(e.path().string());
        entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++nFiles;
    }
    EXPECT_GT(nFiles, 0) << "seed corpus missing";
}

}  // namespace testsupport
